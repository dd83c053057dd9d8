#pragma once
// The program's own windows: one window procedure for every class of them,
// handing each message to the object behind the window.
#include <string>

#include "platform/win32/Win.h"

namespace ombrix::win32 {

// Window class names; the controls inside are Windows' own classes
// (Button, Edit, Static, ListBox, ComboBox, SysTabControl32,
// msctls_statusbar32).
inline constexpr const char* kConsoleClass = "OmbrixConsole";
inline constexpr const char* kPanelClass = "OmbrixPanel";
inline constexpr const char* kDialogClass = "OmbrixDialog";
inline constexpr const char* kSplashClass = "OmbrixSplash";
// The message-only window through which later starts hand over their files.
inline constexpr const char* kHandOverClass = "OmbrixHandOver";

// Posted to a window that must go once the message that asked for it has
// been handled (a window never destroys itself inside its own handler).
inline constexpr UINT kDestroyLater = WM_APP + 1;

class Window {
public:
    virtual ~Window() = default;
    HWND hwnd() const { return hwnd_; }
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Creates the window; `this` receives its messages from WM_NCCREATE on.
    HWND CreateAs(DWORD exStyle, const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                  HWND parent, HINSTANCE instance, HMENU menu = nullptr);
    HWND hwnd_ = nullptr;

private:
    friend LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
};

// Registers the program's window classes once.
void RegisterClasses(HINSTANCE instance, HICON bigIcon, HICON smallIcon);

// Remembers the control with the focus when a window stops being active and
// gives it back when it becomes active again (after a message box, a dialog
// or another program).
class FocusKeeper {
public:
    void Deactivated(HWND window);
    // True when the focus went back to a remembered control.
    bool Activated(HWND window);
    void Remember(HWND control) { saved_ = control; }

private:
    HWND saved_ = nullptr;
};

// Whether a window can take the focus: it exists, shows and is enabled,
// and so does every window it lies in.
bool CanFocus(HWND control);

}  // namespace ombrix::win32
