// The three actions through the real sh, started by stand-in terminals:
// each run executes the script it was started for however quickly the next
// follows, changes to exactly the folder that was looked at, ends by saying
// how its programs finished, and never writes through a name planted where
// its script file goes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "console/PlayPanel.h"
#include "console/SpellingPanel.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using namespace ombrix::test;
namespace fs = std::filesystem;

namespace {

const std::string kTools = OMBRIX_TOOLS_DIR;

void MakeProgram(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), 0755);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A program folder, a folder of games and stand-in tools; the terminal is a
// stand-in script of the test's own.
struct ScriptRuns : ::testing::Test {
    TempFolder program{"ombrix-prog"};
    TempFolder games{"ombrix-games"};
    TempFolder bin{"ombrix-bin"};
    TempFolder runFolder{"ombrix-runs"};
    std::string record = program.str() + "/record.log";
    std::string terminalLog = program.str() + "/terminal.log";
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::unique_ptr<PosixPlatform> platform;
    RecordingUi ui;
    std::unique_ptr<App> app;

    // `terminal` is the stand-in terminal's body; it is given "-e sh FILE".
    void Start(const std::string& terminal) {
        ::setenv("OMBRIX_RECORD", record.c_str(), 1);
        MakeProgram(bin / "slowterm", terminal);
        MakeProgram(bin / "xdg-open", "exec " + kTools + "/standin-viewer \"$@\"\n");
        ::setenv("PATH", (bin.str() + ":" + oldPath).c_str(), 1);
        platform = std::make_unique<PosixPlatform>(
            PosixPlatform::Options{program.str(), (bin / "slowterm").string(), std::nullopt, runFolder.str()});
        app = std::make_unique<App>(*platform, ui);
        app->settings.CompilerPath = kTools + "/standin-compiler";
        app->settings.PlayerConsolePath = kTools + "/standin-player";
        app->settings.ExtractorPath = kTools + "/standin-extractor";
        app->settings.WordProcessorPath = kTools + "/standin-viewer";
    }
    // A terminal that writes what the script shows, with no keyboard.
    void StartRecordingTerminal() {
        Start("shift\nexec \"$@\" >>'" + terminalLog + "' 2>&1 </dev/null\n");
    }
    // What was reported, less the question about a game newer than its
    // source (the stand-in compiler writes the game; Yes is the answer).
    std::string Reports() const {
        std::string out;
        for (const auto& m : ui.messages)
            if (m.title != "Game newer than Source") out += m.text + "\n";
        return out;
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
};

}  // namespace

TEST_F(ScriptRuns, CompileThenPlayInQuickSuccessionEachRunsItsOwnScript) {
    // The terminal takes a tenth of a second before its shell opens the
    // script, as a real one does; the next action comes 20 ms later.
    Start("sleep 0.1\nshift\nexec \"$@\" </dev/null >/dev/null 2>&1\n");
    CompilePanel compile{*app};
    PlayPanel play{*app};
    play.optPlayer.UserClick(1);
    const int pairs = 100;
    for (int i = 0; i < pairs; ++i) {
        const std::string name = "g" + std::to_string(i);
        games.Write(name + ".omb", "! source\n");
        games.Write(name + ".ocd", "game");
    }
    for (int i = 0; i < pairs; ++i) {
        const std::string name = "g" + std::to_string(i);
        compile.txtFname.SetText(games.str() + "/" + name + ".omb");
        compile.btnCompile.Click();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        play.txtFnameP.SetText(games.str() + "/" + name + ".ocd");
        play.btnPlay.Click();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Reports(), "");
    // Every compile ran the compiler (and its listing viewer) on its own
    // game, every play the player on its own, each exactly once.
    auto runs = WaitForRuns(record, 3 * pairs);
    std::map<std::string, int> seen;
    for (const auto& run : runs) seen[run.role + " " + (run.args.empty() ? "" : run.args[0])]++;
    int wrong = 0;
    for (int i = 0; i < pairs; ++i) {
        const std::string name = "g" + std::to_string(i);
        for (const std::string& what : {"compiler " + name, "player " + name, "viewer " + name + ".lis"}) {
            if (seen[what] != 1) ++wrong;
            EXPECT_EQ(seen[what], 1) << what;
        }
    }
    EXPECT_EQ(runs.size(), static_cast<std::size_t>(3 * pairs));
    // Each run's own file is gone once its shell had it.
    EXPECT_TRUE(WaitFor([&] { return fs::is_empty(runFolder.str()); })) << "run files left";
    std::cout << "quick succession: " << pairs << " Compile-then-Play pairs 20 ms apart, " << runs.size()
              << " program runs, " << wrong << " wrong\n";
}

TEST_F(ScriptRuns, TheEndOfEachRunSaysHowItsProgramsFinished) {
    StartRecordingTerminal();
    games.Write("mygame.omb", "! source\n");
    games.Write("mygame.ocd", "game");
    // Each compile's status comes at once; a listing is opened only when it
    // is there; the viewer's own output is not shown, only what its status
    // means.
    MakeProgram(bin / "failing-compiler", "echo 'mygame.omb(3): error' >&2; exit 1\n");
    MakeProgram(bin / "listing-compiler", "echo listing >\"$1.lis\"\n");
    CompilePanel compile{*app};
    compile.txtFname.SetText(games.str() + "/mygame.omb");
    const struct {
        const char* compiler;
        const char* viewer;  // the xdg-open stand-in's body
        std::string said;
        bool viewerStarted;
    } compiles[] = {
        {"failing-compiler", "touch viewer-started\n",
         "mygame.omb(3): error\n\nThe compiler finished with exit status 1.\nThe compiler made no listing mygame.lis.\n",
         false},
        {"listing-compiler", "touch viewer-started; echo 'xdg-open: no method available' >&2; exit 3\n",
         "\nThe compiler finished with exit status 0.\nThe desktop has no program that opens mygame.lis. Please set your "
         "text editor in Settings > Other Programs and select \"Use my text Editor\".\n",
         true},
        {"listing-compiler", "touch viewer-started; exit 4\n",
         "\nThe compiler finished with exit status 0.\nThe viewer finished with exit status 4.\n", true},
        {"listing-compiler", "touch viewer-started\n", "\nThe compiler finished with exit status 0.\n", true},
    };
    for (const auto& c : compiles) {
        SCOPED_TRACE(std::string(c.compiler) + " / " + c.viewer);
        fs::remove(terminalLog);
        fs::remove(games / "mygame.lis");
        fs::remove(games / "viewer-started");
        MakeProgram(bin / "xdg-open", c.viewer);
        app->settings.CompilerPath = (bin / c.compiler).string();
        compile.btnCompile.Click();
        ASSERT_EQ(Reports(), "");
        ui.messages.clear();
        ASSERT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
        EXPECT_EQ(ReadAll(terminalLog), c.said + "Press Enter to close this window.");
        EXPECT_EQ(fs::exists(games / "viewer-started"), c.viewerStarted);
    }

    // A viewer that stays until its program is closed: the window says the
    // status and asks for Enter while it is open, and the run ends without
    // ending it.
    fs::remove(terminalLog);
    MakeProgram(bin / "xdg-open", "touch viewer-started; sleep 4; touch viewer-closed\n");
    compile.btnCompile.Click();
    ASSERT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
    EXPECT_EQ(ReadAll(terminalLog), "\nThe compiler finished with exit status 0.\nPress Enter to close this window.");
    EXPECT_TRUE(fs::exists(games / "viewer-started"));
    EXPECT_FALSE(fs::exists(games / "viewer-closed"));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(games / "viewer-closed"); })) << "the viewer was ended with the window";

    // One that fails after the window asked for Enter: its line comes on a
    // line of its own.
    fs::remove(terminalLog);
    MakeProgram(bin / "xdg-open", "sleep 3; exit 4\n");
    compile.btnCompile.Click();
    EXPECT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("status 4.") != std::string::npos; }));
    EXPECT_EQ(ReadAll(terminalLog), "\nThe compiler finished with exit status 0.\nPress Enter to close this window.\n"
                                    "The viewer finished with exit status 4.\n");
    MakeProgram(bin / "xdg-open", "exec " + kTools + "/standin-viewer \"$@\"\n");

    // A player that ends well: its status alone, then the wait.
    fs::remove(terminalLog);
    PlayPanel play{*app};
    play.optPlayer.UserClick(1);
    play.txtFnameP.SetText(games.str() + "/mygame.ocd");
    play.btnPlay.Click();
    ASSERT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
    EXPECT_EQ(ReadAll(terminalLog), "\nThe player finished with exit status 0.\nPress Enter to close this window.");

    // An extractor whose word processor opens the output: its status alone.
    fs::remove(terminalLog);
    SpellingPanel spelling{*app};
    spelling.txtFnameS.SetText(games.str() + "/mygame.omb");
    spelling.btnExtract.Click();
    ASSERT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
    EXPECT_EQ(ReadAll(terminalLog), "\nThe extractor finished with exit status 0.\nPress Enter to close this window.");
}

TEST_F(ScriptRuns, ATerminalThatFailsIsNamedAndXtermRunsTheScriptInstead) {
    // xterm, the terminal to fall back on: a stand-in that runs what follows
    // its -e, writing what the script shows.
    MakeProgram(bin / "xterm", "while [ \"$1\" != -e ]; do shift; done; shift\nexec \"$@\" >>'" + terminalLog +
                                   "' 2>&1 </dev/null\n");
    const std::string instead = " The script runs in xterm instead.";
    const struct {
        const char* what;
        const char* terminal;  // the chosen terminal's body
        std::string said;
    } cases[] = {
        {"exits at once", "echo \"No suitable files for '9x18' found!\" >&2; exit 1\n",
         "The terminal slowterm ended with exit status 1 before it ran the script: No suitable files for '9x18' "
         "found!" + instead},
        {"crashes", "echo 'about to fail' >&2; kill -SEGV $$\n",
         "The terminal slowterm was ended by signal 11 (Segmentation fault) before it ran the script: about to fail." +
             instead},
        {"hangs", "sleep 8\n", "The terminal slowterm did not run the script within 5 seconds." + instead},
        {"never runs its command", "exit 0\n", "The terminal slowterm ended without running the script." + instead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.terminal);
        fs::remove(record);
        fs::remove(terminalLog);
        games.Write("mygame.omb", "! source\n");
        CompilePanel compile{*app};
        compile.txtFname.SetText(games.str() + "/mygame.omb");
        ui.messages.clear();
        compile.btnCompile.Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.said);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        // xterm ran the script: the compiler once, and the window's lines.
        auto runs = WaitForRuns(record, 1);
        ASSERT_GE(runs.size(), 1u);
        EXPECT_EQ(runs[0].role, "compiler");
        EXPECT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
        EXPECT_EQ(WaitForRuns(record, 3, std::chrono::seconds(1)).size(), 2u) << "compiler and viewer, each once";
        EXPECT_TRUE(WaitFor([&] { return fs::is_empty(runFolder.str()); })) << "run files left";
    }
}

TEST_F(ScriptRuns, ScriptsChangeToExactlyTheFolderThatWasLookedAt) {
    StartRecordingTerminal();
    // Relative folders named like options of cd, with CDPATH pointing at a
    // folder that holds the same names.
    TempFolder elsewhere{"ombrix-elsewhere"};
    const fs::path previous = fs::current_path();
    fs::current_path(games.str());
    ::setenv("CDPATH", elsewhere.str().c_str(), 1);
    CompilePanel compile{*app};
    std::size_t expected = 0;
    for (const std::string folder : {"-P", "-x", "plain", "-"}) {
        SCOPED_TRACE(folder);
        games.Write(folder + "/game.omb", "! source\n");
        elsewhere.Write(folder + "/game.omb", "! decoy\n");
        compile.txtFname.SetText(folder + "/game.omb");
        compile.btnCompile.Click();
        EXPECT_EQ(Reports(), "");
        ui.messages.clear();
        expected += 2;
        auto runs = WaitForRuns(record, expected);
        ASSERT_EQ(runs.size(), expected) << ReadAll(terminalLog);
        EXPECT_EQ(runs[expected - 2].role, "compiler");
        EXPECT_EQ(fs::path(runs[expected - 2].cwd), fs::canonical(games / folder));
    }
    ::unsetenv("CDPATH");
    fs::current_path(previous);

    // A folder gone between the checks and the run: said in the window, and
    // nothing runs elsewhere.
    fs::remove(terminalLog);
    games.Write("gone/game.omb", "! source\n");
    compile.txtFname.SetText(games.str() + "/gone/game.omb");
    compile.BuildCompileScript();
    const std::string script = compile.txtCmdline.text();
    fs::remove_all(games / "gone");
    ASSERT_TRUE(RunCommandScript(*platform, script, {}, WindowStyle::NormalFocus));
    ASSERT_TRUE(WaitFor([&] { return ReadAll(terminalLog).find("Press Enter") != std::string::npos; }));
    EXPECT_NE(ReadAll(terminalLog).find("Cannot change to the folder " + games.str() + "/gone/."), std::string::npos)
        << ReadAll(terminalLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadRecord(record).size(), expected);
}

TEST_F(ScriptRuns, ANamePlantedWhereTheScriptFileGoesChangesNothingOutside) {
    StartRecordingTerminal();
    games.Write("mygame.omb", "! source\n");
    const fs::path script = program / "~ombrilcon.sh";
    const fs::path victim = games / "victim.txt";
    std::ofstream(victim) << "keep";
    CompilePanel compile{*app};
    compile.txtFname.SetText(games.str() + "/mygame.omb");

    // A link to a file elsewhere: the link is replaced, its target kept.
    fs::create_symlink(victim, script);
    compile.btnCompile.Click();
    EXPECT_EQ(Reports(), "");
    EXPECT_EQ(ReadAll(victim), "keep");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(script)));
    EXPECT_EQ(WaitForRuns(record, 2).size(), 2u);

    // A FIFO: nothing waits on it, and a regular file takes its place.
    fs::remove(script);
    ASSERT_EQ(::mkfifo(script.c_str(), 0644), 0);
    const auto before = std::chrono::steady_clock::now();
    compile.btnCompile.Click();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(Reports(), "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(script)));
    EXPECT_EQ(ReadAll(script), compile.txtCmdline.text() + "\n\nprintf '%s' 'Press Enter to continue . . . '; "
                                                          "read ombrix_key\n\n\nexit\n\n");
    EXPECT_EQ(WaitForRuns(record, 4).size(), 4u);
}
