// Widget tests run in one QApplication with the program's own look, in a
// temporary current folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "TempFolder.h"
#include "gui/Program.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    ombrix::gui::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    ombrix::test::OwnCurrentFolder here;
    return RUN_ALL_TESTS();
}
