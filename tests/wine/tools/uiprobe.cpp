// Looks into the windows of another program, for the tests that drive
// ombrix.exe under Wine: what a user would see (captions, texts, ticks,
// which controls are shown and enabled, where they are on the screen, which
// control has the focus) and the stored window geometry. It never sends the
// program input: the tests type and click with the X server's own tools.
//
//   uiprobe top                       visible top-level windows
//   uiprobe wait TITLE MS             waits for a visible top-level window
//   uiprobe find TEXT MS              waits for a visible top-level window
//                                     holding a control with that text
//   uiprobe tabs HWND                 a tab control's count and selection
//   uiprobe gone HWND MS              waits until a window is gone or hidden
//   uiprobe tree HWND                 the window and all its descendants
//   uiprobe focus HWND                the focus and active window of its thread
//   uiprobe defid HWND                DM_GETDEFID of a dialog-like window
//   uiprobe items HWND                the items of a list box or combo box
//   uiprobe end PID                   ends a process of the test (by its id)
//   uiprobe endall                    ends every program of this Wine prefix
//                                     but Wine's own services (what a test
//                                     started and left running)
//   uiprobe regget KEY NAME           a text or number value under
//                                     HKEY_CURRENT_USER ("" the default one)
//   uiprobe regset KEY NAME VALUE     writes one (creating the key)
//   uiprobe regnumber KEY NAME N      writes a number (REG_DWORD) instead
//   uiprobe workarea                  the primary screen's work area:
//                                     left top right bottom
//   uiprobe regdel KEY                removes a key and what it holds
//   uiprobe regkey KEY                status 0 when the key is there
//
// Windows are written as hexadecimal handles. Lines are tab-separated:
//   window: hwnd parent id class visible enabled check style left top right bottom text pid
// where check is 0, 1 or 2 for buttons with a tick or a dot and - otherwise,
// and text is the window's text with tabs, CR and LF written \t, \r, \n.
#include "platform/win32/Win.h"
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HWND ParseWindow(const char* text) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoull(text, nullptr, 16)));
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ClassOf(HWND w) {
    char name[256] = {};
    ::GetClassNameA(w, name, sizeof name);
    return name;
}

// The text as the control holds it (WM_GETTEXT reaches into the other
// program; GetWindowText would give only the stored caption).
std::string TextOf(HWND w) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::vector<char> buffer(length + 2, '\0');
    DWORD_PTR got = 0;
    ::SendMessageTimeoutA(w, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                          SMTO_ABORTIFHUNG, 2000, &got);
    return std::string(buffer.data(), std::strlen(buffer.data()));
}

std::string CheckOf(HWND w) {
    if (ClassOf(w) != "Button") return "-";
    const LONG type = ::GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    switch (type) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: break;
        default: return "-";
    }
    DWORD_PTR state = 0;
    ::SendMessageTimeoutA(w, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return std::to_string(static_cast<unsigned>(state));
}

void PrintWindow(HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    std::printf("%llx\t%llx\t%ld\t%s\t%d\t%d\t%s\t%lx\t%ld\t%ld\t%ld\t%ld\t%s\t%lu\n",
                static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(w)),
                static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(::GetAncestor(w, GA_PARENT))),
                static_cast<long>(::GetWindowLongPtrA(w, GWLP_ID)), ClassOf(w).c_str(),
                ::IsWindowVisible(w) ? 1 : 0, ::IsWindowEnabled(w) ? 1 : 0, CheckOf(w).c_str(),
                static_cast<unsigned long>(::GetWindowLongA(w, GWL_STYLE)), r.left, r.top, r.right, r.bottom,
                Escape(TextOf(w)).c_str(), static_cast<unsigned long>(pid));
}

BOOL CALLBACK PrintChild(HWND w, LPARAM) {
    PrintWindow(w);
    return TRUE;
}

struct Search {
    std::string title;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!::IsWindowVisible(w)) return TRUE;
    char title[512] = {};
    ::GetWindowTextA(w, title, sizeof title);
    if (search->title == title) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintTop(HWND w, LPARAM) {
    if (!::IsWindowVisible(w)) return TRUE;
    const std::string cls = ClassOf(w);
    if (cls == "tooltips_class32") return TRUE;
    PrintWindow(w);
    return TRUE;
}

int Wait(const std::string& title, DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        Search search{title};
        ::EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(search.found)));
            return 0;
        }
        if (::GetTickCount() - start > ms) return 1;
        ::Sleep(50);
    }
}

struct Holder {
    std::string text;
    bool found = false;
};

BOOL CALLBACK HasText(HWND w, LPARAM data) {
    auto* holder = reinterpret_cast<Holder*>(data);
    if (TextOf(w) == holder->text) {
        holder->found = true;
        return FALSE;
    }
    return TRUE;
}

struct TopSearch {
    std::string text;
    HWND found = nullptr;
};

BOOL CALLBACK FindHolder(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<TopSearch*>(data);
    if (!::IsWindowVisible(w)) return TRUE;
    Holder holder{search->text};
    ::EnumChildWindows(w, HasText, reinterpret_cast<LPARAM>(&holder));
    if (holder.found) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

int Find(const std::string& text, DWORD ms) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        TopSearch search{text};
        ::EnumWindows(FindHolder, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<INT_PTR>(search.found)));
            return 0;
        }
        if (::GetTickCount() - start > ms) return 1;
        ::Sleep(50);
    }
}

int Tabs(HWND w) {
    DWORD_PTR count = 0, selected = 0;
    if (!::SendMessageTimeoutA(w, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return 1;
    ::SendMessageTimeoutA(w, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selected);
    std::printf("%ld\t%ld\n", static_cast<long>(count), static_cast<long>(static_cast<LRESULT>(selected)));
    return 0;
}

int Gone(HWND w, DWORD ms) {
    const DWORD start = ::GetTickCount();
    while (::IsWindow(w) && ::IsWindowVisible(w)) {
        if (::GetTickCount() - start > ms) return 1;
        ::Sleep(50);
    }
    return 0;
}

int Focus(HWND w) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(w, nullptr), &info)) return 1;
    std::printf("focus\t");
    if (info.hwndFocus) PrintWindow(info.hwndFocus); else std::printf("0\n");
    std::printf("active\t");
    if (info.hwndActive) PrintWindow(info.hwndActive); else std::printf("0\n");
    return 0;
}

struct IdSearch {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK FindId(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<IdSearch*>(data);
    if (::GetWindowLongPtrA(w, GWLP_ID) == search->id) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

// The default button that Enter would press: the first window, from the
// focus control's parent up to the top-level window, that answers
// DM_GETDEFID with a button (the window the dialog manager works for).
int DefId(HWND w) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND from = w;
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(w, nullptr), &info) && info.hwndFocus &&
        ::GetAncestor(info.hwndFocus, GA_ROOT) == w) {
        from = ::GetAncestor(info.hwndFocus, GA_PARENT);
    }
    for (HWND h = from; h; h = h == w ? nullptr : ::GetAncestor(h, GA_PARENT)) {
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutA(h, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer)) continue;
        if (HIWORD(answer) != DC_HASDEFID) continue;
        // Anywhere among the window's descendants, as the dialog manager
        // looks for it.
        IdSearch search{LOWORD(answer)};
        ::EnumChildWindows(h, FindId, reinterpret_cast<LPARAM>(&search));
        std::printf("%u\t%s\n", LOWORD(answer), search.found ? Escape(TextOf(search.found)).c_str() : "");
        return 0;
    }
    std::printf("none\n");
    return 0;
}

int Items(HWND w) {
    const bool combo = ClassOf(w) == "ComboBox" || ClassOf(w) == "ComboBoxEx32";
    const UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
    const UINT textLength = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT text = combo ? CB_GETLBTEXT : LB_GETTEXT;
    const UINT selection = combo ? CB_GETCURSEL : LB_GETCURSEL;
    DWORD_PTR answer = 0, selected = 0;
    if (!::SendMessageTimeoutA(w, count, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer)) return 1;
    const LRESULT n = static_cast<LRESULT>(answer);
    if (n < 0 || n > 100000) return 1;  // not a list
    ::SendMessageTimeoutA(w, selection, 0, 0, SMTO_ABORTIFHUNG, 2000, &selected);
    std::printf("selected\t%ld\n", static_cast<long>(static_cast<LRESULT>(selected)));
    // Asked for in UTF-16 and given in the ANSI code page: Wine hands an
    // ANSI request for an item of another program's list back in UTF-16.
    for (LRESULT i = 0; i < n; ++i) {
        DWORD_PTR length = 0;
        ::SendMessageTimeoutW(w, textLength, i, 0, SMTO_ABORTIFHUNG, 2000, &length);
        std::vector<wchar_t> wide(length + 2, L'\0');
        ::SendMessageTimeoutW(w, text, i, reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG, 2000, &length);
        char narrow[4096] = {};
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, narrow, sizeof narrow - 1, nullptr, nullptr);
        std::printf("item\t%s\n", Escape(narrow).c_str());
    }
    return 0;
}

int End(DWORD pid) {
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process) return 1;
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, 5000);
    ::CloseHandle(process);
    return 0;
}

int EndAll() {
    static const char* const kWine[] = {"services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe",
                                        "rpcss.exe",    "explorer.exe",   "wineboot.exe", "uiprobe.exe",
                                        "start.exe",    "conhost.exe",    "tabtip.exe"};
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId()) continue;
        bool wine = false;
        for (const char* name : kWine) wine = wine || _stricmp(entry.szExeFile, name) == 0;
        if (!wine) End(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return 0;
}

// A text or number value of a key of HKEY_CURRENT_USER ("" names the key's
// default value); a number is printed in decimal.
int RegGet(const char* key, const char* name) {
    char value[1024] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, value, &size) !=
        ERROR_SUCCESS)
        return 1;
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, value, sizeof number);
        std::printf("%lu\n", static_cast<unsigned long>(number));
    } else {
        std::printf("%s\n", value);
    }
    return 0;
}

// Whether a key of HKEY_CURRENT_USER is there: status 0 when it is.
int RegKey(const char* key) {
    HKEY h;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return 1;
    ::RegCloseKey(h);
    return 0;
}

int RegSet(const char* key, const char* name, const char* value) {
    HKEY h;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return 1;
    const LONG result = ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                         static_cast<DWORD>(std::strlen(value) + 1));
    ::RegCloseKey(h);
    return result == ERROR_SUCCESS ? 0 : 1;
}

int RegNumber(const char* key, const char* name, const char* number) {
    HKEY h;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return 1;
    const DWORD value = static_cast<DWORD>(std::strtoul(number, nullptr, 10));
    const LONG result = ::RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(h);
    return result == ERROR_SUCCESS ? 0 : 1;
}

int WorkArea() {
    RECT r{};
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) return 1;
    std::printf("%ld\t%ld\t%ld\t%ld\n", static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
                static_cast<long>(r.bottom));
    return 0;
}

int RegDel(const char* key) {
    const LONG result = ::RegDeleteTreeA(HKEY_CURRENT_USER, key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "top") return ::EnumWindows(PrintTop, 0), 0;
    if (command == "wait" && argc == 4) return Wait(argv[2], static_cast<DWORD>(std::atol(argv[3])));
    if (command == "find" && argc == 4) return Find(argv[2], static_cast<DWORD>(std::atol(argv[3])));
    if (command == "tabs" && argc == 3) return Tabs(ParseWindow(argv[2]));
    if (command == "gone" && argc == 4) return Gone(ParseWindow(argv[2]), static_cast<DWORD>(std::atol(argv[3])));
    if (command == "tree" && argc == 3) {
        const HWND w = ParseWindow(argv[2]);
        if (!::IsWindow(w)) return 1;
        PrintWindow(w);
        ::EnumChildWindows(w, PrintChild, 0);
        return 0;
    }
    if (command == "focus" && argc == 3) return Focus(ParseWindow(argv[2]));
    if (command == "defid" && argc == 3) return DefId(ParseWindow(argv[2]));
    if (command == "items" && argc == 3) return Items(ParseWindow(argv[2]));
    if (command == "endall" && argc == 2) return EndAll();
    if (command == "end" && argc == 3) return End(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (command == "regget" && argc == 4) return RegGet(argv[2], argv[3]);
    if (command == "regset" && argc == 5) return RegSet(argv[2], argv[3], argv[4]);
    if (command == "regnumber" && argc == 5) return RegNumber(argv[2], argv[3], argv[4]);
    if (command == "workarea" && argc == 2) return WorkArea();
    if (command == "regdel" && argc == 3) return RegDel(argv[2]);
    if (command == "regkey" && argc == 3) return RegKey(argv[2]);
    std::fprintf(stderr, "uiprobe: unknown command\n");
    return 2;
}
