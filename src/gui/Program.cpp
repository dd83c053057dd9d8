#include "gui/Program.h"

#include <QFont>
#include <QFontDatabase>
#include <QTimer>

#include "gui/Fonts.h"
#include "gui/Pictures.h"

namespace ombrix::gui {

void SetUpApplication(QApplication& qapp) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    // No display name: on X11 it would be added to every window's title
    // ("Game newer than Source — The Ombril Design Environment"), and each
    // window shows its own designed title.
    QApplication::setWindowIcon(AppIcon());
    // The layouts are made in twips for an 8 point dialog font of about
    // 100 twips per average character. The designed windows keep it even
    // when a platform theme later gives the application another font.
    const QFont dialog = FontFrom(QApplication::font(), DialogFamilies(), 8);
    SetDialogFont(dialog);
    QApplication::setFont(dialog);
    (void)qapp;
}

Program::Program(std::unique_ptr<Platform> p, std::unique_ptr<GeometryStore> s)
    : platform(std::move(p)), store(std::move(s)), app(*platform, ui) {
    hub.twips = Twips::OfPrimaryScreen();
    hub.platform = platform.get();
}

Program::~Program() {
    consoleWindow_.reset();
    start_.EndConsole();
    splashWindow_.reset();
}

void Program::ShowSplash(frmSplash& model) {
    splashWindow_ = std::make_unique<SplashWindow>(model, hub);
    ui.mainWindow = splashWindow_.get();
    splashWindow_->show();
    splashWindow_->raise();
    splashWindow_->activateWindow();
    splashWindow_->repaint();
    QApplication::processEvents();
}

void Program::MakeConsole(frmConsole& model) {
    if (splashWindow_) splashWindow_->hide();
    consoleWindow_ = std::make_unique<ConsoleWindow>(model, hub, *store);
    ui.mainWindow = consoleWindow_.get();
    consoleWindow_->onClosed = [this] { ended_ = true; };
}

void Program::ShowConsole() {
    consoleWindow_->ApplyGeometry();
    consoleWindow_->show();
    // The frame's size is known once the window is shown.
    consoleWindow_->ApplyGeometry();
    consoleWindow_->activateWindow();
}

}  // namespace ombrix::gui
