// The Ombril Design Environment: the Windows program.
//
// Finding the program's windows and controls (for tests that drive it):
//  - Window classes: "OmbrixSplash" (the splash, no title), "OmbrixConsole"
//    (the console window, title "The Ombril Design Environment"),
//    "OmbrixDialog" (each modal dialog, titled with its caption), and
//    "OmbrixPanel" (the four panel containers inside the console, titled
//    "picOptions(0)" to "picOptions(3)", ids 990 to 993; each is made when
//    its panel first comes into view). Message boxes and the open-file
//    dialog are Windows' own ("#32770").
//  - Controls are Windows' own classes: Button (buttons, check boxes, option
//    buttons, frames), Edit, Static (labels, lines, pictures), ListBox (lists
//    and the folder tree), ComboBox (the drive list), SysTabControl32 (the
//    tab strip, id 100) and msctls_statusbar32 (the status bar, id 101).
//  - Control ids follow each form's control list (its tab order): a dialog's
//    controls and the splash's take 1000, 1001, ...; the controls of panel i
//    (0 Edit, 1 Compile, 2 Play, 3 Spelling) take 1000 + 200 * i on; the
//    menu items take 40001 on, in menu order, separators left out. The
//    splash's OK button is 1005.
//  - Access keys: Alt with a letter goes to the controls of the window first
//    (Windows' dialog manager), and opens a menu only when no usable control
//    has that letter. So on the Compile panel Alt+F ticks "List &full
//    sourcecode" rather than opening the "&File" menu, as Windows' own
//    dialogs do; F10 or Alt alone still reaches the menu bar. Panels out of
//    view are hidden and disabled, so their letters count for nothing.
//  - With OMBRIX_CONTROL_MAP set to a file name, every form that is built
//    appends one line per control to that file: form, control, id, class.
//  - OMBRIX_BENCH_STARTUP=1 (start-up benchmark): the program writes
//    "splash-painted <ns>" once the splash has painted, dismisses it,
//    writes "console-painted <ns>" once the console window has painted and
//    ends without saving; the times are nanoseconds since 1970 on the
//    system clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Native.h"
#include "platform/win32/IncomingNames.h"
#include "win32gui/Program.h"
#include "win32gui/RegistryGeometryStore.h"

namespace {

void Mark(const char* what) {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    const unsigned long long ns = (ticks - 116444736000000000ULL) * 100ULL;
    const std::string line = std::string(what) + " " + std::to_string(ns) + "\n";
    DWORD written = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Text for --help, --version or a wrong option: to the standard stream when
// there is one (a redirection, or the console of the command prompt that
// started the program), else in a message box.
void Tell(const std::string& text, bool error) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE out = GetStdHandle(which);
    if ((!out || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE) out = nullptr;
    }
    DWORD written = 0;
    if (out && out != INVALID_HANDLE_VALUE &&
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return;
    MessageBoxA(nullptr, text.c_str(), ombrix::kAppTitle, MB_OK | (error ? MB_ICONEXCLAMATION : 0));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The arguments as they were given (wide), each in the ANSI code page;
    // a name that the code page cannot write comes in as its short form,
    // and one without such a form is refused once the splash has gone.
    std::vector<std::string> args;
    std::string refusal;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            ombrix::Result<std::string> incoming = ombrix::IncomingName(wide[i]);
            if (incoming)
                args.push_back(incoming.value());
            else if (refusal.empty())
                refusal = incoming.description();
        }
        LocalFree(wide);
    }
    const ombrix::CommandLine line = ombrix::ParseCommandLine(args);
    switch (line.action) {
        case ombrix::CommandLine::Action::Help: Tell(ombrix::HelpOutput("ombrix.exe"), false); return 0;
        case ombrix::CommandLine::Action::Version: Tell(ombrix::VersionOutput(), false); return 0;
        case ombrix::CommandLine::Action::Error:
            Tell("ombrix.exe: " + line.error + "\nTry 'ombrix.exe --help' for more information.\n", true);
            return 2;
        case ombrix::CommandLine::Action::Run: break;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    ombrix::win32::Program program(instance, ombrix::MakeNativePlatform(),
                                   std::make_unique<ombrix::win32::RegistryGeometryStore>(ombrix::kAppTitle));
    // A later start on the same settings gives its files to the running
    // window and ends; one with a name it cannot use says so itself.
    if (refusal.empty() && program.HandOver(line.files)) return 0;
    program.files = line.files;
    program.fileRefusal = refusal;
    bool benchDone = false;
    if (ombrix::view::BenchStartup() == ombrix::view::Bench::On) {
        program.onSplashPainted = [&] {
            Mark("splash-painted");
            program.hub.Route([&] { program.splash.Command1_Click(); });
        };
        program.onConsolePainted = [&] {
            Mark("console-painted");
            benchDone = true;
        };
    }
    program.Start();
    if (ombrix::view::BenchStartup() == ombrix::view::Bench::On) {
        program.RunUntil([&] { return benchDone; });
        ExitProcess(0);  // no shutdown: nothing is saved
    }
    return program.Run();
}
