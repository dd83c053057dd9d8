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

// For the start-up benchmark only (OMBRIX_BENCH_STARTUP=1): the splash is
// dismissed as soon as the program waits for events, and after the console
// window's first paint the program writes "painted" to its standard output
// and ends, without the shutdown that saves the settings.
bool BenchStartup() {
    const char* value = std::getenv("OMBRIX_BENCH_STARTUP");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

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

}  // namespace

int main(int argc, char** argv) {
    if (int status = 0; AnswerWithoutWindow(argc, argv, status)) return status;
    QApplication qapp(argc, argv);
    // The files: what is left once Qt has taken its own options.
    const ombrix::CommandLine line = ombrix::ParseCommandLine(Arguments(argc, argv));
    ombrix::gui::SetUpApplication(qapp);
    ombrix::gui::Program program(ombrix::MakeNativePlatform(), std::make_unique<ombrix::gui::QtGeometryStore>());
    program.files = line.files;
    program.Start();
    ombrix::gui::FirstPaint firstPaint;
    if (BenchStartup()) {
        QTimer::singleShot(0, qApp, [&] {
            program.hub.Route([&] { program.splash.Command1_Click(); });
            if (program.consoleWindow()) program.consoleWindow()->installEventFilter(&firstPaint);
        });
    }
    return QApplication::exec();
}
