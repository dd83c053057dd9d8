#pragma once
// Every action of the four panels and the Help menu, run end to end through
// the real panels, the real Win32 platform and the real command interpreter,
// with stand-in programs that record their arguments and working folder:
// a name reaches its program as one argument, unchanged (or as its short
// form where the 8-character rule asks for it), in the folder it belongs to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Recording.h"
#include "RecordingUi.h"
#include "WinTestSupport.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "console/EditPanel.h"
#include "console/PlayPanel.h"
#include "console/SpellingPanel.h"
#include "dialogs/HelpDocuments.h"
#include "platform/win32/Win32Platform.h"
#include "scripts/CommandScript.h"

namespace ombrix::test {

class EveryAction : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnvironment("OMBRIX_RECORD", record);
        // Notepad's stand-in and a trap: a name split at its punctuation
        // would make the interpreter run "b" as a command of its own.
        CopyFileTo(tools + "\\notepad\\notepad.exe", bin / "notepad.exe");
        CopyFileTo(tools + "\\standin-viewer.exe", bin / "b.exe");
        // The interpreter looks programs up on the search path; a program
        // started directly is looked for in the current folder before the
        // system's folders.
        previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        SetEnvironment("PATH", bin.path() + ";" + previousPath);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(bin.path());

        auto& s = app.settings;
        s.CompilerPath = tools + "\\standin-compiler.exe";
        s.PlayerConsolePath = tools + "\\standin-player.exe";
        s.ExtractorPath = tools + "\\standin-extractor.exe";
        s.EditorPath = tools + "\\standin-viewer.exe";
        s.WordProcessorPath = tools + "\\standin-viewer.exe";
        s.BrowserPath = tools + "\\standin-viewer.exe";

        play.optPlayer.UserClick(1);  // the console player, which can replay a log
        if (!play.chkPlayback.ticked()) play.chkPlayback.UserClick();
        if (!spelling.chkOutputfile.ticked()) spelling.chkOutputfile.UserClick();
        ASSERT_TRUE(spelling.chkAutoOpen.ticked());
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder);
        SetEnvironment("PATH", previousPath);
        WaitForTheInterpreter();
    }

    static std::string WithoutTrailingSeparator(std::string path) {
        if (!path.empty() && path.back() == '\\') path.pop_back();
        return path;
    }
    static bool HasShortShape(const std::string& base) {
        return !base.empty() && base.size() <= 8 && base.find_first_of(" .") == std::string::npos;
    }

    // The interpreter keeps the batch file open while it runs it; the next
    // action may replace it only once it is free.
    void WaitForTheInterpreter() {
        const std::string batch = ScriptFilePath(platform);
        ASSERT_TRUE(WaitUntil([&] { return NotInUse(batch); }, kRunTimeout)) << batch;
    }

    // Waits for `more` further runs, and checks that there are no others
    // and that the action had nothing to say.
    std::vector<StandinRun> Expect(std::size_t more, const std::string& action) {
        expectedRuns += more;
        std::vector<StandinRun> runs = WaitForRuns(record, expectedRuns);
        EXPECT_EQ(runs.size(), expectedRuns) << action;
        EXPECT_TRUE(ui.messages.empty()) << action << ": " << ui.messages.back().text;
        ui.messages.clear();
        ++tried[action];
        if (runs.size() < expectedRuns) {
            ADD_FAILURE() << action << ": the runs did not come";
            expectedRuns = runs.size();
        }
        return std::vector<StandinRun>(runs.end() - static_cast<std::ptrdiff_t>(more), runs.end());
    }

    // The name a script gives for `file` (base name `base`): the base name
    // itself when it has at most 8 characters (of the system's code page),
    // else its 8.3 form, which must lead to that file; a name starting with
    // "-" comes with ".\" in front, so that no program takes it for a switch.
    void ExpectNameOf(const std::string& got, const std::string& base, const std::string& folder,
                      const std::string& extension, const std::string& file) {
        if (!IsLongBaseName(base, platform.Dialect())) {
            EXPECT_EQ(got, base[0] == '-' ? ".\\" + base : base);
        } else {
            EXPECT_TRUE(HasShortShape(got)) << got;
        }
        EXPECT_TRUE(SameFile(folder + got + extension, file)) << got << " for " << file;
    }

    // The refusal of a name the interpreter cannot take whole.
    void ExpectRefused(const std::string& action, const std::string& text) {
        ASSERT_EQ(ui.messages.size(), 1u) << action;
        EXPECT_EQ(ui.messages[0].text, UnsafeNameMessage(text)) << action;
        ui.messages.clear();
        EXPECT_FALSE(Exists(ScriptFilePath(platform))) << action << " wrote the batch file";
        ++refused[action];
    }

    // Makes `folder` (ending in a backslash) with the source `name`.omb, the
    // game `name`.ocd and a log in it and an include folder `name` inside
    // it, and runs every action on them: Edit with the editor and with
    // Notepad, Compile with the listing in each, Play replaying the log,
    // Extract to an output opened in the word processor, and a help
    // document of that name.
    void RunEveryAction(const std::string& folder, const std::string& name) {
        SCOPED_TRACE(folder + name);
        if (!platform.IsFolderPresent(folder)) MakeFolder(folder);
        const std::string source = folder + name + ".omb";
        MakeFile(source, "! source\r\n");

        // Edit, with the editor set in the settings and with Notepad; both
        // are started directly, in Ombrix's own current folder.
        edit.txtFnameE.SetText(source);
        edit.optEditWith.UserClick(0);
        edit.btnEdit.Click();
        auto runs = Expect(1, "Edit");
        edit.optEditWith.UserClick(1);
        edit.btnEdit.Click();
        auto more = Expect(1, "Edit");
        runs.insert(runs.end(), more.begin(), more.end());
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].role, "viewer");
        EXPECT_EQ(runs[0].args, std::vector<std::string>{source});
        EXPECT_EQ(runs[1].role, "notepad");
        EXPECT_EQ(runs[1].args, std::vector<std::string>{source});
        for (const auto& run : runs) EXPECT_EQ(Lower(run.cwd), Lower(bin.path()));

        // Compile: the name in the source, its folder and an include folder;
        // the listing in the editor, then in Notepad.
        const std::string include = folder + name;
        MakeFolder(include);
        compile.lstInclude.items = {include};
        compile.txtFname.SetText(source);
        for (int editor : {1, 3}) {
            SCOPED_TRACE(editor == 1 ? "listing in the editor" : "listing in Notepad");
            WaitForTheInterpreter();
            if (Exists(folder + name + ".ocd")) {
                ASSERT_TRUE(platform.RemoveFile(folder + name + ".ocd").ok());
            }
            compile.optEditor.UserClick(editor);
            compile.btnCompile.Click();
            runs = Expect(2, "Compile");
            ASSERT_EQ(runs.size(), 2u);
            const StandinRun& compiler = runs[0];
            EXPECT_EQ(compiler.role, "compiler");
            EXPECT_EQ(Lower(compiler.cwd), Lower(WithoutTrailingSeparator(folder)));
            ASSERT_EQ(compiler.args.size(), 6u);
            EXPECT_EQ(compiler.args[0], "-Include");
            EXPECT_TRUE(SameFile(compiler.args[1], include)) << compiler.args[1];
            ExpectNameOf(compiler.args[2], name, folder, ".omb", source);
            EXPECT_EQ(std::vector<std::string>(compiler.args.begin() + 3, compiler.args.end()),
                      (std::vector<std::string>{"-List", "-Height", "0"}));
            EXPECT_EQ(runs[1].role, editor == 1 ? "viewer" : "notepad");
            EXPECT_EQ(runs[1].args, std::vector<std::string>{compiler.args[2] + ".lis"});
            EXPECT_EQ(Lower(runs[1].cwd), Lower(compiler.cwd));
        }

        // Play the game of that name, replaying a log of that name.
        WaitForTheInterpreter();
        const std::string game = folder + name + ".ocd";
        MakeFile(game, "game");
        const std::string log = name + ".log";
        // (The stand-in reads its input in text mode, where CR LF becomes LF.)
        MakeFile(folder + log, "look\nnorth\n");
        play.txtFnameP.SetText(game);
        play.txtLogfile.SetText(log);
        play.btnPlay.Click();
        runs = Expect(1, "Play");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].role, "player");
        EXPECT_EQ(Lower(runs[0].cwd), Lower(WithoutTrailingSeparator(folder)));
        ASSERT_EQ(runs[0].args.size(), 1u);
        ExpectNameOf(runs[0].args[0], name, folder, ".ocd", game);
        EXPECT_EQ(runs[0].input, "look\nnorth\n");

        // Extract to an output of a chosen name, opened in the word processor.
        WaitForTheInterpreter();
        const std::string output = name + "o.txt";
        spelling.txtFnameS.SetText(source);
        spelling.txtFnameO.SetText(output);
        spelling.btnExtract.Click();
        runs = Expect(2, "Extract");
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].role, "extractor");
        EXPECT_EQ(Lower(runs[0].cwd), Lower(WithoutTrailingSeparator(folder)));
        ASSERT_EQ(runs[0].args.size(), 2u);
        ExpectNameOf(runs[0].args[0], name, folder, ".omb", source);
        EXPECT_EQ(runs[0].args[1], "-OF" + output);
        EXPECT_EQ(runs[1].role, "viewer");
        EXPECT_EQ(runs[1].args, std::vector<std::string>{output[0] == '-' ? ".\\" + output : output});
        EXPECT_EQ(Lower(runs[1].cwd), Lower(runs[0].cwd));
        EXPECT_TRUE(WaitUntil([&] { return Exists(folder + output); }, kRunTimeout)) << output;

        // Help: a configured document of that name, started directly.
        app.settings.ManualHtmlPath = folder + name + ".html";
        OpenHelpItem(app, HelpItem::Manual);
        runs = Expect(1, "Help");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].role, "viewer");
        EXPECT_EQ(runs[0].args, std::vector<std::string>{app.settings.ManualHtmlPath});
    }

    std::string tools = TestProgramFolder() + "\\tools";
    TestFolder program{"hp"};
    TestFolder work{"hw"};
    TestFolder bin{"hb"};
    std::string record = program / "record.txt";
    Win32Platform platform{Win32Platform::Options{program.path()}};
    RecordingUi ui;
    App app{platform, ui};
    EditPanel edit{app};
    CompilePanel compile{app};
    PlayPanel play{app};
    SpellingPanel spelling{app};
    std::string previousPath;
    std::filesystem::path previousFolder;
    std::size_t expectedRuns = 0;
    std::map<std::string, int> tried, refused;
};

}  // namespace ombrix::test
