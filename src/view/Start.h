#pragma once
// The start of the program, the same in both views: the splash window,
// painted at once, then the settings file; once the splash is dismissed the
// console window is made, loaded from the settings and the stored geometry,
// drawn, shown, and given the files of the command line. A view supplies the
// windows (StartWindows); the order of the steps is kept here.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "console/Console.h"
#include "console/Splash.h"
#include "view/Hub.h"

namespace ombrix::view {

// What a view does at each step of the start, with its own toolkit.
class StartWindows {
public:
    virtual ~StartWindows() = default;
    // Makes the splash window over `model`, brings it to the front and has
    // it, and every control in it, painted before the settings are read.
    virtual void ShowSplash(frmSplash& model) = 0;
    // Makes the console window over `model` (not shown yet), in place of
    // the splash window.
    virtual void MakeConsole(frmConsole& model) = 0;
    // Shows the loaded console window at its stored place and activates it.
    virtual void ShowConsole() = 0;
    // The console window is shown and has the command line's files: the
    // view may go on to what waited for it.
    virtual void ConsoleReady() {}
};

class StartSequence {
public:
    StartSequence(App& app, frmSplash& splash, Hub& hub, GeometryStore& store, StartWindows& windows)
        : app_(app), splash_(splash), hub_(hub), store_(store), windows_(windows) {
        splash_.onDismiss = [this] { OpenConsole(); };
    }
    StartSequence(const StartSequence&) = delete;
    StartSequence& operator=(const StartSequence&) = delete;

    // The splash window, painted at once, then the settings file. The
    // console follows when the splash is dismissed.
    void Start() {
        Main(app_, splash_, [this](frmSplash& model) { windows_.ShowSplash(model); });
        hub_.RefreshAll();
    }

    // The files named on the command line, opened in the console window once
    // it is shown (a refusal's message comes up over it).
    std::vector<std::string> files;
    // Why the names on the command line cannot be used, told once the
    // console is shown in place of opening them (empty: nothing to tell).
    std::string fileRefusal;

    frmConsole* console() const { return console_.get(); }
    // Lets go of the console's model; its window must be gone first.
    void EndConsole() { console_.reset(); }

private:
    void OpenConsole() {
        console_ = std::make_unique<frmConsole>(app_);
        windows_.MakeConsole(*console_);
        console_->Form_Load(store_);
        hub_.RefreshAll();
        windows_.ShowConsole();
        if (!fileRefusal.empty())
            hub_.Route([this] { app_.ui.Message(fileRefusal); });
        else if (!files.empty())
            hub_.Route([this] { console_->OpenCommandLineFiles(files); });
        windows_.ConsoleReady();
    }

    App& app_;
    frmSplash& splash_;
    Hub& hub_;
    GeometryStore& store_;
    StartWindows& windows_;
    std::unique_ptr<frmConsole> console_;
};

// The start-up benchmark's switch, OMBRIX_BENCH_STARTUP: with "1" the
// program notes the moments of its first paints and ends once the console
// window has painted, without the shutdown that saves the settings, so that
// every run starts alike; with "post" (the Linux program offscreen) it also
// types the key that dismisses the splash itself. Anything else: no
// benchmark.
enum class Bench { Off, On, Post };
inline Bench BenchStartup() {
    const char* value = std::getenv("OMBRIX_BENCH_STARTUP");
    if (value == nullptr) return Bench::Off;
    if (std::strcmp(value, "1") == 0) return Bench::On;
    if (std::strcmp(value, "post") == 0) return Bench::Post;
    return Bench::Off;
}

}  // namespace ombrix::view
