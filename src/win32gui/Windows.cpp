/*
 * Ties window handles to C++ objects and looks after their classes and focus. CreateAs passes the
 * object as the creation parameter, WindowProc stores it in the window's user data, and later
 * messages reach the object's virtual Handle through it. RegisterClasses has to run before
 * CreateAs can use the program's class names. FocusKeeper saves a child control on deactivation
 * and restores it on activation if CanFocus still accepts it.
 */
#include "win32gui/Windows.h"

namespace ombrix::win32 {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (auto* self = static_cast<Window*>(create->lpCreateParams)) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet.
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    const LRESULT result = self->Handle(message, wParam, lParam);
    // WM_NCDESTROY is a window's last message, so the link is cut only after Handle has seen it;
    // the object must outlive that call.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

LRESULT Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDestroyLater) {
        DestroyWindow(hwnd_);
        return 0;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

HWND Window::CreateAs(DWORD exStyle, const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                      HWND parent, HINSTANCE instance, HMENU menu) {
    return CreateWindowExA(exStyle, cls, title, style, x, y, w, h, parent, menu, instance, this);
}

void RegisterClasses(HINSTANCE instance, HICON bigIcon, HICON smallIcon) {
    static bool done = false;
    if (done) return;
    done = true;
    struct {
        const char* name;
        int brush;
    } classes[] = {{kConsoleClass, COLOR_BTNFACE}, {kPanelClass, COLOR_BTNFACE}, {kDialogClass, COLOR_BTNFACE},
                   {kSplashClass, -1}, {kHandOverClass, -1}};
    for (const auto& c : classes) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = bigIcon;
        wc.hIconSm = smallIcon;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // Windows takes a system colour as a brush when it is given as index plus one; -1 here
        // means no background brush.
        wc.hbrBackground = c.brush < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(c.brush + 1));
        wc.lpszClassName = c.name;
        RegisterClassExA(&wc);
    }
}

void FocusKeeper::Deactivated(HWND window) {
    HWND focus = GetFocus();
    // Focus outside this window leaves the earlier remembered control in place.
    if (focus && IsChild(window, focus)) saved_ = focus;
}

bool CanFocus(HWND control) {
    if (!control || !IsWindow(control)) return false;
    return IsWindowVisible(control) && IsWindowEnabled(control) &&
           (!GetParent(control) || IsWindowEnabled(GetParent(control)));
}

bool FocusKeeper::Activated(HWND window) {
    if (saved_ && IsChild(window, saved_) && CanFocus(saved_)) {
        SetFocus(saved_);
        return true;
    }
    return false;
}

}  // namespace ombrix::win32
