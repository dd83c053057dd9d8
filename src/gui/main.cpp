// The Ombril Design Environment.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "gui/Arguments.h"
#include "gui/FirstPaint.h"
#include "gui/Program.h"
#include "gui/QtGeometryStore.h"
#include "platform/Native.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

std::string ProgramName(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) return "ombrix";
    std::string name = argv[0];
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The command line is read before the window system is reached, so that
// --help, --version and a wrong argument are answered without a display.
// true: the program has answered and ends with `status`.
bool AnswerWithoutWindow(int argc, char** argv, int& status) {
    const ombrix::CommandLine line = ombrix::ParseCommandLine(ombrix::gui::ProgramArguments(Arguments(argc, argv)));
    const std::string name = ProgramName(argc, argv);
    switch (line.action) {
    case ombrix::CommandLine::Action::Help:
        std::fputs(ombrix::HelpOutput(name).c_str(), stdout);
        status = 0;
        return true;
    case ombrix::CommandLine::Action::Version:
        std::fputs(ombrix::VersionOutput().c_str(), stdout);
        status = 0;
        return true;
    case ombrix::CommandLine::Action::Error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(), line.error.c_str(),
                     name.c_str());
        status = 2;
        return true;
    case ombrix::CommandLine::Action::Run:
        break;
    }
    return false;
}

// The id with which the desktop's launcher started this program, for the
// running window to come to the front with when the files are handed over:
// an activation token on Wayland, a start-up notification id on X11.
std::string StartupId() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = 0; AnswerWithoutWindow(argc, argv, status)) return status;
    // Read before the window system takes it for this program's own windows.
    const std::string startupId = StartupId();
    QApplication qapp(argc, argv);
    // The files: what is left once Qt has taken its own options.
    const ombrix::CommandLine line = ombrix::ParseCommandLine(Arguments(argc, argv));
    ombrix::gui::SetUpApplication(qapp);
    ombrix::gui::Program program(ombrix::MakeNativePlatform(), std::make_unique<ombrix::gui::QtGeometryStore>());
    // A later start on the same settings gives its files to the running
    // window and ends.
    if (program.HandOver(line.files, startupId)) return 0;
    program.files = line.files;
    // The start-up benchmark (see gui/FirstPaint.h): the moments of the
    // splash's first paint, of the key that dismisses it and of the console
    // window's first paint go to the standard output, and the program ends;
    // in the "post" form it types that key itself (offscreen, where nothing
    // else can).
    const ombrix::view::Bench bench = ombrix::view::BenchStartup();
    ombrix::gui::FirstPaint firstPaint(bench == ombrix::view::Bench::Post);
    if (bench != ombrix::view::Bench::Off) qapp.installEventFilter(&firstPaint);
    program.Start();
    return QApplication::exec();
}
