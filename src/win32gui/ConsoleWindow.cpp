#include "win32gui/ConsoleWindow.h"

#include <algorithm>
#include <vector>

#include "platform/win32/IncomingNames.h"
#include "view/ConsoleBars.h"
#include "view/Layout.h"
#include "win32gui/Annotations.h"

namespace ombrix::win32 {

namespace {

constexpr DWORD kConsoleStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kConsoleExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kAddToolTips = WM_APP + 2;  // above kDestroyLater

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* screens = reinterpret_cast<std::vector<view::PixelRect>*>(data);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(monitor, &mi)) {
        const view::PixelRect r{mi.rcWork.left, mi.rcWork.top, mi.rcWork.right - mi.rcWork.left,
                                mi.rcWork.bottom - mi.rcWork.top};
        // The primary screen first.
        if (mi.dwFlags & MONITORINFOF_PRIMARY)
            screens->insert(screens->begin(), r);
        else
            screens->push_back(r);
    }
    return TRUE;
}

// The date and time now, as the user's locale writes them short; empty
// where Windows cannot write them.
class Win32Clock : public view::Clock {
public:
    Win32Clock() { GetLocalTime(&now_); }
    std::string ShortDate() const override {
        char buffer[128] = "";
        return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now_, nullptr, buffer, sizeof buffer) ? buffer : "";
    }
    std::string ShortTime() const override {
        char buffer[128] = "";
        return GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now_, nullptr, buffer, sizeof buffer) ? buffer : "";
    }

private:
    SYSTEMTIME now_{};
};

}  // namespace

PanelContainer::PanelContainer(HWND parent, Hub& hub, RECT place, int index, bool enabled) {
    const std::string name = "picOptions(" + std::to_string(index) + ")";
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (enabled ? 0 : WS_DISABLED);
    CreateAs(WS_EX_CONTROLPARENT, kPanelClass, name.c_str(), style, place.left, place.top,
             place.right - place.left, place.bottom - place.top, parent, hub.instance);
    SetWindowLongPtrA(hwnd_, GWLP_ID, kFirstControlId - 10 + index);
}

LRESULT PanelContainer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (view && view->OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
            break;
        case WM_DRAWITEM:
            if (view && view->OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        default: break;
    }
    return Window::Handle(message, wParam, lParam);
}

ConsoleWindow::ConsoleWindow(frmConsole& model, Hub& hub, GeometryStore& store)
    : model_(model), hub_(hub), store_(store), stored_(model.geometry, hub.twips) {
    // Made with its menu bar and where the window will go: a menu set or a
    // window moved afterwards lays the window out again.
    menu_ = BuildMenus();
    const view::PixelRect outer = Placement();
    CreateAs(kConsoleExStyle, kConsoleClass, model.caption.c_str(), kConsoleStyle, outer.left, outer.top,
             outer.width, outer.height, nullptr, hub.instance, menu_);
    // Files dragged from the shell come as WM_DROPFILES.
    DragAcceptFiles(hwnd_, TRUE);
    const view::Twips& t = hub_.twips;

    status_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), hub.instance, nullptr);
    SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(hub_.fonts->form), FALSE);
    RECT sr{};
    GetWindowRect(status_, &sr);
    const int statusHeight = sr.bottom - sr.top;
    const view::ConsoleLayout layout = view::LayConsole(model_, t, statusHeight);
    const view::PixelRect& strip = layout.tabStrip;

    // The tab strip fills the client area; the panels lie over it.
    tabs_ = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                            strip.left, strip.top, strip.width, strip.height, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabStripId)), hub.instance, nullptr);
    SendMessageA(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(hub_.fonts->form), FALSE);
    for (std::size_t i = 0; i < model_.tbsOptions.tabs.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(model_.tbsOptions.tabs[i].caption.c_str());
        SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        // A screen reader reads the tab's name without the blanks that pad it.
        AnnotateName(tabs_, view::Trimmed(view::DrawnText(model_.tbsOptions.tabs[i].caption)), static_cast<int>(i) + 1);
    }
    AnnotateName(status_, view::kStatusBarName);
    AnnotateName(tabs_, view::kTabStripName);
    auto panels = model_.panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        Panel& panel = *panels[i];
        places_[i] = view::PlacePanel(panel, layout, t);
        hub_.SetWindow(&panel, hwnd_);
    }
    hub_.SetWindow(&model_, hwnd_);
    hub_.Add(this);
    SetTimer(hwnd_, kClockTimer, 1000, nullptr);
    Layout();
    // The first refresh comes once the form has loaded (Form_Load selects
    // the panel to show): only that panel's controls are made then.
}

void ConsoleWindow::AddToolTips() {
    if (tipsAdded_) return;
    tipsAdded_ = true;
    // Each tab's tool tip, over the tab's own rectangle.
    tabTips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               hub_.instance, nullptr);
    for (std::size_t i = 0; i < model_.tbsOptions.tabs.size(); ++i) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = tabs_;
        tool.uId = i;
        SendMessageA(tabs_, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tool.rect));
        tool.lpszText = const_cast<char*>(model_.tbsOptions.tabs[i].toolTip.c_str());
        SendMessageA(tabTips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (FormView* view = MadeView(i)) view->AddToolTips();
}

ConsoleWindow::~ConsoleWindow() {
    hub_.Remove(this);
    hub_.SetWindow(&model_, nullptr);
    for (Panel* p : model_.panels()) hub_.SetWindow(p, nullptr);
    for (auto& p : panels_)
        if (p) p->view.reset();
    ClearAnnotations(tabs_, static_cast<int>(model_.tbsOptions.tabs.size()));
    ClearAnnotations(status_);
    if (hwnd_) DestroyWindow(hwnd_);
}

HMENU ConsoleWindow::BuildMenus() const {
    HMENU bar = CreateMenu();
    for (const view::MenuBar::Title& title : menus_.titles()) {
        HMENU popup = CreatePopupMenu();
        for (const view::MenuBar::Entry& entry : title.entries) {
            if (entry.separator())
                AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(kFirstMenuId + entry.command),
                            entry.item->caption.c_str());
        }
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title.menu->caption.c_str());
    }
    return bar;
}

int ConsoleWindow::MenuId(const std::string& item) const {
    const int command = menus_.CommandOf(item);
    return command == view::MenuBar::kNoCommand ? 0 : kFirstMenuId + command;
}

PanelContainer& ConsoleWindow::PanelWindow(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (!panels_[i]) {
        // Made hidden, and disabled when the panel is, over the tab strip.
        const view::PixelRect& c = places_[i].container;
        const view::PixelRect& f = places_[i].frame;
        panels_[i] = std::make_unique<PanelContainer>(hwnd_, hub_, RECT{c.left, c.top, c.right(), c.bottom()}, index,
                                                      model_.picOptions[i].enabled);
        panels_[i]->framePlace = {f.left, f.top, f.right(), f.bottom()};
        SetWindowPos(panels_[i]->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return *panels_[i];
}

FormView& ConsoleWindow::panelView(int index) {
    PanelContainer& p = PanelWindow(index);
    if (!p.view) {
        // A panel's controls are made when it first comes into view.
        // Tool tips wait until the window has been painted once.
        Panel& panel = *model_.panels()[static_cast<std::size_t>(index)];
        const RECT& fr = p.framePlace;
        p.view = std::make_unique<FormView>(panel, p.hwnd(), hub_, POINT{fr.left, fr.top},
                                            kFirstControlId + index * kControlIdsPerForm, tipsAdded_);
        // The panel's frame, made last, lies under everything the panel holds.
        p.frame = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, fr.left,
                                  fr.top, fr.right - fr.left, fr.bottom - fr.top, p.hwnd(), nullptr, hub_.instance,
                                  nullptr);
    }
    return *p.view;
}

void ConsoleWindow::UpdateClock() {
    const auto texts = view::StatusTexts(model_.sbStatusBar, Win32Clock());
    for (std::size_t i = 0; i < statusText_.size(); ++i) {
        if (texts[i] != statusText_[i]) {
            statusText_[i] = texts[i];
            SendMessageA(status_, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(texts[i].c_str()));
        }
    }
}

void ConsoleWindow::Layout() {
    SendMessageA(status_, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(status_, &client);
    const view::Twips& t = hub_.twips;
    const int fixed = t.X(1200);
    const int width = static_cast<int>(client.right);
    int parts[3] = {std::max(width - 2 * fixed, fixed), std::max(width - fixed, 2 * fixed), -1};
    SendMessageA(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

SIZE ConsoleWindow::MinimumOuter() const {
    const view::Twips& t = hub_.twips;
    RECT r{0, 0, t.X(kConsoleClientWidth), t.Y(kConsoleClientHeight)};
    AdjustWindowRectEx(&r, kConsoleStyle, TRUE, kConsoleExStyle);
    return {r.right - r.left, r.bottom - r.top};
}

view::PixelRect ConsoleWindow::Placement() const {
    std::vector<view::PixelRect> screens;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&screens));
    const SIZE minimum = MinimumOuter();
    return view::PlaceOnScreen(stored_.asked(), minimum.cx, minimum.cy, screens);
}

void ConsoleWindow::Show() {
    stored_ = view::StoredGeometry(model_.geometry, hub_.twips);
    const view::PixelRect outer = Placement();
    RECT now{};
    GetWindowRect(hwnd_, &now);
    if (now.left != outer.left || now.top != outer.top || now.right - now.left != outer.width ||
        now.bottom - now.top != outer.height)
        SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    UpdateWindow(hwnd_);
    if (inView_ >= 0) FocusPanel(inView_, -1);
    // What is not seen at once (the tool tips) is made after the first paint.
    PostMessageA(hwnd_, kAddToolTips, 0, 0);
}

Rect ConsoleWindow::GeometryTwips() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return stored_.ToStore({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

void ConsoleWindow::FocusPanel(int index, int previous) {
    HWND now = PanelWindow(index).hwnd();
    HWND focus = GetFocus();
    if (previous >= 0) {
        HWND old = PanelWindow(previous).hwnd();
        if (focus && IsChild(old, focus)) panelFocus_[static_cast<std::size_t>(previous)] = focus;
    }
    // The focus stays on the tab strip when the user clicked a tab; otherwise
    // it goes to the control of this panel that had it last.
    if (focus == tabs_ && IsWindowVisible(hwnd_) && previous >= 0) return;
    if (GetActiveWindow() != hwnd_ && previous >= 0) {
        // Inactive (a dialog is open): the focus comes back on activation.
        HWND last = panelFocus_[static_cast<std::size_t>(index)];
        focus_.Remember(last ? last : GetNextDlgTabItem(now, nullptr, FALSE));
        return;
    }
    HWND target = panelFocus_[static_cast<std::size_t>(index)];
    if (!CanFocus(target) || !IsChild(now, target)) target = GetNextDlgTabItem(now, nullptr, FALSE);
    if (CanFocus(target)) {
        ++hub_.quiet;
        SetFocus(target);
        --hub_.quiet;
    }
}

void ConsoleWindow::Refresh() {
    if (!hwnd_) return;
    const int index = model_.tbsOptions.selected() - 1;
    if (static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)) != index) SendMessageA(tabs_, TCM_SETCURSEL, index, 0);
    int shown = -1;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Container& c = model_.picOptions[i];
        // A panel that has not been in view has no window yet.
        if (!panels_[i] && !c.inView) continue;
        if (c.inView) {
            panelView(static_cast<int>(i));
            shown = static_cast<int>(i);
        }
        HWND container = panels_[i]->hwnd();
        // A panel out of view is hidden and disabled, so that its access
        // keys and its default button do nothing.
        if ((IsWindowVisible(container) != FALSE) != c.inView) ShowWindow(container, c.inView ? SW_SHOWNA : SW_HIDE);
        if ((IsWindowEnabled(container) != FALSE) != c.enabled) EnableWindow(container, c.enabled ? TRUE : FALSE);
    }
    if (shown != inView_) {
        const int previous = inView_;
        inView_ = shown;
        if (shown >= 0 && IsWindowVisible(hwnd_)) FocusPanel(shown, previous);
    }
    menus_.EachState([this](int command, bool enabled) {
        const auto id = static_cast<UINT>(kFirstMenuId + command);
        const bool greyed = (GetMenuState(menu_, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
        if (greyed == enabled) EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    });
    // The default button's look follows whether Enter would click it.
    if (FormView* spelling = MadeView(3); model_.defaultButton && spelling) {
        HWND button = spelling->HandleOf(model_.defaultButton);
        const bool ready = model_.DefaultButtonReady();
        const LONG style = GetWindowLongA(button, GWL_STYLE) & 0x0F;
        HWND focus = GetFocus();
        const bool otherButtonFocused = focus && focus != button &&
                                        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
        if (!otherButtonFocused && (style == BS_DEFPUSHBUTTON) != ready)
            SendMessageA(button, BM_SETSTYLE, ready ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    UpdateClock();
    if (model_.closed() && !closing_) {
        closing_ = true;
        PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    }
}

bool ConsoleWindow::PreviewKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (!IsWindowEnabled(hwnd_)) return false;
    const int code = static_cast<int>(msg.wParam);
    int shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
    if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
    if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
    // The window sees every key first, as its key handler expects.
    hub_.Route([&] { model_.Form_KeyDown(code, shift); });
    return code == VK_TAB && (shift & kCtrlMask);  // no second move by the dialog manager
}

void ConsoleWindow::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    KillTimer(hwnd_, kClockTimer);
    // Other windows of the program that are still open go first, the most
    // recent first; each closes as its close box would close it.
    for (HWND other : hub_.OthersNewestFirst(hwnd_))
        if (IsWindow(other) && IsWindowVisible(other)) SendMessageA(other, WM_CLOSE, 0, 0);
    const bool minimised = IsIconic(hwnd_) != FALSE;
    const Rect geometry = GeometryTwips();
    hub_.Route([&] { model_.Form_Unload(store_, minimised, geometry); });
}

LRESULT ConsoleWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case DM_GETDEFID: {
            // Enter clicks the Extract button while the Spelling panel is in view.
            FormView* spelling = MadeView(3);
            if (!model_.DefaultButtonReady() || !spelling) return 0;
            const int id = spelling->IdOf(model_.defaultButton);
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (const int command = id - kFirstMenuId; HIWORD(wParam) == 0 && menus_.ItemOf(command)) {
                hub_.Route([&] { menus_.Choose(command); });
                return 0;
            }
            if (id == IDOK || id == IDCANCEL) return 0;
            for (std::size_t i = 0; i < panels_.size(); ++i)
                if (FormView* view = MadeView(i); view && view->Owns(id)) {
                    view->OnCommand(id, HIWORD(wParam));
                    return 0;
                }
            return 0;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == tabs_) {
                if (header->code == TCN_SELCHANGE) {
                    tabJustChanged_ = true;
                    const int index = static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0));
                    hub_.Route([&] { model_.tbsOptions.Select(index + 1); });
                } else if (header->code == NM_CLICK) {
                    // The click comes after the change of selection it made, if any.
                    TCHITTESTINFO hit{};
                    GetCursorPos(&hit.pt);
                    ScreenToClient(tabs_, &hit.pt);
                    const int index = static_cast<int>(SendMessageA(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
                    if (view::ClickSelectsAgain(model_.tbsOptions, index, tabJustChanged_))
                        hub_.Route([&] { model_.tbsOptions.Select(index + 1); });
                    tabJustChanged_ = false;
                }
                return 0;
            }
            break;
        }
        case kAddToolTips: AddToolTips(); return 0;
        case WM_DROPFILES: {
            // Files dropped on the window go to the panel in view. Windows
            // shows no refusal while they are dragged, so a drop the panel
            // cannot use is refused with a message.
            // The names come as they are (wide); one that the system's
            // code page cannot write comes in as its short form, or the
            // drop is refused with the reason.
            auto drop = reinterpret_cast<HDROP>(wParam);
            std::vector<std::string> names;
            std::string refusal;
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
                DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
                Result<std::string> incoming = IncomingName(name);
                if (incoming)
                    names.push_back(incoming.value());
                else if (refusal.empty())
                    refusal = incoming.description();
            }
            DragFinish(drop);
            const int panel = model_.tbsOptions.selected() - 1;
            SetForegroundWindow(hwnd_);
            if (count == 1 && !refusal.empty()) {
                hub_.Route([&] { model_.app.ui.Message(refusal); });
            } else {
                // Several files are refused as several, whatever their names.
                names.resize(count);
                hub_.Route([&] { model_.DropFiles(panel, names); });
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == kClockTimer) UpdateClock();
            return 0;
        case WM_SIZE: Layout(); break;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const SIZE minimum = MinimumOuter();
            info->ptMinTrackSize = {minimum.cx, minimum.cy};
            return 0;
        }
        case WM_DPICHANGED: {
            const auto* r = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                focus_.Deactivated(hwnd_);
            } else {
                ++hub_.quiet;
                const bool restored = focus_.Activated(hwnd_);
                --hub_.quiet;
                if (!restored && inView_ >= 0) FocusPanel(inView_, -1);
            }
            return 0;
        case WM_CLOSE:
            Unload();
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            if (onClosed) onClosed();
            return 0;
        default: break;
    }
    return Window::Handle(message, wParam, lParam);
}

}  // namespace ombrix::win32
