// The command interpreter of a Windows where delayed expansion is on by
// default (DelayedExpansion=1 for the user's command processor): runs the
// system's cmd.exe with /V:ON before the arguments it was given, so that a
// switch among those arguments still decides, as it does there. Waits for
// it and gives its exit code.
#include "platform/win32/Win.h"

#include <string>

int main() {
    // The command line less this program's own name (quoted or not).
    const char* line = ::GetCommandLineA();
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    char system[MAX_PATH];
    UINT n = ::GetSystemDirectoryA(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 2;
    std::string command = "\"" + std::string(system) + "\\cmd.exe\" /V:ON" + line;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 2;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
