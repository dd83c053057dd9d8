#include "win32gui/SplashWindow.h"

#include "win32gui/Annotations.h"

namespace ombrix::win32 {

namespace {
constexpr DWORD kSplashStyle = WS_POPUP | WS_DLGFRAME;
constexpr DWORD kSplashExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
constexpr COLORREF kDarkBlue = RGB(0x00, 0x00, 0x80);
}  // namespace

SplashWindow::SplashWindow(frmSplash& model, Hub& hub) : model_(model), hub_(hub) {
    ground_ = CreateSolidBrush(kDarkBlue);
    CreateAs(kSplashExStyle, kSplashClass, "", kSplashStyle, 0, 0, 100, 100, nullptr, hub.instance);
    // The window shows no title: a screen reader names it after the program.
    AnnotateName(hwnd_, kAppTitle);
    view_ = std::make_unique<FormView>(model_, hwnd_, hub_);
    view_->SetFont(&model_.lblProductName, hub_.fonts->splashTitle);
    view_->SetFont(&model_.Label1, hub_.fonts->splashText);
    view_->SetFont(&model_.lblVersion, hub_.fonts->splashText);
    const SIZE client = view_->FormSize();
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, kSplashStyle, FALSE, kSplashExStyle);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2,
                 w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    hub_.SetWindow(&model_, hwnd_);
    hub_.Add(this);
}

SplashWindow::~SplashWindow() {
    hub_.Remove(this);
    hub_.SetWindow(&model_, nullptr);
    view_.reset();
    ClearAnnotations(hwnd_);
    if (hwnd_) DestroyWindow(hwnd_);
    if (ground_) DeleteObject(ground_);
}

RECT SplashWindow::FrameRect() const {
    const view::PixelRect r = hub_.twips.ToPixels(model_.Frame1.rect);
    return {r.left, r.top, r.right(), r.bottom()};
}

void SplashWindow::Refresh() {
    if (model_.closed() && !closing_ && hwnd_) {
        closing_ = true;
        // Gone once the console window is up: under Wine without a window
        // manager, taking a framed window off the screen waits two seconds
        // for a window manager's answer, which the console need not wait for.
        PostMessageA(hwnd_, kDestroyLater, 0, 0);
    }
}

bool SplashWindow::PreviewKey(const MSG& msg) {
    if (closing_ || msg.message != WM_CHAR) return false;
    const int ascii = static_cast<int>(static_cast<unsigned char>(msg.wParam));
    // A character key; Tab still moves the focus.
    if (ascii == 0 || ascii == '\t') return false;
    hub_.Route([&] { model_.Form_KeyPress(ascii); });
    return true;
}

LRESULT SplashWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            RECT client{};
            GetClientRect(hwnd_, &client);
            FillRect(dc, &client, ground_);
            const RECT frame = FrameRect();
            FillRect(dc, &frame, GetSysColorBrush(COLOR_WINDOW));
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd_, &ps);
            EndPaint(hwnd_, &ps);
            painted_ = true;
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_LBUTTONUP: {
            // Clicks on the labels and the logo land on the frame they sit on.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const RECT frame = FrameRect();
            if (!closing_ && PtInRect(&frame, at)) hub_.Route([&] { model_.Frame1_Click(); });
            return 0;
        }
        case DM_GETDEFID: {
            const int id = view_ ? view_->DefaultId() : 0;
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case WM_COMMAND:
            // Escape is a character key like any other here (the dialog
            // manager turns it into IDCANCEL before it becomes one).
            if (LOWORD(wParam) == IDCANCEL && !closing_) {
                hub_.Route([&] { model_.Form_KeyPress(27); });
                return 0;
            }
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return 0;
            if (view_) view_->OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_DRAWITEM:
            if (view_ && view_->OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && view_) {
                if (HWND ok = view_->HandleOf(&model_.Command1); CanFocus(ok)) SetFocus(ok);
            }
            return 0;
        case WM_CLOSE:
            // Closing the splash any other way unloads it without a console.
            if (!model_.closed()) hub_.Route([&] { model_.CloseBox(); });
            return 0;
        default: break;
    }
    return Window::Handle(message, wParam, lParam);
}

}  // namespace ombrix::win32
