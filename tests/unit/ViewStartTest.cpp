// The start sequence both programs run: the splash painted before the
// settings are read, and once it is dismissed the console window made,
// loaded, shown and then given the command line's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "view/Start.h"

namespace ombrix::view {
namespace {

using test::FakePlatform;
using test::MemoryStore;
using test::RecordingUi;

// Notes each step with what the models held at that moment.
struct StepRecorder : StartWindows {
    explicit StepRecorder(App& a) : app(a) {}
    // An empty EditFile counts as "unread", so this tells the two states apart only because the
    // settings file in Started names an edit file.
    void ShowSplash(frmSplash& model) override {
        steps.push_back("splash '" + model.Label1.caption + "' settings " + (app.settings.EditFile.empty() ? "unread" : "read"));
    }
    // Before Form_Load the console has its default place (left 1000).
    void MakeConsole(frmConsole& model) override {
        // Kept because ShowConsole and ConsoleReady are given no model; both dereference it, so
        // MakeConsole has to come before them.
        console = &model;
        steps.push_back("make left " + std::to_string(model.geometry.left));
    }
    void ShowConsole() override {
        steps.push_back("show left " + std::to_string(console->geometry.left) + " file '" +
                        console->edit.txtFnameE.text() + "'");
    }
    void ConsoleReady() override { steps.push_back("ready file '" + console->edit.txtFnameE.text() + "'"); }
    App& app;
    frmConsole* console = nullptr;
    std::vector<std::string> steps;
};

// A settings file, a stored window place and a game file for one run of the sequence. The member
// order matters: app is built from platform and ui, and start takes the members above it, so it
// stays last.
struct Started {
    Started() {
        Settings s;
        ApplyDefaultSettings(s, true);
        s.EditFile = "C:\\old\\edit.omb";
        platform.AddFile("C:\\Apps\\Ombrix\\ombrix.ini", SettingsFileText(s));
        // Lies in the current folder set below, so the bare "castle.omb" of a command line can
        // come out as the full path.
        platform.AddFile("C:\\games\\castle.omb");
        platform.currentFolder = "C:\\games";
        // Differs from the default of 1000, so a step's "left" shows whether the stored place had
        // been loaded by then.
        store.values["Settings/MainLeft"] = "2000";
    }
    FakePlatform platform;
    RecordingUi ui;
    App app{platform, ui};
    MemoryStore store;
    frmSplash splash;
    Hub hub;
    StepRecorder windows{app};
    StartSequence start{app, splash, hub, store, windows};
};

TEST(ViewStart, TheSplashIsPaintedBeforeTheSettingsAreReadAndTheConsoleWaitsForItsDismissal) {
    Started s;
    s.start.Start();
    EXPECT_EQ(s.windows.steps, (std::vector<std::string>{"splash 'For Windows' settings unread"}));
    // The splash step saw no settings, yet they are there once Start returns: they are read after
    // the painting, without waiting for the dismissal.
    EXPECT_EQ(s.app.settings.EditFile, "C:\\old\\edit.omb");
    EXPECT_EQ(s.start.console(), nullptr);
}

TEST(ViewStart, TheConsoleIsMadeThenLoadedThenShownAndOnlyThenGivenTheCommandLinesFiles) {
    Started s;
    s.start.files = {"castle.omb"};
    s.start.Start();
    s.splash.Command1_Click();
    ASSERT_NE(s.start.console(), nullptr);
    // Between "make" and "show" left goes from 1000 to 2000 and the settings' edit file is filled
    // in; the command line's file replaces it only at "ready".
    EXPECT_EQ(s.windows.steps, (std::vector<std::string>{"splash 'For Windows' settings unread", "make left 1000",
                                                         "show left 2000 file 'C:\\old\\edit.omb'",
                                                         "ready file 'C:\\games\\castle.omb'"}));
    EXPECT_EQ(s.start.console()->edit.txtFnameE.text(), "C:\\games\\castle.omb");
    s.start.EndConsole();
    EXPECT_EQ(s.start.console(), nullptr);
}

TEST(ViewWindows, TheOtherWindowsComeNewestFirstEachOnceAndAForgottenOneNoMore) {
    frmSplash splash;
    Form a("a"), b("b"), c("c"), panel("panel");
    WindowMap<int> windows;
    windows.SetWindow(&a, 1);  // the main window
    windows.SetWindow(&panel, 1);
    windows.SetWindow(&b, 2);
    windows.SetWindow(&c, 3);
    windows.SetWindow(&splash, 4);
    windows.SetWindow(&splash, 0);  // closed
    // Window 1 is left out although two forms share it, and 4 is gone since splash was set to 0;
    // of 2 and 3 the later comes first.
    EXPECT_EQ(windows.OthersNewestFirst(1), (std::vector<int>{3, 2}));
    EXPECT_EQ(windows.WindowOf(&panel), 1);
    EXPECT_EQ(windows.WindowOf(&splash), 0);
}

#ifndef _WIN32
TEST(ViewStart, TheBenchmarkSwitchTakesOneOrPostAndNothingElse) {
    struct Case {
        const char* value;
        Bench want;
    } cases[] = {{nullptr, Bench::Off}, {"1", Bench::On}, {"post", Bench::Post}, {"0", Bench::Off},
                 {"", Bench::Off},      {"yes", Bench::Off}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // A null value stands for an unset variable, a case apart from the empty string; both must
        // give Off.
        if (c.value)
            ::setenv("OMBRIX_BENCH_STARTUP", c.value, 1);
        else
            ::unsetenv("OMBRIX_BENCH_STARTUP");
        // The variable changes on each pass within one process, so a BenchStartup that remembered
        // its first answer would fail here.
        EXPECT_EQ(BenchStartup(), c.want);
    }
    ::unsetenv("OMBRIX_BENCH_STARTUP");
}
#endif

}  // namespace
}  // namespace ombrix::view
