// The yardstick for the Windows program's start-up: a minimal Win32 program
// of the same shape. A small captionless window with a label and an OK
// button comes first; OK, or a character key while it is active, replaces it
// with a main window holding a menu bar, a four-tab control and a status bar
// with three parts.
#include "platform/win32/Win.h"

namespace {

HINSTANCE g_instance;
// Made in WinMain before the first window, because Child hands it to every control it creates. The
// controls share this one handle and do not own it.
HFONT g_font;
enum : UINT { kOk = 100, kExit = 1001, kPrograms, kOther, kAbout };

// For a child window the menu parameter carries the control's id, which comes back in the low word
// of WM_COMMAND. g_instance and g_font must be set before the first call.
HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, UINT id) {
    HWND c = ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_instance, nullptr);
    ::SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    return c;
}

// Appending a popup hands it to the bar, and the window that gets the bar destroys the whole menu
// with itself, so nothing here is freed by hand.
HMENU MakeMenu() {
    HMENU bar = ::CreateMenu(), file = ::CreatePopupMenu(), settings = ::CreatePopupMenu(), help = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, kExit, "E&xit");
    ::AppendMenuA(settings, MF_STRING, kPrograms, "&Programs ...");
    ::AppendMenuA(settings, MF_STRING, kOther, "&Other ...");
    ::AppendMenuA(help, MF_STRING, kAbout, "&About");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), "&Settings");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

LRESULT CALLBACK MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            HWND tabs = Child(WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 0, 0, 472, 430, w, 1);
            const char* names[] = {"  Edit  ", " Compile ", "   Play   ", "Spelling "};
            for (int i = 0; i < 4; ++i) {
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<char*>(names[i]);
                ::SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
            }
            // The sizes are zero because a status bar works out its own place along the parent's
            // bottom edge.
            HWND status = Child(STATUSCLASSNAMEA, "", 0, 0, 0, 0, 0, w, 2);
            // Each entry is a part's right edge, not its width: 0 to 250, 250 to 360, and -1 for
            // the rest up to the window's border.
            int parts[] = {250, 360, -1};
            ::SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
            ::SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("18/12/2026"));
            ::SendMessageA(status, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("12:00"));
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == kExit) ::DestroyWindow(w);
            return 0;
        // Only the main window posts the quit message. SplashProc does not, so replacing the
        // splash leaves the loop in WinMain running.
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcA(w, msg, wp, lp);
}

LRESULT CALLBACK SplashProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            Child("STATIC", "A minimal Win32 program", 0, 20, 20, 400, 40, w, 10);
            Child("BUTTON", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 360, 220, 80, 26, w, kOk);
            return 0;
        case WM_COMMAND:
            // Reached by a click on the button and by the message loop, which sends the same id
            // for a character key.
            if (LOWORD(wp) == kOk) {
                ::DestroyWindow(w);
                HWND main = ::CreateWindowExA(0, "MinimalMain", "A minimal Win32 program", WS_OVERLAPPEDWINDOW,
                                              67, 67, 433, 433, nullptr, MakeMenu(), g_instance, nullptr);
                ::ShowWindow(main, SW_SHOWNORMAL);
            }
            return 0;
    }
    return ::DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_instance = instance;
    // The tab and status bar classes must be registered before MainProc creates its controls.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    HDC screen = ::GetDC(nullptr);
    // Eight points in pixels; the minus sign asks for character height instead of cell height. At
    // 96 dots per inch, 8 * 96 / 72 rounds to 11, so the height is -11.
    g_font = ::CreateFontA(-MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                           ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ::ReleaseDC(nullptr, screen);
    WNDCLASSA main{};
    main.lpfnWndProc = MainProc;
    main.hInstance = instance;
    main.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = "MinimalMain";
    ::RegisterClassA(&main);
    WNDCLASSA splash = main;
    splash.lpfnWndProc = SplashProc;
    splash.lpszClassName = "MinimalSplash";
    ::RegisterClassA(&splash);
    HWND first = ::CreateWindowExA(WS_EX_DLGMODALFRAME, "MinimalSplash", "", WS_POPUP | WS_DLGFRAME, 200, 200, 490, 290,
                                   nullptr, nullptr, instance, nullptr);
    ::ShowWindow(first, SW_SHOWNORMAL);
    ::UpdateWindow(first);
    MSG msg;
    // GetMessage gives 0 for the quit message and -1 on failure, so the test ends the loop on
    // both.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The splash sees every character key before its controls do.
        if (msg.message == WM_CHAR && ::IsWindow(first) && ::GetAncestor(msg.hwnd, GA_ROOT) == first) {
            ::SendMessageA(first, WM_COMMAND, kOk, 0);
            // The send returns only after the splash has been replaced, so the window this
            // character was meant for no longer exists and the message must not be dispatched.
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
