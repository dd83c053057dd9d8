// The Ombril Design Environment.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ombrix::gui::SetUpApplication(qapp);
    ombrix::gui::Program program(ombrix::MakeNativePlatform(), std::make_unique<ombrix::gui::QtGeometryStore>());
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
