// Every place where user text meets a command line or script, driven end to
// end through the real sh with stand-in programs: each name from a table of
// hostile names reaches its program as one argument, unchanged, and never
// runs anything else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "console/EditPanel.h"
#include "console/PlayPanel.h"
#include "console/SpellingPanel.h"
#include "dialogs/HelpDocuments.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;
namespace fs = std::filesystem;

namespace {

const std::string kTools = OMBRIX_TOOLS_DIR;

// A blank, every ASCII punctuation character but the folder separator (each
// between two letters), a leading "-", non-ASCII letters and a long name.
std::vector<std::string> HostileNameTable() {
    std::vector<std::string> names = {"a b", "-ab", "t\xc3\xa9st \xc3\xa5ngstr\xc3\xb6m", std::string(200, 'n')};
    for (char c : std::string("!\"#$%&'()*+,-.:;<=>?@[\\]^_`{|}~")) names.push_back(std::string("a") + c + "b");
    names.push_back("$(touch pwned)");
    names.push_back("`touch pwned`");
    names.push_back("x;touch pwned");
    names.push_back("x' ; touch pwned ; '");
    return names;
}

struct HostileNames : ::testing::Test {
    TempFolder program{"ombrix-hostile"};
    TempFolder work{"ombrix hostile work"};
    TempFolder bin{"ombrix-bin"};
    std::string record = program.str() + "/record.log";
    TempFolder runFolder{"ombrix-runs"};
    PosixPlatform platform{PosixPlatform::Options{program.str(), "none", std::nullopt, runFolder.str()}};
    RecordingUi ui;
    App app{platform, ui};
    std::size_t expectedRuns = 0;
    int tried = 0;

    void SetUp() override {
        ::setenv("OMBRIX_RECORD", record.c_str(), 1);
        // The desktop's opener of text files is a stand-in too.
        fs::create_symlink(kTools + "/standin-viewer", bin / "xdg-open");
        std::string path = bin.str() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        ::setenv("PATH", path.c_str(), 1);
        auto& s = app.settings;
        s.CompilerPath = kTools + "/standin-compiler";
        s.PlayerConsolePath = kTools + "/standin-player";
        s.ExtractorPath = kTools + "/standin-extractor";
        s.WordProcessorPath = kTools + "/standin-viewer";
        s.EditorPath = kTools + "/standin-viewer";
        s.BrowserPath = kTools + "/standin-viewer";
    }

    // A fresh folder named after the hostile name, below the work folder.
    std::string FolderFor(const std::string& name, int i) {
        std::string folder = work.str() + "/" + std::to_string(i) + " " + name.substr(0, 60) + "/";
        fs::create_directories(folder);
        return folder;
    }

    std::vector<StandinRun> Expect(std::size_t more) {
        expectedRuns += more;
        auto runs = WaitForRuns(record, expectedRuns);
        EXPECT_EQ(runs.size(), expectedRuns);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.back().text;
        ui.messages.clear();
        ++tried;
        return runs;
    }

    void TearDown() override {
        for (auto& entry : fs::recursive_directory_iterator(work.str()))
            EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
        EXPECT_FALSE(fs::exists(program / "pwned"));
    }
};

}  // namespace

TEST_F(HostileNames, EditCompilePlayExtractAndHelpPassEveryNameWhole) {
    const auto names = HostileNameTable();
    EditPanel edit{app};
    CompilePanel compile{app};
    PlayPanel play{app};
    SpellingPanel spelling{app};
    int i = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = FolderFor(name, ++i);
        const std::string base = name;
        // How a program gets the base name: one that starts with "-" comes
        // with "./" in front, so that no program takes it for a switch.
        const std::string given = base[0] == '-' ? "./" + base : base;
        const std::string source = folder + base + ".omb";
        std::ofstream(source) << "! source\n";

        // Edit, with the editor and with the desktop's opener.
        edit.txtFnameE.SetText(source);
        edit.optEditWith.UserClick(0);
        edit.btnEdit.Click();
        edit.optEditWith.UserClick(1);
        edit.btnEdit.Click();
        auto runs = Expect(2);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs[runs.size() - 2].args, std::vector<std::string>{source});
        EXPECT_EQ(runs.back().args, std::vector<std::string>{source});

        // Compile, with the name in the source, its folder and an include folder.
        const std::string include = FolderFor("inc " + name, i);
        compile.lstInclude.items = {include};
        compile.txtFname.SetText(source);
        compile.btnCompile.Click();
        runs = Expect(2);
        ASSERT_GE(runs.size(), 2u);
        const auto& compiler = runs[runs.size() - 2];
        EXPECT_EQ(compiler.role, "compiler");
        EXPECT_EQ(compiler.cwd + "/", folder);
        EXPECT_EQ(compiler.args, (std::vector<std::string>{"-Include", include, given, "-List", "-Height", "0"}));
        EXPECT_EQ(runs.back().args, std::vector<std::string>{given + ".lis"});

        // Play a game of that name, replaying a log of that name.
        std::ofstream(folder + base + ".ocd") << "game";
        const std::string log = "log " + name + ".log";
        std::ofstream(folder + log) << "look\nnorth\n";
        play.optPlayer.UserClick(1);
        play.txtFnameP.SetText(folder + base + ".ocd");
        if (!play.chkPlayback.ticked()) play.chkPlayback.UserClick();
        play.txtLogfile.SetText(log);
        play.btnPlay.Click();
        runs = Expect(1);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().args, std::vector<std::string>{given});
        EXPECT_EQ(runs.back().input, "look\nnorth\n");

        // Extract to a chosen output of that name, opened in the word processor.
        spelling.txtFnameS.SetText(source);
        if (!spelling.chkOutputfile.ticked()) spelling.chkOutputfile.UserClick();
        const std::string output = "out " + name + ".txt";
        spelling.txtFnameO.SetText(output);
        spelling.btnExtract.Click();
        runs = Expect(2);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs[runs.size() - 2].args, (std::vector<std::string>{given, "-OF" + output}));
        EXPECT_EQ(runs.back().args, std::vector<std::string>{output});
        EXPECT_TRUE(fs::exists(folder + output));

        // Help: a configured document of that name.
        app.settings.ManualHtmlPath = folder + name + ".html";
        OpenHelpItem(app, HelpItem::Manual);
        runs = Expect(1);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().args, std::vector<std::string>{app.settings.ManualHtmlPath});
    }
    std::cout << "hostile names: " << names.size() << " names, " << tried << " action runs, each name in "
              << "Edit (2), Compile (source, folder, include), Play (game, log), Extract (source, output), Help\n";
}

TEST_F(HostileNames, AFolderThatVanishesBeforeTheRunRunsNothingInTheWrongPlace) {
    const std::string folder = FolderFor("gone", 1);
    std::ofstream(folder + "game.omb") << "x";
    CompilePanel compile{app};
    compile.txtFname.SetText(folder + "game.omb");
    compile.BuildCompileScript();
    const std::string script = compile.txtCmdline.text();
    fs::remove_all(folder);

    // Pressed now, the action reports the vanished source.
    compile.btnCompile.Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("not found"), std::string::npos);
    EXPECT_FALSE(fs::exists(program / "~ombrilcon.sh"));

    // Gone after the checks, while the script starts: the script stops at
    // its cd line instead of running the compiler somewhere else.
    const std::string started = program.str() + "/started";
    const std::string marker = ": > " + platform.Dialect().QuotePath(started) + "\n";
    ASSERT_TRUE(RunCommandScript(platform, marker + script, {}, WindowStyle::NormalFocus));
    for (int i = 0; i < 500 && !fs::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(started));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(ReadRecord(record).empty());
}

TEST_F(HostileNames, NamesLongerThanTheSystemAllowsAreReportedNotRun) {
    std::string longName = work.str();
    for (int i = 0; i < 30; ++i) longName += "/" + std::string(200, 'd');
    longName += "/game.omb";
    CompilePanel compile{app};
    compile.txtFname.SetText(longName);
    compile.btnCompile.Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Ombril source code file \"" + longName.substr(0, longName.size() - 4) + ".omb(ril)\" not found");
    EXPECT_FALSE(fs::exists(program / "~ombrilcon.sh"));
}
