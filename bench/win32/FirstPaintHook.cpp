// For start-up measurements of a Windows program under Wine: linked into the
// program (and into the minimal program it is measured against), it watches
// the user-interface thread's messages when OMBRIX_BENCH_PAINT_LOG names a
// file. The first window to be painted is the splash: once it and all its
// controls are painted, it notes the moment and writes it to the file at
// once, so that the harness can type a key into the splash, as a user would;
// the moment that first key is taken from the queue is noted too. The next
// window with a menu bar is the main window: once it is painted, it notes
// that moment, writes the moments and ends the process (nothing is saved, so
// that every run starts alike).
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

// A window of the program has had a WM_PAINT (queued, or sent by
// UpdateWindow).
void Painted(HWND w) {
    static bool busy = false;
    if (busy || !w) return;
    const HWND root = ::GetAncestor(w, GA_ROOT);
    char cls[32] = {};
    ::GetClassNameA(root, cls, sizeof cls);
    if (std::strcmp(cls, "tooltips_class32") == 0) return;
    busy = true;
    if (!g_splash) {
        g_splash = root;
        PaintAll(root);
        Note("splash");
        Write();
    } else if (root != g_splash && ::GetMenu(root)) {
        Note("mainpaint");
        PaintAll(root);
        Note("console");
        Write();
        ::ExitProcess(0);
    }
    busy = false;
}

LRESULT CALLBACK OnQueued(int code, WPARAM how, LPARAM data) {
    const MSG* m = reinterpret_cast<const MSG*>(data);
    if (code == HC_ACTION && how == PM_REMOVE && m->message == WM_PAINT) Painted(m->hwnd);
    if (code == HC_ACTION && how == PM_REMOVE && g_splash && !g_dismissed &&
        (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN || m->message == WM_CHAR)) {
        g_dismissed = true;
        Note("dismiss");
    }
    return ::CallNextHookEx(nullptr, code, how, data);
}

LRESULT CALLBACK OnSent(int code, WPARAM how, LPARAM data) {
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(data);
    if (code == HC_ACTION && m->message == WM_PAINT) Painted(m->hwnd);
    return ::CallNextHookEx(nullptr, code, how, data);
}

// Installed before the program's own start, on its one user-interface
// thread.
struct Install {
    Install() {
        char path[MAX_PATH] = {};
        if (::GetEnvironmentVariableA("OMBRIX_BENCH_PAINT_LOG", path, sizeof path) == 0) return;
        g_log = path;
        ::SetWindowsHookExA(WH_GETMESSAGE, OnQueued, nullptr, ::GetCurrentThreadId());
        ::SetWindowsHookExA(WH_CALLWNDPROCRET, OnSent, nullptr, ::GetCurrentThreadId());
    }
} g_install;

}  // namespace
