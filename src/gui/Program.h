#pragma once
// The running program: the one settings record, the splash window and, once
// the splash is dismissed, the console window.
#include <QApplication>
#include <QSocketNotifier>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "console/Splash.h"
#include "console/Console.h"
#include "gui/ConsoleWindow.h"
#include "gui/FormView.h"
#include "gui/QtUserInterface.h"
#include "gui/SplashWindow.h"
#include "view/Start.h"
#include "platform/posix/HandOverSocket.h"
#include "view/HandOverInbox.h"

namespace ombrix::gui {

// Application-wide look: the dialog font the twips layouts are made for, the
// icon and the names.
void SetUpApplication(QApplication& app);

class Program : private view::StartWindows {
public:
    Program(std::unique_ptr<Platform> platform, std::unique_ptr<GeometryStore> store);
    ~Program();

    // The start procedure (view::StartSequence).
    void Start() { start_.Start(); }

    // At start, before any window: when another Ombrix runs on the same
    // settings, hands it `files` and the launcher's `startupId` and gives
    // true (this start then ends). Otherwise this program takes the
    // hand-overs of later starts from now on.
    bool HandOver(const std::vector<std::string>& files, const std::string& startupId);

    ViewHub hub;
    QtUserInterface ui{hub};
    std::unique_ptr<Platform> platform;
    std::unique_ptr<GeometryStore> store;
    App app;
    frmSplash splash;

    SplashWindow* splashWindow() { return splashWindow_.get(); }
    frmConsole* console() { return start_.console(); }
    ConsoleWindow* consoleWindow() { return consoleWindow_.get(); }
    // True once the console window has closed (the program is ending).
    bool ended() const { return ended_; }

private:
    void ShowSplash(frmSplash& model) override;
    void MakeConsole(frmConsole& model) override;
    void ShowConsole() override;
    void ConsoleReady() override;
    // Takes what later starts send; opens their files once the console is
    // open and no operation runs, and brings the window to the front.
    void ServeHandOvers();
    void DeliverHandOvers();
    void BringToFront(const std::string& startupId);

    HandOverSocket handOver_;
    std::unique_ptr<QSocketNotifier> handOverNotifier_;
    view::HandOverInbox inbox_;

    view::StartSequence start_{app, splash, hub, *store, *this};

public:
    // The files named on the command line, opened in the console window once
    // it is shown (a refusal's message comes up over it).
    std::vector<std::string>& files = start_.files;

private:
    std::unique_ptr<SplashWindow> splashWindow_;
    std::unique_ptr<ConsoleWindow> consoleWindow_;
    bool ended_ = false;
};

}  // namespace ombrix::gui
