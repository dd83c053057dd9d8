#pragma once
// The running program: the one settings record, the splash window and, once
// the splash is dismissed, the console window.
#include <QApplication>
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
