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

// --help and --version are answered before the window system is reached, so
// that they work without a display; "--" ends the options.
bool PrintInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") return false;
        ombrix::CommandLine line = ombrix::ParseCommandLine({arg});
        if (line.action == ombrix::CommandLine::Action::Help) {
            std::fputs(ombrix::HelpOutput(ProgramName(argc, argv)).c_str(), stdout);
            return true;
        }
        if (line.action == ombrix::CommandLine::Action::Version) {
            std::fputs(ombrix::VersionOutput().c_str(), stdout);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (PrintInformation(argc, argv)) return 0;
    QApplication qapp(argc, argv);
    // What is left once Qt has taken its own options (-platform, -style, ...).
    const ombrix::CommandLine line = ombrix::ParseCommandLine(Arguments(argc, argv));
    if (line.action == ombrix::CommandLine::Action::Error) {
        const std::string name = ProgramName(argc, argv);
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(), line.error.c_str(),
                     name.c_str());
        return 2;
    }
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
