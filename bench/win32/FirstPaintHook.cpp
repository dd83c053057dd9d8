// For start-up measurements of a Windows program under Wine: linked into the
// program (and into the minimal program it is measured against), it watches
// the user-interface thread when OMBRIX_BENCH_PAINT_LOG names a file. The
// first top-level window to be painted is the splash: once it and all its
// controls are painted, it notes the moment and writes it to the file at
// once, so that the harness can type a key into the splash, as a user would;
// the moment that first key is taken from the queue is noted too. The next
// window with a menu bar is the main window: once it is painted, it notes
// that moment, writes the moments and ends the process (nothing is saved, so
// that every run starts alike).
//
// The watcher costs the program nothing per message while it makes and
// paints its windows: under Wine every call of a hook is a round trip to the
// server, so a hook on every message sent would charge a program for each
// message its controls send one another, many times what the messages cost
// themselves. It hooks the creation of windows only until the main window is
// made, and the queue only until the key; the paints of the two top-level
// windows it sees by subclassing them.
//
// The file gets "splash NS", "dismiss NS" (the key), "mainpaint NS" (the main
// window's first WM_PAINT) and "console NS" (it and every control in it
// painted): nanoseconds since 1970 on the system clock, which the harness
// under Linux reads as well.
#include "platform/win32/Win.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HWND g_splash = nullptr;
bool g_dismissed = false;
std::string g_log;
std::string g_lines;
HHOOK g_creation = nullptr;
HHOOK g_queue = nullptr;
constexpr const char* kOriginal = "OmbrixBenchOriginalProc";

long long Now() {
    FILETIME ft;
    ::GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<long long>(u.QuadPart - 116444736000000000ULL) * 100;
}

void Note(const char* what) {
    g_lines += what;
    g_lines += ' ';
    g_lines += std::to_string(Now());
    g_lines += '\n';
}

void Write() {
    if (FILE* f = std::fopen(g_log.c_str(), "wb")) {
        std::fwrite(g_lines.data(), 1, g_lines.size(), f);
        std::fclose(f);
    }
}

// Paints now whatever of the window and its controls is still waiting to be
// painted, so that the moment noted is that of the whole first frame.
void PaintAll(HWND root) { ::RedrawWindow(root, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// A top-level window's own procedure, in front of the program's.
LRESULT CALLBACK Watch(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    auto original = reinterpret_cast<WNDPROC>(::GetPropA(w, kOriginal));
    if (message != WM_PAINT) {
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            ::RemovePropA(w, kOriginal);
        }
        return ::CallWindowProcA(original, w, message, wParam, lParam);
    }
    static bool busy = false;
    if (busy) return ::CallWindowProcA(original, w, message, wParam, lParam);
    busy = true;
    LRESULT result = 0;
    if (!g_splash) {
        g_splash = w;
        result = ::CallWindowProcA(original, w, message, wParam, lParam);
        PaintAll(w);
        Note("splash");
        Write();
    } else if (w != g_splash && ::GetMenu(w)) {
        Note("mainpaint");
        result = ::CallWindowProcA(original, w, message, wParam, lParam);
        PaintAll(w);
        Note("console");
        Write();
        ::ExitProcess(0);
    } else {
        result = ::CallWindowProcA(original, w, message, wParam, lParam);
    }
    busy = false;
    return result;
}

LRESULT CALLBACK OnCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND w = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        char cls[32] = {};
        ::GetClassNameA(w, cls, sizeof cls);
        const bool topLevel = (cs->style & WS_CHILD) == 0 && cs->hwndParent == nullptr;
        if (topLevel && std::strcmp(cls, "tooltips_class32") != 0) {
            ::SetPropA(w, kOriginal, reinterpret_cast<HANDLE>(::GetWindowLongPtrA(w, GWLP_WNDPROC)));
            ::SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch));
            // The main window comes after the key: nothing more to watch.
            if (g_dismissed && g_creation) {
                const LRESULT next = ::CallNextHookEx(nullptr, code, wParam, lParam);
                ::UnhookWindowsHookEx(g_creation);
                g_creation = nullptr;
                return next;
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OnQueued(int code, WPARAM how, LPARAM data) {
    const MSG* m = reinterpret_cast<const MSG*>(data);
    const LRESULT next = ::CallNextHookEx(nullptr, code, how, data);
    if (code == HC_ACTION && how == PM_REMOVE && g_splash && !g_dismissed &&
        (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN || m->message == WM_CHAR)) {
        g_dismissed = true;
        Note("dismiss");
        ::UnhookWindowsHookEx(g_queue);
        g_queue = nullptr;
    }
    return next;
}

// Installed before the program's own start, on its one user-interface
// thread.
struct Install {
    Install() {
        char path[MAX_PATH] = {};
        if (::GetEnvironmentVariableA("OMBRIX_BENCH_PAINT_LOG", path, sizeof path) == 0) return;
        g_log = path;
        g_creation = ::SetWindowsHookExA(WH_CBT, OnCreation, nullptr, ::GetCurrentThreadId());
        g_queue = ::SetWindowsHookExA(WH_GETMESSAGE, OnQueued, nullptr, ::GetCurrentThreadId());
    }
} g_install;

}  // namespace

