// The yardstick for the program's start-up: a minimal Qt Widgets program with
// the program's two windows. First a splash-like window (a fixed dialog-style
// window without title text, a label and an OK button); a character key
// pressed in it, or the button, closes it and opens a main window with a
// four-tab tab widget, a menu bar and a status bar. It reports its moments
// with the program's own probe (gui/FirstPaint.h, OMBRIX_BENCH_STARTUP as
// for the program) and ends.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui/FirstPaint.h"

namespace {

class Minimal : public QObject {
public:
    Minimal() {
        splash_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
        auto* layout = new QVBoxLayout(&splash_);
        layout->addWidget(new QLabel(QStringLiteral("Minimal"), &splash_));
        auto* ok = new QPushButton(QStringLiteral("&OK"), &splash_);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &Minimal::Dismiss);
        splash_.setFixedSize(496, 286);  // about the program's splash
        if (QScreen* s = QGuiApplication::primaryScreen())
            splash_.move(s->availableGeometry().center() - QPoint(248, 143));
        qApp->installEventFilter(this);
        splash_.show();
        splash_.activateWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!main_ && event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &splash_ && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
            Dismiss();
            return true;
        }
        return false;
    }

private:
    void Dismiss() {
        if (main_) return;
        splash_.hide();
        main_ = std::make_unique<QMainWindow>();
        main_->setWindowTitle(QStringLiteral("Minimal"));
        auto* tabs = new QTabWidget(main_.get());
        for (const char* name : {"Edit", "Compile", "Play", "Spelling"})
            tabs->addTab(new QWidget(tabs), QString::fromLatin1(name));
        main_->setCentralWidget(tabs);
        main_->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), qApp, &QApplication::quit);
        main_->menuBar()->addMenu(QStringLiteral("Settin&gs"))->addAction(QStringLiteral("&Programs ..."));
        main_->menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
        main_->statusBar()->showMessage(QStringLiteral("Ready"));
        main_->resize(433, 433);
        main_->show();
        main_->activateWindow();
    }

    QWidget splash_;
    std::unique_ptr<QMainWindow> main_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* bench = std::getenv("OMBRIX_BENCH_STARTUP");
    ombrix::gui::FirstPaint firstPaint(bench != nullptr && std::strcmp(bench, "post") == 0);
    if (bench) app.installEventFilter(&firstPaint);
    Minimal minimal;
    return QApplication::exec();
}
