// The Ombril Design Environment.
#include <QApplication>

#include "gui/Program.h"
#include "gui/QtGeometryStore.h"
#include "platform/Native.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ombrix::gui::SetUpApplication(qapp);
    ombrix::gui::Program program(ombrix::MakeNativePlatform(), std::make_unique<ombrix::gui::QtGeometryStore>());
    program.Start();
    return QApplication::exec();
}
