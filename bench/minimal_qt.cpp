// The yardstick for the program's start-up: a minimal Qt Widgets main window
// with a four-tab tab widget, a menu bar and a status bar. It writes
// "painted" and the moment of the window's first paint to its standard
// output and ends.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "gui/FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* tabs = new QTabWidget(&window);
    for (const char* name : {"Edit", "Compile", "Play", "Spelling"})
        tabs->addTab(new QWidget(tabs), QString::fromLatin1(name));
    window.setCentralWidget(tabs);
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("Settin&gs"))->addAction(QStringLiteral("&Programs ..."));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(433, 433);
    ombrix::gui::FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return QApplication::exec();
}
