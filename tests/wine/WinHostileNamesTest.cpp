// Every place where user text meets a command line or a batch file, driven
// end to end through the real panels, the real Win32 platform and the real
// command interpreter, with stand-in programs: each name from a table of
// hostile names reaches its program as one argument, unchanged, in the
// folder it belongs to, and nothing else runs. A name that cannot be passed
// safely is refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>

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

using namespace ombrix;
using namespace ombrix::test;

namespace {

std::string WithoutTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool HasShortShape(const std::string& base) {
    return !base.empty() && base.size() <= 8 && base.find_first_of(" .") == std::string::npos;
}

// "café"-style letters are written in Windows-1252, which the interpreter's
// OEM code pages 437 and 850 also hold.
bool WesternCodePages() {
    const CodePageIds pages = CodePages();
    return pages.ansi == 1252 && (pages.oem == 437 || pages.oem == 850);
}

class HostileNames : public ::testing::Test {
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
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder);
        SetEnvironment("PATH", previousPath);
        WaitForTheInterpreter();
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
    // itself when short, else its 8.3 form, which must lead to that file; a
    // name starting with "-" comes with ".\" in front, so that no program
    // takes it for a switch.
    void ExpectNameOf(const std::string& got, const std::string& base, const std::string& folder,
                      const std::string& extension, const std::string& file) {
        if (base.size() <= 8) {
            EXPECT_EQ(got, base[0] == '-' ? ".\\" + base : base);
            EXPECT_TRUE(SameFile(folder + got + extension, file)) << got << " for " << file;
        } else {
            EXPECT_TRUE(HasShortShape(got)) << got;
            EXPECT_TRUE(SameFile(folder + got + extension, file)) << got << " for " << file;
        }
    }

    // The refusal of a name the interpreter cannot take whole.
    void ExpectRefused(const std::string& action, const std::string& text) {
        ASSERT_EQ(ui.messages.size(), 1u) << action;
        EXPECT_EQ(ui.messages[0].text, UnsafeNameMessage(text)) << action;
        ui.messages.clear();
        EXPECT_FALSE(Exists(ScriptFilePath(platform))) << action << " wrote the batch file";
        ++refused[action];
    }

    std::string tools = TestProgramFolder() + "\\tools";
    TestFolder program{"hp"};
    TestFolder work{"hw"};
    TestFolder bin{"hb"};
    std::string record = program / "record.txt";
    Win32Platform platform{Win32Platform::Options{program.path()}};
    RecordingUi ui;
    App app{platform, ui};
    std::string previousPath;
    std::filesystem::path previousFolder;
    std::size_t expectedRuns = 0;
    std::map<std::string, int> tried, refused;
};

}  // namespace

TEST_F(HostileNames, EveryActionPassesEveryNameWholeOrRefusesIt) {
    EditPanel edit{app};
    CompilePanel compile{app};
    PlayPanel play{app};
    SpellingPanel spelling{app};
    play.optPlayer.UserClick(1);  // the console player, which can replay a log
    if (!play.chkPlayback.ticked()) play.chkPlayback.UserClick();
    if (!spelling.chkOutputfile.ticked()) spelling.chkOutputfile.UserClick();
    ASSERT_TRUE(spelling.chkAutoOpen.ticked());

    // A double quote cannot be in a Windows file name, but it can be typed:
    // it would end the quoting that keeps a name whole, so every action
    // refuses it before writing or starting anything.
    {
        const std::string folder = work / "q\\";
        MakeFolder(folder);
        MakeFile(folder + "game.omb", "! source\r\n");
        const std::string quoted = "a\"b";

        edit.txtFnameE.SetText(folder + quoted + ".omb");
        edit.optEditWith.UserClick(0);
        edit.btnEdit.Click();
        ExpectRefused("Edit", folder + quoted + ".omb");
        edit.optEditWith.UserClick(1);
        edit.btnEdit.Click();
        ExpectRefused("Edit", folder + quoted + ".omb");

        // The source itself cannot be there; an include folder is named
        // without a look at the disk.
        compile.txtFname.SetText(folder + quoted + ".omb");
        compile.btnCompile.Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Ombril source code file \"" + folder + quoted + ".omb(ril)\" not found");
        ui.messages.clear();
        compile.lstInclude.items = {work / quoted};
        compile.txtFname.SetText(folder + "game.omb");
        compile.btnCompile.Click();
        ExpectRefused("Compile", work / quoted);
        compile.lstInclude.items.clear();

        MakeFile(folder + "game.ocd", "game");
        play.txtFnameP.SetText(folder + "game.ocd");
        play.txtLogfile.SetText(quoted + ".log");
        play.btnPlay.Click();
        ExpectRefused("Play", quoted + ".log");

        spelling.txtFnameS.SetText(folder + "game.omb");
        spelling.txtFnameO.SetText(quoted + ".txt");
        spelling.btnExtract.Click();
        ExpectRefused("Extract", quoted + ".txt");

        app.settings.ManualHtmlPath = folder + quoted + ".html";
        OpenHelpItem(app, HelpItem::Manual);
        ExpectRefused("Help", folder + quoted + ".html");
    }

    // A blank, every ASCII punctuation character a file name can hold (each
    // between two letters), a leading "-", letters beyond ASCII, and long
    // names that keep every path below within the system's limit: one in a
    // folder of that name too, one of 200 characters in a plain folder.
    // Each name names its folder, the files in it and an include folder.
    std::vector<std::string> names = {"a b", "-ab"};
    for (char c : std::string("!#$%&'()+,-.;=@[]^_`{}~")) names.push_back(std::string("a") + c + "b");
    const bool western = WesternCodePages();
    if (western) names.push_back("t\xe9st \xe5ngstr\xf6m");
    constexpr std::size_t kLongestFolderPath = 247;  // MAX_PATH less room for an 8.3 name
    const std::size_t longFolderName = (kLongestFolderPath - (work / "").size()) / 2 - 10;
    names.push_back(std::string(longFolderName, 'm'));
    const std::size_t longestName = std::min<std::size_t>(200, kLongestFolderPath - (work / "L\\").size());
    names.push_back(std::string(longestName, 'n'));

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = work / ((name.size() <= longFolderName ? name : "L") + "\\");
        MakeFolder(folder);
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

    // Nothing ran but what was expected: the trap named "b" never ran.
    EXPECT_EQ(ReadRecord(record).size(), expectedRuns);

    std::cout << "hostile names on Windows: " << names.size() << " names (long names of " << longFolderName
              << " characters, in a folder of that name, and " << longestName << ")"
              << (western ? "" : "; letters beyond ASCII skipped: not the Western European code pages") << "; action runs:";
    for (const auto& [action, count] : tried) std::cout << " " << action << " " << count;
    std::cout << "; a\"b refused by";
    for (const auto& [action, count] : refused) std::cout << " " << action << " " << count;
    std::cout << "\n";
}
