/*
 * Builds a form's controls as native child windows and keeps both sides in step. Model changes
 * reach the screen through Refresh, which redraws the changed controls and then settles
 * visibility, enabling and focus for the whole form. User input travels the other way: OnCommand
 * finds the control by id, reads the window's state and routes the matching operation through the
 * hub. The position in items_ ties control, window and id together, so that order must stay fixed
 * for the life of a view. The drawing flag and the hub's quiet count mark changes the program
 * makes itself, so their notifications are not taken for input. Fonts and pictures are reached
 * through the hub and have to outlive the views that use them.
 */
#include "win32gui/FormView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"
#include "view/Layout.h"
#include "win32gui/Annotations.h"
#include "win32gui/resource.h"

namespace ombrix::win32 {

// The buffer has one place more than the reported length for the terminating null. Windows may
// report more than it then copies, so the text is cut to the count really copied; an empty window
// gives an empty string.
std::string TextOf(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

namespace {

HFONT MakeFont(int dpiY, double points, bool italic, const char* face) {
    const int height = -static_cast<int>(std::lround(points * dpiY / 72.0));
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// A multi-line box shows lines ended by CR LF; the model keeps LF.
std::string ToEdit(const std::string& text) {
    // Only an LF without a CR before it gains one, so "a\nb" becomes "a\r\nb" while text that
    // already has CR LF passes unchanged.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}
std::string FromEdit(const std::string& text) {
    // Drops a CR only when an LF follows at once; a lone CR, also one at the very end, is kept as
    // text.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Writes the style only when the bit really changes, so calling this on every refresh costs one
// read and sends no needless style messages.
void SetStyleBit(HWND hwnd, LONG bit, bool on) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG want = on ? (style | bit) : (style & ~bit);
    if (want != style) SetWindowLongA(hwnd, GWL_STYLE, want);
}

}  // namespace

Fonts::Fonts(int dpiY)
    : form(MakeFont(dpiY, 8, false, "MS Sans Serif")),
      formItalic(MakeFont(dpiY, 8, true, "MS Sans Serif")),
      splashTitle(MakeFont(dpiY, 21.75, true, "Times New Roman")),
      splashText(MakeFont(dpiY, 9.75, false, "MS Sans Serif")) {
    // A bitmap face that cannot be slanted (Wine draws it upright) gives the
    // italic text to a TrueType face of the same size.
    HDC screen = GetDC(nullptr);
    // Without a screen DC the slant cannot be measured, and the first italic face is kept as it
    // is.
    if (!screen) return;
    HGDIOBJ old = SelectObject(screen, formItalic);
    TEXTMETRICA metrics{};
    // The metrics describe the face the system really chose, not the one asked for, so this shows
    // whether the italic request was met.
    const bool slanted = GetTextMetricsA(screen, &metrics) && metrics.tmItalic;
    // The font has to leave the DC before it may be deleted below.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    if (!slanted) {
        DeleteObject(formItalic);
        formItalic = MakeFont(dpiY, 8, true, "Tahoma");
    }
}

Fonts::~Fonts() {
    for (HFONT f : {form, formItalic, splashTitle, splashText})
        if (f) DeleteObject(f);
}

// The icons are loaded at the system's large and small sizes without LR_SHARED, so this object
// owns them and must destroy them. LR_CREATEDIBSECTION keeps the logo's own 32-bit pixels, alpha
// included, instead of converting them to the screen's format; Draw blends with that alpha.
Pictures::Pictures() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    bigIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_OMBRIX), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_OMBRIX), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    logo = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

Pictures::~Pictures() {
    if (bigIcon) DestroyIcon(bigIcon);
    if (smallIcon) DestroyIcon(smallIcon);
    if (logo) DeleteObject(logo);
}

// Any name other than "logo" draws the icon. A logo whose bitmap failed to load matches neither
// branch and leaves the area untouched, rather than showing the icon in its place.
void Pictures::Draw(HDC dc, const RECT& r, const std::string& image) const {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (image == "logo" && logo) {
        BITMAP bm{};
        GetObjectA(logo, sizeof bm, &bm);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, logo);
        // A constant alpha of 255 adds no fading of its own, so only each pixel's alpha counts.
        // AC_SRC_ALPHA expects colours already multiplied by that alpha.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        SetStretchBltMode(dc, HALFTONE);
        AlphaBlend(dc, r.left, r.top, w, h, memory, 0, 0, bm.bmWidth, bm.bmHeight, blend);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else if (image != "logo") {
        // Loaded afresh at exactly w by h, so Windows can pick the best fitting image from the
        // resource instead of stretching bigIcon. This copy belongs to the call and is destroyed
        // after drawing.
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_OMBRIX), IMAGE_ICON, w, h, 0));
        if (icon) {
            DrawIconEx(dc, r.left, r.top, icon, w, h, 0, nullptr, DI_NORMAL);
            DestroyIcon(icon);
        }
    }
}

// --- form view ---------------------------------------------------------------

FormView::FormView(Form& form, HWND host, Hub& hub, POINT origin, int firstId, bool withToolTips)
    : form_(form), host_(host), hub_(hub), origin_(origin), firstId_(firstId) {
    // Items keep the order of the form's control list, and ids follow it: with firstId 1000 the
    // third control has id 1002, however late its window is made. ControlOf and Owns depend on
    // this.
    const auto& controls = form_.controls();
    items_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) items_[i].control = controls[i];
    // Window order is the order of the Tab key and of a screen reader: the
    // controls that take the focus in reading order, each with the label that
    // names it just before it. Other labels, lines and pictures lie under
    // them, and frames under everything they hold. A new window goes under
    // its siblings, so the windows are made in that order.
    std::map<const Control*, std::size_t> index;
    // The windows are made in reading order, but each id needs the control's place in the list,
    // which is looked up here.
    for (std::size_t i = 0; i < controls.size(); ++i) index[controls[i]] = i;
    const std::vector<Control*> reading = view::ReadingOrder(form_);
    // Layer 0 holds focusable controls and the labels that name them, 1 the remaining labels,
    // lines and pictures, 2 the frames. A lower layer is made earlier and so lies above the later
    // ones.
    auto layer = [this](const Control& c) {
        if (c.kind() == ControlKind::Frame) return 2;
        if (view::Focusable(c.kind()) || view::LabelTarget(form_, c)) return 0;
        return 1;
    };
    // Carries the control made last across the layers, so Create can tell whether an option button
    // continues the group before it.
    const Control* before = nullptr;
    for (int l = 0; l < 3; ++l)
        for (Control* c : reading) {
            if (layer(*c) != l) continue;
            const std::size_t i = index.at(c);
            Create(items_[i], firstId_ + static_cast<int>(i), before);
            before = c;
        }
    if (const char* map = testhooks::ControlMapFile()) WriteControlMap(map);
    // The view joins the hub only when every item has had its window made, because a refresh works
    // through the window handles.
    hub_.Add(this);
    Refresh();
    if (withToolTips) AddToolTips();
}

// A variable that is set but empty counts as not set, so the caller needs only a null check.
const char* testhooks::ControlMapFile() {
    const char* map = std::getenv("OMBRIX_CONTROL_MAP");
    return map && *map ? map : nullptr;
}

// Opens for appending, so several views add to one file. Each line has four fields divided by
// tabs: form name, control name, id and window class. A file that cannot be opened is passed over
// and the view is built as usual.
void FormView::WriteControlMap(const char* file) const {
    std::FILE* f = std::fopen(file, "a");
    if (!f) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        char cls[64] = "";
        GetClassNameA(items_[i].hwnd, cls, sizeof cls);
        std::fprintf(f, "%s\t%s\t%d\t%s\n", form_.name().c_str(), items_[i].control->name().c_str(),
                     firstId_ + static_cast<int>(i), cls);
    }
    std::fclose(f);
}

// The tips window is made once for all controls; a second call returns at once, while a failed
// creation leaves tips_ null so that a later call tries again.
void FormView::AddToolTips() {
    if (tips_) return;
    HWND top = GetAncestor(host_, GA_ROOT);
    tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr, hub_.instance,
                            nullptr);
    if (!tips_) return;
    // Setting a maximum width also turns on wrapping: a tip wider than 400 pixels continues on a
    // new line instead of running on in one.
    SendMessageA(tips_, TTM_SETMAXTIPWIDTH, 0, 400);
    for (const Item& item : items_) {
        if (!item.hwnd) continue;
        TTTOOLINFOA tool{};
        // The shorter V2 size is accepted by common controls before version 6 too, which refuse
        // the full structure.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // With TTF_IDISHWND the tool is the whole window whose handle is in uId. TTF_SUBCLASS lets
        // the tips window watch that control's mouse messages itself, so the host need not relay
        // them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = host_;
        tool.uId = reinterpret_cast<UINT_PTR>(item.hwnd);
        tool.lpszText = const_cast<char*>(item.control->toolTip.c_str());
        SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Does nothing until AddToolTips has run. No text is lost by that, as AddToolTips reads the tips
// from the model at that moment. The pair hwnd and uId must equal the one used there, since
// Windows finds the tool by it.
void FormView::SetTip(const Item& item) {
    if (!tips_) return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = host_;
    tool.uId = reinterpret_cast<UINT_PTR>(item.hwnd);
    tool.lpszText = const_cast<char*>(item.control->toolTip.c_str());
    SendMessageA(tips_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

FormView::~FormView() {
    // Leaves the hub before any window goes, so that the hub no longer holds a view whose controls
    // are being taken down.
    hub_.Remove(this);
    for (Item& item : items_) {
        if (item.hwnd) {
            // Annotations are tied to the window handle and must be cleared while it still exists.
            ClearAnnotations(item.hwnd);
            DestroyWindow(item.hwnd);
        }
        if (item.nameLabel) DestroyWindow(item.nameLabel);
    }
    if (tips_) DestroyWindow(tips_);
}

HWND FormView::HandleOf(const Control* control) const {
    for (const Item& item : items_)
        if (item.control == control) return item.hwnd;
    return nullptr;
}

// Owns has checked the range, so the subtraction gives a valid index: with firstId_ 1200, id 1203
// is item 3. An id of another view gives null.
Control* FormView::ControlOf(int id) const {
    if (!Owns(id)) return nullptr;
    return items_[static_cast<std::size_t>(id - firstId_)].control;
}

// Returns 0 for a control that is not in this view; ids count up from firstId_, so 0 stands for
// none.
int FormView::IdOf(const Control* control) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].control == control) return firstId_ + static_cast<int>(i);
    return 0;
}

// Sums the places of all parents, leaving out the control's own rect. A control in a frame at left
// 120, itself in a frame at left 240, gets 360. The result is in twips relative to the form, so
// callers add the control's rect and convert the sum once instead of adding rounded parts.
POINT FormView::OriginOf(const Control* control) const {
    int left = 0, top = 0;
    for (const Control* p = control->parent; p; p = p->parent) {
        left += p->rect.left;
        top += p->rect.top;
    }
    return {left, top};
}

void FormView::Create(Item& item, int id, const Control* before) {
    Control& c = *item.control;
    // The name label has to be made before the control's own window, so that it comes just before
    // it in window order, where a screen reader looks for the name.
    if (!view::LabelOf(form_, c) && (c.kind() == ControlKind::TextBox || c.kind() == ControlKind::ListBox ||
                                     c.kind() == ControlKind::DriveList || c.kind() == ControlKind::FolderTree))
        CreateNameLabel(item);
    const char* cls = "STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    int extraHeight = 0;
    switch (c.kind()) {
        case ControlKind::Label:
            style |= SS_LEFT | SS_EDITCONTROL;
            // A label that names a control keeps the ampersand as the mark of its access key. In
            // any other label it would be an ordinary character, so prefix handling is turned off;
            // Draw reads this bit back to choose the text.
            if (!view::LabelTarget(form_, c)) style |= SS_NOPREFIX;
            // Without SS_NOTIFY a static control lets the mouse through to the window beneath, and
            // its tip would not appear.
            if (!c.toolTip.empty()) style |= SS_NOTIFY;
            break;
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(c);
            cls = "EDIT";
            exStyle |= WS_EX_CLIENTEDGE;
            style |= ES_AUTOHSCROLL;
            if (box.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
            if (box.readOnly) style |= ES_READONLY;
            break;
        }
        case ControlKind::Button:
            cls = "BUTTON";
            style |= (form_.defaultButton == &c) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            break;
        // BS_CHECKBOX and BS_RADIOBUTTON are the kinds that do not tick themselves. A click only
        // sends BN_CLICKED; the mark changes when Draw sends BM_SETCHECK from the model, so the
        // window cannot run ahead of it.
        case ControlKind::CheckBox: cls = "BUTTON"; style |= BS_CHECKBOX; break;
        case ControlKind::OptionButton: cls = "BUTTON"; style |= BS_RADIOBUTTON; break;
        case ControlKind::Frame: cls = "BUTTON"; style |= BS_GROUPBOX; break;
        case ControlKind::ListBox:
        case ControlKind::FolderTree:
            cls = "LISTBOX";
            exStyle |= WS_EX_CLIENTEDGE;
            // LBS_NOTIFY is needed for the selection and double click messages that OnCommand
            // handles. LBS_NOINTEGRALHEIGHT keeps the designed height instead of shrinking the box
            // to whole rows.
            style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
            break;
        case ControlKind::Line: style |= SS_ETCHEDHORZ; break;
        case ControlKind::DriveList:
            cls = "COMBOBOX";
            style |= CBS_DROPDOWNLIST | WS_VSCROLL;
            // For a drop-down list the height given at creation includes the opened list, so this
            // much is added to the height of the closed box.
            extraHeight = hub_.twips.Y(3000);  // the list that drops down
            break;
        case ControlKind::Picture: style |= SS_OWNERDRAW; break;
    }
    if (view::Focusable(c.kind())) style |= WS_TABSTOP;
    // A group of option buttons is one stop of the Tab key, walked with the
    // arrow keys; every other control starts a group of its own.
    bool continuesGroup = false;
    // Both buttons must belong to the same OptionGroup object; two groups that follow each other
    // directly still get separate WS_GROUP starts.
    if (c.kind() == ControlKind::OptionButton && before) {
        continuesGroup = before->kind() == ControlKind::OptionButton &&
                         &static_cast<const OptionButton*>(before)->group() == &static_cast<OptionButton&>(c).group();
    }
    if (!continuesGroup) style |= WS_GROUP;
    // Shown and enabled as the model has it from the start.
    if (c.ShownThroughFrames()) style |= WS_VISIBLE;
    if (!c.EnabledThroughFrames()) style |= WS_DISABLED;

    const POINT at = OriginOf(&c);
    const view::Twips& t = hub_.twips;
    // Parent offset and own place are added in twips before conversion. Draw uses the same
    // formula, so a control that has not moved compares equal there.
    const int x = origin_.x + t.X(at.x + c.rect.left), y = origin_.y + t.Y(at.y + c.rect.top);
    const int w = t.X(c.rect.width), h = t.Y(c.rect.height) + extraHeight;
    // For a child window the menu argument carries the control id, which comes back in WM_COMMAND
    // and WM_DRAWITEM.
    item.hwnd = CreateWindowExA(exStyle, cls, "", style, x, y, w, h, host_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), hub_.instance, nullptr);
}

// A label of zero width and height paints nothing but still exists as a window that can give the
// next control its name. No label is made when there is no name to give.
void FormView::CreateNameLabel(Item& item) {
    const std::string name = view::AccessibleName(form_, *item.control);
    if (name.empty()) return;
    const POINT at = OriginOf(item.control);
    const view::Twips& t = hub_.twips;
    const int x = origin_.x + t.X(at.x + item.control->rect.left), y = origin_.y + t.Y(at.y + item.control->rect.top);
    item.nameLabel = CreateWindowExA(0, "STATIC", name.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, x, y, 0, 0,
                                     host_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNameLabelId)),
                                     hub_.instance, nullptr);
}

// The font is remembered in the item as well as sent, because Draw would otherwise put the form
// font back at the next change. The view does not take ownership of it.
void FormView::SetFont(const Control* control, HFONT font) {
    for (Item& item : items_)
        if (item.control == control) {
            item.font = font;
            SendMessageA(item.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
}

SIZE FormView::FormSize() const {
    const view::PixelSize size = view::FormSize(form_, hub_.twips);
    return {size.width, size.height};
}

// Gives 0 when the form has no default button or when it cannot be used at the moment.
int FormView::DefaultId() const {
    Button* button = form_.defaultButton;
    if (!button || !view::Usable(*button)) return 0;
    return IdOf(button);
}

void FormView::Refresh() {
    drawing_ = true;
    for (Control* c : changes_.Changed(form_))
        for (Item& item : items_)
            if (item.control == c) Draw(item);
    // Runs over all items, not just the changed ones: hiding or disabling a frame affects the
    // controls inside it although their own state stayed the same.
    DrawShown();
    drawing_ = false;
}

void FormView::DrawShown() {
    // A control shows when it and every frame it lies in show.
    const std::set<const Control*> stops = view::OptionTabStops(form_);
    const Control* lostFocus = nullptr;
    for (Item& item : items_) {
        const Control& c = *item.control;
        const bool visible = c.ShownThroughFrames(), enabled = c.EnabledThroughFrames();
        // Reads the window's own style bit. IsWindowVisible would also ask the parents, so in a
        // hidden host every control would seem hidden and be shown again on each refresh.
        const bool shown = (GetWindowLongA(item.hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != visible) {
            // A control that goes out of sight hands the focus on to the next one.
            HWND next = nullptr;
            // The next stop is looked up before hiding, while this control still has its place in
            // the Tab order.
            if (!visible && GetFocus() == item.hwnd) next = GetNextDlgTabItem(GetAncestor(host_, GA_ROOT), item.hwnd, FALSE);
            ShowWindow(item.hwnd, visible ? SW_SHOWNA : SW_HIDE);
            if (item.nameLabel) ShowWindow(item.nameLabel, visible ? SW_SHOWNA : SW_HIDE);
            // The search comes back to the same control when there is no other stop; the focus is
            // then left alone.
            if (next && next != item.hwnd) {
                // A radio button can report a click merely by taking the focus; the raised count
                // makes OnCommand drop it.
                ++hub_.quiet;
                SetFocus(next);
                --hub_.quiet;
            }
        }
        if ((IsWindowEnabled(item.hwnd) != FALSE) != enabled) {
            // A disabled window keeps the focus but takes no key: Enter and
            // Tab would do nothing until a click.
            if (!enabled && GetFocus() == item.hwnd) lostFocus = &c;
            // The focus is not moved here, since the candidates later in the loop may still have
            // their old state; the control is only remembered.
            EnableWindow(item.hwnd, enabled ? TRUE : FALSE);
        }
        // Just the buttons in stops keep WS_TABSTOP, so the Tab key enters a group at the button
        // the form logic chose.
        if (c.kind() == ControlKind::OptionButton) SetStyleBit(item.hwnd, WS_TABSTOP, stops.count(&c) != 0);
    }
    // Once every control is drawn, the focus goes where it can be used.
    if (lostFocus) {
        if (const Control* target = view::FocusAfterUnusable(form_, *lostFocus))
            for (const Item& item : items_)
                if (item.control == target) {
                    ++hub_.quiet;
                    SetFocus(item.hwnd);
                    --hub_.quiet;
                }
    }
}

void FormView::Draw(Item& item) {
    Control& c = *item.control;
    HWND w = item.hwnd;
    HFONT font = item.font ? item.font : (c.italic ? hub_.fonts->formItalic : hub_.fonts->form);
    // Compared first, so a control whose font is unchanged gets no message. The redraw flag is
    // FALSE because the font is set as part of drawing the control.
    if (reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)) != font)
        SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetTip(item);
    // What a screen reader says of the control besides its name; a picture
    // has no text to give its name.
    if (const std::string described = view::AccessibleDescription(c); described != item.described) {
        item.described = described;
        AnnotateDescription(w, described);
    }
    if (c.kind() == ControlKind::Picture) AnnotateName(w, view::AccessibleName(form_, c));
    auto setText = [w](const std::string& text) {
        // Setting the text of an edit box puts the caret back to the start. While the user types,
        // the model takes over the same text, the comparison finds no difference and the caret
        // stays.
        if (TextOf(w) != text) SetWindowTextA(w, text.c_str());
    };
    switch (c.kind()) {
        case ControlKind::Label: {
            const bool prefix = (GetWindowLongA(w, GWL_STYLE) & SS_NOPREFIX) == 0;
            setText(prefix ? c.caption : view::DrawnText(c.caption));
            break;
        }
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(c);
            // The text is brought to the window's line ends before the comparison; with bare LFs
            // it would differ on every refresh.
            setText(box.multiLine ? ToEdit(box.text()) : box.text());
            break;
        }
        case ControlKind::Button:
        case ControlKind::Frame: setText(c.caption); break;
        case ControlKind::CheckBox:
            setText(c.caption);
            SendMessageA(w, BM_SETCHECK, static_cast<CheckBox&>(c).ticked() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::OptionButton:
            setText(c.caption);
            SendMessageA(w, BM_SETCHECK, static_cast<OptionButton&>(c).selected() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::ListBox: {
            auto& list = static_cast<ListBox&>(c);
            // Painting is held back while the rows are refilled, then one repaint shows the
            // finished list.
            SendMessageA(w, WM_SETREDRAW, FALSE, 0);
            SendMessageA(w, LB_RESETCONTENT, 0, 0);
            for (const auto& text : list.items) SendMessageA(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // A selection past the end becomes -1, which clears it: with three rows, 2 selects the
            // last and 3 selects nothing.
            SendMessageA(w, LB_SETCURSEL, list.selected < static_cast<int>(list.items.size()) ? list.selected : -1, 0);
            SendMessageA(w, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(w, nullptr, TRUE);
            break;
        }
        case ControlKind::DriveList: {
            auto& drives = static_cast<DriveList&>(c);
            SendMessageA(w, CB_RESETCONTENT, 0, 0);
            // Stays -1, meaning no selection, when the current drive is not among the listed ones.
            int current = -1;
            for (std::size_t i = 0; i < drives.drives.size(); ++i) {
                SendMessageA(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drives.drives[i].c_str()));
                if (drives.drives[i] == drives.drive) current = static_cast<int>(i);
            }
            SendMessageA(w, CB_SETCURSEL, current, 0);
            break;
        }
        case ControlKind::FolderTree: FillFolderTree(static_cast<FolderTree&>(c), w); break;
        // The repaint makes Windows ask the owner to draw, and that request ends in OnDrawItem.
        case ControlKind::Picture: InvalidateRect(w, nullptr, TRUE); break;
        case ControlKind::Line: break;
    }
    // A control's place can change; its parents' places are in OriginOf.
    const POINT at = OriginOf(&c);
    const view::Twips& t = hub_.twips;
    RECT r{};
    GetWindowRect(w, &r);
    // GetWindowRect gives screen coordinates; the wanted place is relative to the host's client
    // area, so the corners are converted before comparing.
    MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&r), 2);
    const int x = origin_.x + t.X(at.x + c.rect.left), y = origin_.y + t.Y(at.y + c.rect.top);
    // Moves the window only when the place differs, and leaves size and window order as Create set
    // them.
    if (r.left != x || r.top != y) SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fills the list and folderPaths_ side by side: row n of the window stands for paths[n], which is
// how OnCommand finds the folder behind a shown name. An empty path leaves both empty. Without a
// platform, a backslash and drive letters are assumed.
void FormView::FillFolderTree(FolderTree& tree, HWND list) {
    std::vector<std::string>& paths = folderPaths_[list];
    paths.clear();
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (!tree.path.empty()) {
        char sep = '\\';
        bool drives = true;
        CodePage encoding;
        if (hub_.platform) {
            sep = hub_.platform->Dialect().Separator();
            drives = hub_.platform->Dialect().HasDrives();
            encoding = hub_.platform->Dialect().Encoding();
        }
        int current = -1;
        for (const auto& row : view::FolderRows(tree.path, sep, drives, hub_.platform, encoding)) {
            const std::string text = view::IndentedName(row);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            paths.push_back(row.path);
            // Counts the ancestor rows from -1, so three of them give 2, the index of the last one
            // when they head the list. With none, no row is selected.
            if (row.ancestor) ++current;
        }
        if (current >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// False means the id is not of this view, so the caller can offer it elsewhere. For its own
// controls the answer is true even when the notification is of no interest or is ignored.
bool FormView::OnCommand(int id, int code) {
    Control* c = ControlOf(id);
    if (!c) return false;
    if (drawing_ || hub_.quiet > 0) return true;  // the view's own setting of a control
    HWND w = HandleOf(c);
    switch (c->kind()) {
        case ControlKind::Button:
            if (code == BN_CLICKED) {
                auto* button = static_cast<Button*>(c);
                hub_.Route([&] { button->UserClick(); });
            }
            return true;
        case ControlKind::CheckBox:
            if (code == BN_CLICKED) hub_.Route([&] { static_cast<CheckBox*>(c)->UserClick(); });
            return true;
        case ControlKind::OptionButton:
            if (code == BN_CLICKED) {
                auto* option = static_cast<OptionButton*>(c);
                // The click goes to the group with the button's index, because choosing one option
                // also changes the others.
                hub_.Route([&] { option->group().UserClick(option->index()); });
            }
            return true;
        case ControlKind::TextBox:
            if (code == EN_CHANGE) {
                auto* box = static_cast<TextBox*>(c);
                if (box->multiLine) {
                    const std::string text = FromEdit(TextOf(w));
                    hub_.Route([&] { box->SetText(text); });
                } else {
                    // A single-line box checks what the user typed or pasted;
                    // a refused text leaves the box's own text, shown again.
                    const std::string text = TextOf(w);
                    hub_.Route([&] { box->Enter(text); });
                    if (box->text() != text) {
                        drawing_ = true;
                        // Reached only when the box kept a text different from the typed one. The
                        // flag is set because this call fires EN_CHANGE again, which would
                        // otherwise be routed as new input.
                        SetWindowTextA(w, box->text().c_str());
                        drawing_ = false;
                    }
                }
            }
            return true;
        case ControlKind::ListBox:
            if (code == LBN_SELCHANGE) {
                const int row = static_cast<int>(SendMessageA(w, LB_GETCURSEL, 0, 0));
                hub_.Route([&] { static_cast<ListBox*>(c)->UserSelect(row); });
            }
            return true;
        case ControlKind::DriveList:
            if (code == CBN_SELCHANGE) {
                auto* drives = static_cast<DriveList*>(c);
                const int row = static_cast<int>(SendMessageA(w, CB_GETCURSEL, 0, 0));
                // CB_GETCURSEL gives -1 when nothing is selected, so both ends of the range are
                // checked before indexing.
                if (row >= 0 && row < static_cast<int>(drives->drives.size())) {
                    const std::string drive = drives->drives[static_cast<std::size_t>(row)];
                    hub_.Route([&] { drives->SetDrive(drive); });
                }
            }
            return true;
        case ControlKind::FolderTree: {
            // A click or a double click opens a folder; the arrow keys only
            // move the selection.
            bool byKeys = false;
            // A negative key state means the key is down. If any movement key is held, the
            // selection change is taken as browsing and no folder opens.
            for (int key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_LEFT, VK_RIGHT})
                byKeys = byKeys || GetKeyState(key) < 0;
            if (code == LBN_DBLCLK || (code == LBN_SELCHANGE && !byKeys)) {
                const int row = static_cast<int>(SendMessageA(w, LB_GETCURSEL, 0, 0));
                const auto& paths = folderPaths_[w];
                if (row >= 0 && row < static_cast<int>(paths.size())) {
                    // Copied, not referenced: opening the folder leads to a refresh that clears
                    // and refills this very list of paths.
                    const std::string path = paths[static_cast<std::size_t>(row)];
                    hub_.Route([&] { static_cast<FolderTree*>(c)->SetPath(path); });
                }
            }
            return true;
        }
        default: return true;
    }
}

// False for an id of another view, a control that is no picture, or a hub without pictures, so the
// caller knows nothing was drawn.
bool FormView::OnDrawItem(const DRAWITEMSTRUCT& item) {
    Control* c = ControlOf(static_cast<int>(item.CtlID));
    if (!c || c->kind() != ControlKind::Picture || !hub_.pictures) return false;
    hub_.pictures->Draw(item.hDC, item.rcItem, static_cast<Picture*>(c)->image);
    return true;
}

}  // namespace ombrix::win32
