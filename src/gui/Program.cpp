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
    : platform(std::move(p)), store(std::move(s)), app(*platform, ui), inbox_(platform->Dialect()) {
    hub.twips = Twips::OfPrimaryScreen();
    hub.platform = platform.get();
    hub.onIdle = [this] {
        if (inbox_.Waiting() && start_.console()) QTimer::singleShot(0, qApp, [this] { DeliverHandOvers(); });
    };
}

bool Program::HandOver(const std::vector<std::string>& names, const std::string& startupId) {
    if (app.HandOver(names, startupId, handOver_)) return true;
    if (handOver_.descriptor() >= 0) {
        handOverNotifier_ = std::make_unique<QSocketNotifier>(handOver_.descriptor(), QSocketNotifier::Read);
        QObject::connect(handOverNotifier_.get(), &QSocketNotifier::activated, qApp, [this] { ServeHandOvers(); });
    }
    return false;
}

void Program::ServeHandOvers() {
    handOver_.Serve(
        // A program that is closing opens nothing more: the later start then
        // runs on its own.
        [this](std::string_view message) { return !ended_ && inbox_.Accepts(message); },
        [this](std::string message) {
            inbox_.Receive(message);
            QTimer::singleShot(0, qApp, [this] { DeliverHandOvers(); });
        });
}

void Program::DeliverHandOvers() {
    if (ended_) return;
    // On the splash window, or while a message box or dialog is open, the
    // files wait; the window the user is to answer comes to the front.
    if (!start_.console() || hub.Busy()) {
        if (inbox_.Waiting()) BringToFront({});
        return;
    }
    if (std::optional<std::string> startupId = inbox_.Deliver(*start_.console(), hub)) BringToFront(*startupId);
}

void Program::BringToFront(const std::string& startupId) {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = ui.mainWindow;
    if (!window) return;
    // Where the desktop hands out activation tokens (Wayland), the one the
    // launcher gave the later start lets this window take the focus.
    if (!startupId.empty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(startupId));
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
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

void Program::ConsoleReady() {
    // Files that later starts handed over while the splash was up.
    if (inbox_.Waiting()) QTimer::singleShot(0, qApp, [this] { DeliverHandOvers(); });
}

}  // namespace ombrix::gui
