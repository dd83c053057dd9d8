#pragma once
// The running Windows program: the one settings record, the splash window
// and, once the splash is dismissed, the console window; and the message
// loop that gives every window of the program its keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "console/Splash.h"
#include "console/Console.h"
#include "view/HandOverInbox.h"
#include "win32gui/ConsoleWindow.h"
#include "win32gui/FormView.h"
#include "win32gui/HandOver.h"
#include "win32gui/SplashWindow.h"
#include "win32gui/UserInterface.h"
#include "view/Start.h"

namespace ombrix::win32 {

// The screen's logical resolution, for twips.
view::Twips ScreenTwips();

class Program : private view::StartWindows {
public:
    Program(HINSTANCE instance, std::unique_ptr<Platform> platform, std::unique_ptr<GeometryStore> store);
    ~Program();

    // At start, before any window: when another Ombrix runs on the same
    // settings, hands it `files` and gives true (this start then ends).
    // Otherwise this program takes the hand-overs of later starts from now on.
    bool HandOver(const std::vector<std::string>& files);

    // The start procedure (view::StartSequence).
    void Start() { start_.Start(); }
    // Runs the message loop until the program ends; gives the exit code.
    int Run();
    // Runs the message loop until `done` says so or the program ends.
    void RunUntil(const std::function<bool()>& done);
    // Handles every message that is waiting, then returns.
    void Pump();

    Hub hub;
    Fonts fonts;
    Pictures pictures;
    Win32UserInterface ui{hub};
    std::unique_ptr<Platform> platform;
    std::unique_ptr<GeometryStore> store;
    App app;
    frmSplash splash;

    SplashWindow* splashWindow() { return splashWindow_.get(); }
    frmConsole* console() { return start_.console(); }
    ConsoleWindow* consoleWindow() { return consoleWindow_.get(); }
    // True once the console window has closed, or the splash closed
    // without opening it: no window of the program is left.
    bool ended() const { return ended_ || (splash.closed() && !start_.console()); }

    // For the start-up benchmark: called once the splash and then the
    // console window have painted for the first time.
    std::function<void()> onSplashPainted, onConsolePainted;

private:
    void ShowSplash(frmSplash& model) override;
    void MakeConsole(frmConsole& model) override;
    void ShowConsole() override;
    void ConsoleReady() override;
    // Opens what later starts handed over once the console is open and no
    // operation runs, and brings the window to the front.
    void DeliverHandOvers();
    void BringToFront();
    bool Dispatch(MSG& msg);
    void WatchFirstPaints();

    view::StartSequence start_{app, splash, hub, *store, *this};

public:
    // The files named on the command line, opened in the console window once
    // it is shown (a refusal's message comes up over it).
    std::vector<std::string>& files = start_.files;
    // Why a name on the command line cannot be used (its characters are
    // outside the system's code page), told instead of opening the files.
    std::string& fileRefusal = start_.fileRefusal;

private:
    WindowHandOver handOver_;
    view::HandOverInbox inbox_;
    std::unique_ptr<SplashWindow> splashWindow_;
    std::unique_ptr<ConsoleWindow> consoleWindow_;
    bool ended_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    bool splashSeen_ = false, consoleSeen_ = false;
};

}  // namespace ombrix::win32
