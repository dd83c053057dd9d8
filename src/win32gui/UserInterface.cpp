#include "win32gui/UserInterface.h"

#include <algorithm>
#include <vector>

#include "platform/win32/IncomingNames.h"
#include "view/FormLogic.h"

namespace ombrix::win32 {

std::string FilterText(const std::string& filter) {
    std::string out;
    for (const auto& [label, pattern] : view::FilterPairs(filter)) {
        out += label;
        out += '\0';
        out += pattern;
        out += '\0';
    }
    out += '\0';
    return out;
}

// --- modal dialogs -----------------------------------------------------------

namespace {
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
}  // namespace

DialogWindow::DialogWindow(Form& form, Hub& hub, HWND owner) : form_(form), hub_(hub) {
    CreateAs(kDialogExStyle, kDialogClass, form.caption.c_str(), kDialogStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
             owner, hub.instance);
    SetWindowTextA(hwnd_, form.caption.c_str());
    view_ = std::make_unique<FormView>(form, hwnd_, hub);
    const SIZE client = view_->FormSize();
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, kDialogStyle, FALSE, kDialogExStyle);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    // Centred over the owner, kept on its screen.
    RECT over{};
    if (owner)
        GetWindowRect(owner, &over);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
    int x = over.left + ((over.right - over.left) - w) / 2, y = over.top + ((over.bottom - over.top) - h) / 2;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &mi)) {
        x = std::max(static_cast<int>(mi.rcWork.left), std::min(x, static_cast<int>(mi.rcWork.right) - w));
        y = std::max(static_cast<int>(mi.rcWork.top), std::min(y, static_cast<int>(mi.rcWork.bottom) - h));
    }
    SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    hub_.SetWindow(&form_, hwnd_);
    hub_.Add(this);
}

DialogWindow::~DialogWindow() {
    hub_.Remove(this);
    hub_.SetWindow(&form_, nullptr);
    view_.reset();
    if (hwnd_) DestroyWindow(hwnd_);
}

void DialogWindow::Refresh() {
    if (hwnd_ && TextOf(hwnd_) != form_.caption) SetWindowTextA(hwnd_, form_.caption.c_str());
}

LRESULT DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case DM_GETDEFID: {
            const int id = view_ ? view_->DefaultId() : 0;
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDCANCEL) {
                // Escape: the cancel button's click, when the form has one.
                Button* cancel = form_.cancelButton;
                if (cancel) hub_.Route([&] { cancel->UserClick(); });
                return 0;
            }
            if (id == IDOK) return 0;  // Enter with no default button to click
            if (view_) view_->OnCommand(id, HIWORD(wParam));
            return 0;
        }
        case WM_DRAWITEM:
            if (view_ && view_->OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_CLOSE:
            // The close box runs the form's own operation; the dialog closes
            // when the form says it has closed.
            hub_.Route([&] { form_.CloseBox(); });
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                focus_.Deactivated(hwnd_);
                // Only another window of this program makes the next
                // activation count as the form's activation.
                DWORD process = 0;
                HWND other = reinterpret_cast<HWND>(lParam);
                if (other) GetWindowThreadProcessId(other, &process);
                if (other && process == GetCurrentProcessId()) active_ = false;
                return 0;
            }
            ++hub_.quiet;
            if (!focus_.Activated(hwnd_)) {
                if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) SetFocus(first);
            }
            --hub_.quiet;
            if (!active_ && IsWindowVisible(hwnd_)) {
                active_ = true;
                hub_.Route([&] { form_.Activate(); });
            }
            return 0;
        default: break;
    }
    return Window::Handle(message, wParam, lParam);
}

// --- the channel ---------------------------------------------------------------

HWND Win32UserInterface::Parent() const {
    HWND active = GetActiveWindow();  // a window of this thread, or none
    if (active && IsWindowVisible(active)) return active;
    return mainWindow;
}

MessageAnswer Win32UserInterface::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                             const std::string& title) {
    UINT flags = MB_SETFOREGROUND;
    flags |= buttons == MessageButtons::YesNo ? MB_YESNO | MB_DEFBUTTON1 : MB_OK;
    if (icon == MessageIcon::Exclamation) flags |= MB_ICONEXCLAMATION;
    HWND parent = Parent();
    if (!parent) flags |= MB_TASKMODAL;
    const int answer = MessageBoxA(parent, text.c_str(), title.c_str(), flags);
    hub_.RefreshAll();
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

std::string Win32UserInterface::OpenFileDialog(const std::string& title, const std::string& filter,
                                               const std::string& initialName) {
    // The wide chooser: it gives back every name as it is, also one that the
    // system's code page cannot write (the ANSI chooser puts "?" in its
    // place); such a name then comes in as its short form.
    const std::wstring filterText = WideText(FilterText(filter));
    const std::wstring wideTitle = WideText(title);
    std::vector<wchar_t> name(32768, L'\0');
    auto ask = [&](const std::string& initial) {
        std::fill(name.begin(), name.end(), L'\0');
        const std::wstring wideInitial = WideText(initial);
        wideInitial.copy(name.data(), std::min(wideInitial.size(), name.size() - 1));
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = Parent();
        ofn.lpstrFilter = filterText.size() > 1 ? filterText.c_str() : nullptr;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = name.data();
        ofn.nMaxFile = static_cast<DWORD>(name.size());
        ofn.lpstrTitle = wideTitle.c_str();
        // A name that does not exist yet may be chosen (a new log file);
        // the program's working folder stays where it is.
        ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        return GetOpenFileNameW(&ofn) != FALSE;
    };
    bool chosen = ask(initialName);
    // A name the dialog cannot start with (a character no file name may
    // hold) opens it with no name rather than not at all.
    if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME) chosen = ask(std::string());
    hub_.RefreshAll();
    if (!chosen) return initialName;
    Result<std::string> incoming = IncomingName(std::wstring(name.data()));
    if (!incoming) {
        Message(incoming.description());
        return initialName;
    }
    return incoming.value();
}

void Win32UserInterface::ShowModal(Form& dialog, Form* owner) {
    HWND parent = owner ? hub_.WindowOf(owner) : nullptr;
    if (!parent) parent = Parent();
    DialogWindow window(dialog, hub_, parent);
    hub_.Route([&] { dialog.Load(); });
    if (dialog.closed()) return;
    if (parent) EnableWindow(parent, FALSE);
    ShowWindow(window.hwnd(), SW_SHOW);
    SetForegroundWindow(window.hwnd());
    if (runUntil) runUntil([&] { return dialog.closed() || !window.hwnd(); });
    // The owner is enabled before the dialog goes, so that it becomes the
    // active window again (and gives the focus back to its control).
    if (parent) {
        EnableWindow(parent, TRUE);
        SetActiveWindow(parent);
    }
}

}  // namespace ombrix::win32
