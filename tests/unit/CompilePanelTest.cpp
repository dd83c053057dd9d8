/*
 * Works a Compile panel through its controls, on a fake machine and with a user interface that
 * records messages and file choosers. A change of the file name or an option rebuilds the script
 * in the command box. The Compile button rebuilds it too, then checks source, editor and compiler,
 * writes the script beside the program and starts a copy. Settings are read at a rebuild and
 * changing them causes none, so a test sets them first or asks for a build itself. Results are
 * read from the command box, the recorded messages, and the fake's files and started runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "ShText.h"
#include "RecordingUi.h"
#include "console/CompilePanel.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

// Naming a program in the settings does not put it on the fake machine; a test that needs it to be
// found adds the file as well. The expected scripts quote this path although it holds no blank.
const std::string kCompiler = "c:\\ombril\\programs\\ombril.exe";
const std::string kEditor = "C:\\Program Files\\PFE\\PFE32.EXE";

// One machine, one user and a Compile panel on them.
struct Bench {
    explicit Bench(FakePlatform::Kind kind = FakePlatform::Kind::Windows) : fake(kind), app(fake, ui), panel(app) {}
    // Members are constructed in this order, whatever the initialiser list says: the app is built
    // from the fake and the user interface, and the panel from the app. Moving the panel up would
    // hand it an app that does not exist yet.
    FakePlatform fake;
    RecordingUi ui;
    App app;
    CompilePanel panel;

    // This refers to the live text of the command box, so a test that compares before and after
    // has to take a copy first.
    const std::string& script() const { return panel.txtCmdline.text(); }
    std::string batch() const { return ScriptFilePath(fake); }
    // The n-th line of the script (from 0), without its line end.
    std::string line(std::size_t n) const {
        const std::string le = fake.Dialect().LineEnd();
        std::size_t start = 0;
        for (std::size_t i = 0; i < n; ++i) start = script().find(le, start) + le.size();
        return script().substr(start, script().find(le, start) - start);
    }
};

// A Windows machine where everything a compile needs is present, with an
// older script file lying beside the program.
struct CompileAction : ::testing::Test {
    Bench b;
    const std::string source = "C:\\games\\mygame.omb";
    void SetUp() override {
        b.app.settings.CompilerPath = kCompiler;
        b.fake.AddFile(kCompiler, "", 1);
        // Time 100 is what the age tests measure against: a game at 101 is newer than this source,
        // one at 100 is not.
        b.fake.AddFile(source, "source", 100);
        // The contents "old" let a test tell a script file that was left alone from one that was
        // written again.
        b.fake.AddFile(b.batch(), "old");
        // Setting the name comes last and already builds a script with the compiler location given
        // above.
        b.panel.txtFname.SetText(source);
    }
    void ExpectNothingRun() {
        EXPECT_TRUE(b.fake.started.empty());
        // Reading with at() fails the test if the file is gone, where the index operator would
        // quietly create an empty one.
        EXPECT_EQ(b.fake.files.at(b.batch()), "old");
    }
    void ExpectRun() {
        // Exactly one run is expected, so a test that compiles twice clears the list of runs in
        // between.
        ASSERT_EQ(b.fake.started.size(), 1u);
        // The run gets the bytes of the script file, in a file of its own.
        EXPECT_EQ(b.fake.started[0].scriptBytes, b.fake.files.at(b.batch()));
        EXPECT_EQ(b.fake.started[0].style, WindowStyle::NormalFocus);
        EXPECT_EQ(b.fake.started[0].kind, StartKind::Script);
        // The command box shows the script without its closing pieces; the file has them added,
        // each followed by a line end. The box must not have been rebuilt since the run.
        EXPECT_EQ(b.fake.files.at(b.batch()), b.script() + "\r\n\r\npause\r\n\r\n\r\nexit\r\n\r\n");
    }
    // Fits the panel's plain notices, which carry no icon and the program's own title. Failures of
    // the machine show an exclamation mark and are checked separately. Messages pile up, so a loop
    // clears them first.
    void ExpectOnlyMessage(const std::string& text) {
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, text);
        EXPECT_EQ(b.ui.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(b.ui.messages[0].title, kAppTitle);
    }
};

}  // namespace

TEST(CompileScript, PlainNameGivesThreeLines) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    // Storing the compiler location rebuilds nothing, so the build is asked for. The designed file
    // name has neither drive nor folder, which leaves out the two lines that change folder.
    b.panel.BuildCompileScript();
    EXPECT_EQ(b.script(), "\"c:\\ombril\\programs\\ombril.exe\" mygame -List -Height 0\r\nnotepad mygame.lis\r\nexit\r\n");
    EXPECT_TRUE(b.panel.scriptSafe());
}

TEST(CompileScript, FolderIncludeAndDebugGiveTheFiveDocumentedLines) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    b.panel.lstInclude.items = {"C:\\Program Files\\Ombril\\Lib"};
    // An include folder goes into the script under its short form, and still in quotes.
    b.fake.shortNames["C:\\Program Files\\Ombril\\Lib"] = "C:\\PROGRA~1\\OMBRIL\\LIB";
    b.panel.chkDebug.UserClick();
    // The name change is the last event, and its rebuild takes in the folder list, the short form
    // and the tick made before.
    b.panel.txtFname.SetText("C:\\games\\mygame.omb");
    EXPECT_EQ(b.script(),
              "C:\r\n"
              "cd \"\\games\\\"\r\n"
              "\"c:\\ombril\\programs\\ombril.exe\" -Include \"C:\\PROGRA~1\\OMBRIL\\LIB\" mygame -Debug -List -Height 0\r\n"
              "notepad mygame.lis\r\n"
              "exit\r\n");
}

TEST(CompileScript, SwitchOrderIsFixedWhateverTheClickOrder) {
    // Include folders come before the file name, in list order. The optional switches follow it,
    // and the listing switches close the line.
    const std::string expected =
        "\"c:\\ombril\\programs\\ombril.exe\" -Include \"C:\\PROGRA~1\\OMBRIL\\LIB\" -Include \"D:\\MYINCL~1\" "
        "mygame -Pack -Debug -Full -CharSet ISO -List -Height 0";
    std::string order = "DFIP";  // sorted, so that every permutation is visited
    do {
        // Each of the 24 orders needs a new panel: a second click on the same check box would take
        // its tick away again.
        Bench b;
        b.app.settings.CompilerPath = kCompiler;
        b.panel.lstInclude.items = {"C:\\Program Files\\Ombril\\Lib", "D:\\My Includes"};
        b.fake.shortNames["C:\\Program Files\\Ombril\\Lib"] = "C:\\PROGRA~1\\OMBRIL\\LIB";
        b.fake.shortNames["D:\\My Includes"] = "D:\\MYINCL~1";
        b.panel.txtFname.SetText("C:\\games\\mygame.omb");
        for (char c : order) {
            if (c == 'D') b.panel.chkDebug.UserClick();
            if (c == 'F') b.panel.chkFullsource.UserClick();
            if (c == 'I') b.panel.optCharset.UserClick(1);
            if (c == 'P') b.panel.optFormat.UserClick(2);
        }
        // Only the state after the last click is compared; the clicks before it have each rebuilt
        // the script with fewer switches.
        EXPECT_EQ(b.line(2), expected) << order;
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(CompileScript, SwitchesComeAndGoWithTheirOptions) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    // The steps build on each other on one panel: "-Pack" from the third is still there in the
    // fourth, and goes only when the format returns to its first option.
    struct Step {
        std::function<void(CompilePanel&)> act;
        const char* switches;
    } steps[] = {
        {[](CompilePanel& p) { p.optCharset.UserClick(2); }, " -CharSet Mac"},
        {[](CompilePanel& p) { p.optCharset.UserClick(0); }, ""},
        {[](CompilePanel& p) { p.optFormat.UserClick(2); }, " -Pack"},
        {[](CompilePanel& p) { p.chkFullsource.UserClick(); }, " -Pack -Full"},
        {[](CompilePanel& p) { p.optFormat.UserClick(0); }, " -Full"},
        {[](CompilePanel& p) { p.chkFullsource.UserClick(); }, ""},
        {[](CompilePanel& p) { p.chkDebug.SetTicked(true); }, " -Debug"},
    };
    for (const auto& s : steps) {
        // The last step sets the tick from code instead of clicking, and must rebuild the script
        // just the same.
        s.act(b.panel);
        EXPECT_EQ(b.line(0), "\"c:\\ombril\\programs\\ombril.exe\" mygame" + std::string(s.switches) + " -List -Height 0");
    }
}

TEST(CompileScript, ListingViewerFollowsTheMessageOption) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    b.app.settings.EditorPath = kEditor;
    // Option 1 sends the listing to the user's editor and option 3 to Notepad. The editor's path
    // is quoted because it may hold blanks.
    b.panel.optEditor.UserClick(1);
    EXPECT_EQ(b.line(1), "\"C:\\Program Files\\PFE\\PFE32.EXE\" mygame.lis");
    // A new editor location shows from the next rebuild on.
    b.app.settings.EditorPath = "D:\\Tools\\ed.exe";
    EXPECT_EQ(b.line(1), "\"C:\\Program Files\\PFE\\PFE32.EXE\" mygame.lis");
    // The debug switch has nothing to do with the viewer; the click only serves to cause a
    // rebuild, which reads the editor location afresh.
    b.panel.chkDebug.UserClick();
    EXPECT_EQ(b.line(1), "\"D:\\Tools\\ed.exe\" mygame.lis");
    b.panel.optEditor.UserClick(3);
    EXPECT_EQ(b.line(1), "notepad mygame.lis");
}

TEST(CompileScript, LongBaseNamesUseTheShortForm) {
    struct Case {
        const char* file;
        const char* shortForm;  // nullptr: the file does not exist
        const char* word;
        // False for "advent12", whose eight characters just fit: it is written as typed without
        // asking the machine, even though no such file exists.
        bool asksShortName;
    } cases[] = {
        {"C:\\games\\adventure.omb", "C:\\games\\ADVENT~1.OMB", "ADVENT~1", true},
        {"C:\\games\\adventure.omb", nullptr, "", true},
        {"C:\\games\\advent12.omb", nullptr, "advent12", false},
    };
    for (const auto& c : cases) {
        Bench b;
        b.app.settings.CompilerPath = kCompiler;
        if (c.shortForm) b.fake.shortNames[c.file] = c.shortForm;
        b.panel.txtFname.SetText(c.file);
        // An empty word leaves two blanks in a row here and a listing called ".lis" below. The
        // text is still built.
        EXPECT_EQ(b.line(2), "\"c:\\ombril\\programs\\ombril.exe\" " + std::string(c.word) + " -List -Height 0") << c.file;
        EXPECT_EQ(b.line(3), "notepad " + std::string(c.word) + ".lis") << c.file;
        EXPECT_EQ(!b.fake.shortNameQueries.empty(), c.asksShortName) << c.file;
    }
}

TEST(CompileScript, MissingLocationsGiveEmptyQuotes) {
    Bench b;
    // This folder is not on the machine, so it has no name to give and its switch is followed by
    // empty quotes. The unset compiler location is shown the same way, which keeps every word in
    // its place.
    b.panel.lstInclude.items = {"C:\\gone"};
    b.panel.BuildCompileScript();
    EXPECT_EQ(b.line(0), "\"\" -Include \"\" mygame -List -Height 0");
}

TEST(CompileScript, PosixScriptUsesShellQuotingAndTheOpener) {
    Bench b(FakePlatform::Kind::Posix);
    b.app.settings.CompilerPath = "/opt/ombril/ombril";
    // The folder must exist on the fake for its name to be written. With no short forms on POSIX
    // it appears in full, blank included.
    b.fake.folders.insert("/home/author/lib dir");
    b.panel.lstInclude.items = {"/home/author/lib dir"};
    b.panel.txtFname.SetText("/home/author/my games/mygame.omb");
    // The compiler's exit status is saved on the very next line, because the next command run
    // would overwrite it.
    EXPECT_EQ(b.script(), test::ShCd("/home/author/my games/") +
                              "'/opt/ombril/ombril' -Include '/home/author/lib dir' mygame -List -Height 0\n"
                              "ombrix_compiler=$?\n" + test::ShReport("The compiler", "compiler") +
                              test::ShOpenListing("mygame.lis", "mygame.lis", "xdg-open mygame.lis", true) +
                              test::ShWait() + "exit\n");
}

TEST(CompilePanelShown, EmptyEditorLocationFallsBackToNotepad) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    b.app.settings.EditorPath = kEditor;
    b.panel.optEditor.UserClick(1);
    // While an editor location is set, showing the panel leaves the chosen option alone.
    b.panel.CompilePanelShown();
    EXPECT_TRUE(b.panel.optEditor[1].enabled);
    EXPECT_TRUE(b.panel.optEditor.IsSelected(1));
    EXPECT_EQ(b.line(1), "\"C:\\Program Files\\PFE\\PFE32.EXE\" mygame.lis");

    // Without a location the editor option cannot work: showing the panel disables it, moves the
    // choice to Notepad and brings the script into line.
    b.app.settings.EditorPath.clear();
    b.panel.CompilePanelShown();
    EXPECT_FALSE(b.panel.optEditor[1].enabled);
    EXPECT_TRUE(b.panel.optEditor.IsSelected(3));
    EXPECT_EQ(b.line(1), "notepad mygame.lis");
    b.panel.optEditor.UserClick(1);  // disabled: takes no click
    EXPECT_TRUE(b.panel.optEditor.IsSelected(3));

    // A location that comes back enables the option again but does not restore the earlier choice;
    // the user has to click it.
    b.app.settings.EditorPath = kEditor;
    b.panel.CompilePanelShown();
    EXPECT_TRUE(b.panel.optEditor[1].enabled);
    EXPECT_TRUE(b.panel.optEditor.IsSelected(3));
}

TEST(CompileBrowse, ChosenNameReplacesTheFileNameAndRebuilds) {
    Bench b;
    b.app.settings.CompilerPath = kCompiler;
    b.panel.txtFname.SetText("C:\\old\\game.omb");
    // A copy, since script() follows the command box and would compare equal to itself.
    const std::string before = b.script();

    // No answer is queued, which the recording user interface treats as a cancelled chooser. The
    // empty name queued next must have the same effect: nothing changes.
    b.panel.btnBrowse.Click();  // cancelled
    b.ui.chosenFiles.push_back("");
    b.panel.btnBrowse.Click();  // nothing chosen
    EXPECT_EQ(b.panel.txtFname.text(), "C:\\old\\game.omb");
    EXPECT_EQ(b.script(), before);

    b.ui.chosenFiles.push_back("D:\\new\\other.omb");
    b.panel.btnBrowse.Click();
    // The two choosers without a result are recorded too, so the count is three. The first shows
    // that choosing starts from the name in the text box.
    ASSERT_EQ(b.ui.choosers.size(), 3u);
    EXPECT_EQ(b.ui.choosers[0].title, "Select source code file");
    EXPECT_EQ(b.ui.choosers[0].filter, "Source File (*.omb)|*.omb|All Files (*.*)|*.*");
    EXPECT_EQ(b.ui.choosers[0].initialName, "C:\\old\\game.omb");
    EXPECT_EQ(b.panel.txtFname.text(), "D:\\new\\other.omb");
    EXPECT_EQ(b.line(0), "D:");
    EXPECT_EQ(b.line(1), "cd \"\\new\\\"");
    EXPECT_EQ(b.line(3), "notepad other.lis");
}

TEST(CompilePanelDesign, ControlsStartAsDesigned) {
    Bench b;
    CompilePanel& p = b.panel;
    EXPECT_EQ(p.txtFname.text(), "mygame.omb");
    EXPECT_TRUE(p.chkHideC.ticked());
    EXPECT_EQ(p.chkHideC.caption, "H&ide Options");
    EXPECT_FALSE(p.chkDebug.ticked());
    EXPECT_FALSE(p.chkFullsource.ticked());
    // The plain script rests on these choices: the first format and the first character set add no
    // switch, and message option 3 opens the listing in Notepad.
    EXPECT_TRUE(p.optFormat.IsSelected(0));
    EXPECT_TRUE(p.optEditor.IsSelected(3));
    EXPECT_TRUE(p.optCharset.IsSelected(0));
    EXPECT_FALSE(p.lblCmdline.visible);
    EXPECT_FALSE(p.txtCmdline.visible);
    EXPECT_TRUE(p.txtCmdline.multiLine && p.txtCmdline.readOnly);
    EXPECT_EQ(p.optEditor[1].caption, "Use my text &Editor");
    EXPECT_EQ(p.optCharset[1].toolTip, "Source file uses extended \"ISO\" character set");
    // Every control lies inside its parent (frame or panel), and every frame
    // leaves room for its caption above its first control.
    for (Control* c : p.controls()) {
        // A child's position counts from its parent's corner, so the parent's own left and top are
        // replaced by zero. Controls without a parent are measured against the whole panel, 6600
        // by 5400.
        Rect outer = c->parent ? Rect{0, 0, c->parent->rect.width, c->parent->rect.height} : Rect{0, 0, 6600, 5400};
        EXPECT_GE(c->rect.left, outer.left) << c->name();
        EXPECT_GE(c->rect.top, c->parent ? 240 : 0) << c->name();
        EXPECT_LE(c->rect.left + c->rect.width, outer.width) << c->name();
        EXPECT_LE(c->rect.top + c->rect.height, outer.height) << c->name();
        // A control whose rectangle was never set would otherwise pass as a point in the corner of
        // the panel.
        EXPECT_GT(c->rect.width, 0) << c->name();
    }
}

TEST_F(CompileAction, RunsTheScriptWithPauseAndExitPieces) {
    b.panel.lstInclude.items = {"C:\\Program Files\\Ombril\\Lib"};
    b.fake.shortNames["C:\\Program Files\\Ombril\\Lib"] = "C:\\PROGRA~1\\OMBRIL\\LIB";
    b.panel.chkDebug.UserClick();
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    // The bytes are spelled out here because ExpectRun only compares the file with the panel's own
    // text, and would accept a mistake that both share.
    EXPECT_EQ(b.fake.files.at(b.batch()),
              "C:\r\ncd \"\\games\\\"\r\n"
              "\"c:\\ombril\\programs\\ombril.exe\" -Include \"C:\\PROGRA~1\\OMBRIL\\LIB\" mygame -Debug -List -Height 0\r\n"
              "notepad mygame.lis\r\nexit\r\n"
              "\r\n\r\npause\r\n\r\n\r\nexit\r\n\r\n");
    ExpectRun();
}

TEST_F(CompileAction, RebuildsBeforeItRuns) {
    // The command box still names the compiler from SetUp at this point. Nothing but the button
    // can bring the new location in.
    b.app.settings.CompilerPath = "D:\\new\\ombril.exe";
    b.fake.AddFile("D:\\new\\ombril.exe");
    b.panel.btnCompile.Click();
    EXPECT_EQ(b.line(2), "\"D:\\new\\ombril.exe\" mygame -List -Height 0");
    ExpectRun();
}

TEST_F(CompileAction, MissingSourceIsReportedFirst) {
    // Three things are wrong at once: no source, no compiler location, and the editor chosen
    // without a location. One message must appear, the one about the source, whose text names both
    // possible extensions.
    b.fake.files.erase(source);
    b.app.settings.CompilerPath.clear();
    b.panel.optEditor.UserClick(1);
    b.panel.btnCompile.Click();
    ExpectOnlyMessage("Ombril source code file \"C:\\games\\mygame.omb(ril)\" not found");
    ExpectNothingRun();
}

TEST_F(CompileAction, SourceIsFoundWithOrWithoutExtension) {
    // The file on the machine is still "mygame.omb"; the checks try the extensions when the name
    // has none.
    b.panel.txtFname.SetText("C:\\games\\mygame");
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_EQ(b.line(2), "\"c:\\ombril\\programs\\ombril.exe\" mygame -List -Height 0");
    ExpectRun();
}

TEST_F(CompileAction, OmbrilSourceIsComparedWithTheGame) {
    b.fake.files.erase(source);
    // The fake keeps contents and times apart, so both entries of the first source have to go.
    b.fake.times.erase(source);
    b.fake.AddFile("C:\\games\\mygame.ombril", "", 200);
    // The game at 150 is older than the source found at 200, so no question is asked. At 250 below
    // it is newer. The comparison uses the file that was found, not the name that was typed.
    b.fake.AddFile("C:\\games\\mygame.ocd", "", 150);
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    ExpectRun();

    b.fake.times["C:\\games\\mygame.ocd"] = 250;
    b.ui.answers.push_back(MessageAnswer::No);
    // The first compile was recorded; without this the check that the second one started nothing
    // would fail.
    b.fake.started.clear();
    b.panel.btnCompile.Click();
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.ui.messages[0].title, "Game newer than Source");
    EXPECT_TRUE(b.fake.started.empty());
}

TEST_F(CompileAction, NewerGameAsksAndNoEndsTheAction) {
    // One unit later than the source is enough to count as newer.
    b.fake.AddFile("C:\\games\\mygame.ocd", "", 101);
    b.ui.answers.push_back(MessageAnswer::No);
    b.panel.btnCompile.Click();
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.ui.messages[0].text,
              "The current compiled game is newer than the currently saved version of the source code file. If you "
              "are editing the source code file, you may need to save it to disk before running this compile."
              "\r\n\r\nDo you want to recompile the game now?");
    EXPECT_EQ(b.ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(b.ui.messages[0].title, "Game newer than Source");
    // The question comes before the script is written, so after "No" even the file keeps its old
    // contents.
    ExpectNothingRun();
}

TEST_F(CompileAction, NewerGameAnsweredYesRunsAsIfNotAsked) {
    b.panel.btnCompile.Click();
    const std::string plain = b.fake.files.at(b.batch());
    b.fake.started.clear();
    // Putting the old contents back forces the second compile to write the file itself; otherwise
    // the first one's bytes would satisfy the comparison.
    b.fake.files[b.batch()] = "old";

    b.fake.AddFile("C:\\games\\mygame.ocd", "", 101);
    b.ui.answers.push_back(MessageAnswer::Yes);
    b.panel.btnCompile.Click();
    EXPECT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.fake.files.at(b.batch()), plain);
    ExpectRun();
}

TEST_F(CompileAction, GameOfTheSameAgeAsksNothing) {
    // Only a strictly newer game raises the question; equal times go through.
    b.fake.AddFile("C:\\games\\mygame.ocd", "", 100);
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    ExpectRun();
}

TEST_F(CompileAction, MissingEditorStopsBeforeTheCompilerCheck) {
    // Two ways to have no editor: no location at all, and a location where no file exists. The
    // empty one leaves two blanks in a row in the message.
    for (const std::string& editor : {std::string(), kEditor}) {
        b.ui.messages.clear();
        b.app.settings.EditorPath = editor;
        // The option accepts the click even with an empty location, because only CompilePanelShown
        // disables it and that has not been called here.
        b.panel.optEditor.UserClick(1);
        b.panel.btnCompile.Click();
        ExpectOnlyMessage("Text Editor program " + editor +
                          " not found. Please correct program location in Settings menu or select 'Notepad' option.");
        ExpectNothingRun();
    }
    // Also when the compiler is missing too: one message, the editor's.
    b.ui.messages.clear();
    b.fake.files.erase(kCompiler);
    b.panel.btnCompile.Click();
    ExpectOnlyMessage("Text Editor program " + kEditor +
                      " not found. Please correct program location in Settings menu or select 'Notepad' option.");

    b.ui.messages.clear();
    // With compiler and editor both present the same panel compiles, so a refused attempt leaves
    // nothing behind that blocks the next.
    b.fake.files[kCompiler] = "";
    b.fake.AddFile(kEditor);
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    ExpectRun();
}

TEST_F(CompileAction, WithNotepadTheEditorIsNeverLookedAt) {
    b.app.settings.EditorPath = kEditor;
    // Were the editor looked up at all, the failure would count as not found and bring up a
    // message. That none appears shows that the lookup is skipped.
    b.fake.failWhen = [](FakeOp op, const std::string& path) { return op == FakeOp::Exists && path == kEditor; };
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    ExpectRun();
}

TEST_F(CompileAction, MissingCompilerIsReported) {
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"", "Ombril compiler program  not found. Please check program location in Settings menu."},
        {"C:\\nowhere\\ombril.exe",
         "Ombril compiler program C:\\nowhere\\ombril.exe not found. Please check program location in Settings menu."},
    };
    // An unset location and one without a file get the same message around the path, so the empty
    // path leaves two blanks in a row.
    for (const auto& c : cases) {
        b.ui.messages.clear();
        b.app.settings.CompilerPath = c.path;
        b.panel.btnCompile.Click();
        ExpectOnlyMessage(c.message);
        ExpectNothingRun();
    }
}

TEST_F(CompileAction, AMissingListingViewerIsNamedBeforeAnythingRuns) {
    // The fake reports the viewer as unusable, and the panel shows that text as it stands, with no
    // wording of its own around it.
    b.fake.textViewerProblem = "The text viewer \"xdg-open\" was not found.";
    b.panel.btnCompile.Click();
    ExpectOnlyMessage(b.fake.textViewerProblem);
    ExpectNothingRun();
    // With the listing going to the editor the viewer is not needed.
    b.ui.messages.clear();
    b.app.settings.EditorPath = kEditor;
    b.fake.AddFile(kEditor);
    // The location is set before the panel is shown: with an empty one the editor option would be
    // disabled and the click below ignored.
    b.panel.CompilePanelShown();
    b.panel.optEditor.UserClick(1);
    b.panel.btnCompile.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    ExpectRun();
}

TEST_F(CompileAction, FailuresOfTheMachineShowTheirDescriptionAndFailedLookupsCountAsNotFound) {
    struct Case {
        FakeOp op;
        std::string path;
        std::string description;
        MessageIcon icon;
        // Whether the script file had been replaced by the time the failure came. Only a failed
        // start comes after the writing.
        bool written;
    } cases[] = {
        {FakeOp::Exists, source, "Ombril source code file \"C:\\games\\mygame.omb(ril)\" not found", MessageIcon::None,
         false},
        {FakeOp::Exists, kCompiler,
         "Ombril compiler program c:\\ombril\\programs\\ombril.exe not found. Please check program location in "
         "Settings menu.",
         MessageIcon::None, false},
        {FakeOp::Replace, "C:\\Apps\\Ombrix\\~ombrilcon.bat", "Permission denied: C:\\Apps\\Ombrix\\~ombrilcon.bat",
         MessageIcon::Exclamation, false},
        {FakeOp::Start, "\"C:\\Apps\\Ombrix\\run1.bat\"", "The system cannot find the file specified.",
         MessageIcon::Exclamation, true},
    };
    for (const auto& c : cases) {
        b.ui.messages.clear();
        b.fake.files[b.batch()] = "old";
        // One operation fails on one path, and all else works. For the source this is enough, as
        // no "mygame.ombril" exists to be found in its place. The lambda refers to the current
        // row, so it is replaced in each round.
        b.fake.failWhen = [&c](FakeOp op, const std::string& path) { return op == c.op && path == c.path; };
        b.panel.btnCompile.Click();
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, c.description);
        EXPECT_EQ(b.ui.messages[0].icon, c.icon);
        // A start that fails is not recorded as a run, even in the row where the script was
        // written.
        EXPECT_TRUE(b.fake.started.empty());
        EXPECT_EQ(b.fake.files.at(b.batch()) != "old", c.written);
    }
}

// Names that the interpreter would cut apart or act on: each reaches the
// compiler and the viewer as one word, or the compile is refused before
// anything is written.
TEST(CompileHostileNames, EachNameIsOneWordOrRefused) {
    // In a batch file "&", ";" and blanks need quotes and "%" is doubled, while "$" means nothing
    // and stays bare. In sh single quotes cover all of these, a double quote included. A leading
    // dash is disarmed by naming the file through the current folder.
    struct Case {
        FakePlatform::Kind kind;
        std::string folder;    // with its trailing separator
        std::string base;      // at most 8 characters
        std::string cdLine;    // expected; empty: refused
        std::string word;      // the base name as written
    } cases[] = {
        {FakePlatform::Kind::Windows, "C:\\games\\", "my game", "cd \"\\games\\\"", "\"my game\""},
        {FakePlatform::Kind::Windows, "C:\\games\\", "a&b", "cd \"\\games\\\"", "\"a&b\""},
        {FakePlatform::Kind::Windows, "C:\\games\\", "50%", "cd \"\\games\\\"", "\"50%%\""},
        {FakePlatform::Kind::Windows, "C:\\games\\", "a;b", "cd \"\\games\\\"", "\"a;b\""},
        {FakePlatform::Kind::Windows, "C:\\games\\", "$HOME", "cd \"\\games\\\"", "$HOME"},
        {FakePlatform::Kind::Windows, "C:\\a&b %x%\\", "mygame", "cd \"\\a&b %%x%%\\\"", "mygame"},
        {FakePlatform::Kind::Windows, "C:\\games\\", "x\"y", "", ""},
        {FakePlatform::Kind::Windows, "C:\\a\" & del x\\", "mygame", "", ""},
        {FakePlatform::Kind::Windows, "C:\\games\\", "a\r\nb", "", ""},
        // A name that starts with "-" is never a switch.
        {FakePlatform::Kind::Windows, "C:\\games\\", "-Full", "cd \"\\games\\\"", ".\\-Full"},
        {FakePlatform::Kind::Posix, "/games/", "my game", test::ShCd("/games/"), "'my game'"},
        {FakePlatform::Kind::Posix, "/games/", "it's", test::ShCd("/games/"), "'it'\\''s'"},
        {FakePlatform::Kind::Posix, "/games/", "$(id)", test::ShCd("/games/"), "'$(id)'"},
        {FakePlatform::Kind::Posix, "/games/", "a;b&c", test::ShCd("/games/"), "'a;b&c'"},
        {FakePlatform::Kind::Posix, "/games/", "x\"y", test::ShCd("/games/"), "'x\"y'"},
        {FakePlatform::Kind::Posix, "/games/", "-Full", test::ShCd("/games/"), "./-Full"},
        {FakePlatform::Kind::Posix, "/it's $x/", "mygame", test::ShCd("'/it'\\''s $x/'", "/it'\\''s $x/"), "mygame"},
        {FakePlatform::Kind::Posix, "/games/", "a\nb", "", ""},
    };
    for (const auto& c : cases) {
        Bench b(c.kind);
        const bool windows = c.kind == FakePlatform::Kind::Windows;
        const std::string le = windows ? "\r\n" : "\n";
        const std::string compiler = windows ? kCompiler : "/opt/ombril/ombril";
        const std::string file = c.folder + c.base + ".omb";
        b.app.settings.CompilerPath = compiler;
        b.fake.AddFile(compiler);
        // The file is added even under a name no real system would hold, so that the source check
        // passes and the refusal can only come from the script.
        b.fake.AddFile(file);
        b.fake.AddFile(b.batch(), "old");
        b.panel.txtFname.SetText(file);
        b.panel.btnCompile.Click();
        SCOPED_TRACE(file);
        if (c.cdLine.empty()) {
            ASSERT_EQ(b.ui.messages.size(), 1u);
            EXPECT_EQ(b.ui.messages[0].text, UnsafeNameMessage(b.panel.unsafeText()));
            // The refused text may be just one part of the typed name, such as the folder or the
            // base, so it is looked for inside the whole.
            EXPECT_NE(file.find(b.panel.unsafeText()), std::string::npos);
            EXPECT_TRUE(b.fake.started.empty());
            EXPECT_EQ(b.fake.files.at(b.batch()), "old");
            continue;
        }
        EXPECT_TRUE(b.ui.messages.empty());
        // The extension belongs inside the quotes: 'my game' loses its closing quote, gains ".lis"
        // and is closed again, giving 'my game.lis'. A bare word simply has it appended, as in
        // ".\-Full.lis".
        const std::string lis = c.word.empty() || (c.word[0] != '"' && c.word[0] != '\'')
                                    ? c.word + ".lis"
                                    : c.word.substr(0, c.word.size() - 1) + ".lis" + c.word.back();
        const std::string viewer = windows ? "notepad " : "xdg-open ";
        // The Windows row gives the cd line without its end and needs the drive line put before
        // it. The text from ShCd brings its own line ends, so none is added there.
        const std::string body =
            windows ? "C:" + le + c.cdLine + le + b.fake.Dialect().QuotePath(compiler) + " " + c.word +
                          " -List -Height 0" + le + viewer + lis + le + "exit" + le
                    : c.cdLine + b.fake.Dialect().QuotePath(compiler) + " " + c.word + " -List -Height 0" + le +
                          "ombrix_compiler=$?\n" + test::ShReport("The compiler", "compiler") +
                          test::ShOpenListing(lis, c.base + ".lis", viewer + lis, true) + test::ShWait() + "exit" + le;
        EXPECT_EQ(b.script(), body);
        EXPECT_EQ(b.fake.started.size(), 1u);
    }
}

TEST(CompileHostileNames, ProgramAndIncludeLocationsAreQuotedOrRefused) {
    // sh: any byte but a line end survives single quotes.
    Bench p(FakePlatform::Kind::Posix);
    p.app.settings.CompilerPath = "/opt/it's $(x)/ombril";
    p.app.settings.EditorPath = "/opt/ed `y`/ed";
    // The folder has to exist, or the script would hold an empty name and the quoting would go
    // untested.
    p.fake.folders.insert("/inc;rm -rf");
    p.panel.lstInclude.items = {"/inc;rm -rf"};
    p.panel.optEditor.UserClick(1);
    EXPECT_EQ(p.line(2), "'/opt/it'\\''s $(x)/ombril' -Include '/inc;rm -rf' mygame -List -Height 0");
    EXPECT_EQ(p.line(7), "  '/opt/ed `y`/ed' mygame.lis");
    // Odd characters alone do not make a script unsafe; a name is refused only if the dialect has
    // no way to quote it.
    EXPECT_TRUE(p.panel.scriptSafe());

    // Windows: a double quote would end the quoting.
    Bench w;
    w.app.settings.CompilerPath = kCompiler;
    // The quote inside the path would end the quoted word, and cmd would take each "&" after it as
    // the start of a further command.
    w.app.settings.EditorPath = "C:\\ed\" & calc & \"\\ed.exe";
    w.fake.AddFile(kCompiler);
    // With the editor present its existence check passes, so the message that follows is about the
    // name and not about a missing program.
    w.fake.AddFile(w.app.settings.EditorPath);
    // The designed name "mygame.omb" has no folder and is found here.
    w.fake.AddFile("C:\\Apps\\Ombrix\\mygame.omb");
    w.fake.AddFile(w.batch(), "old");
    w.panel.optEditor.UserClick(1);
    w.panel.btnCompile.Click();
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].text, UnsafeNameMessage(w.app.settings.EditorPath));
    EXPECT_TRUE(w.fake.started.empty());
    EXPECT_EQ(w.fake.files.at(w.batch()), "old");

    // An include folder typed with a double quote: the system has no short
    // form for a name it cannot hold, so the folder as listed is what counts.
    Bench q;
    q.app.settings.CompilerPath = kCompiler;
    q.fake.AddFile(kCompiler);
    q.fake.AddFile("C:\\Apps\\Ombrix\\mygame.omb");
    q.fake.AddFile(q.batch(), "old");
    q.fake.shortNames["C:\\inc\\a\"b"] = "";
    q.panel.lstInclude.items = {"C:\\inc\\a\"b"};
    q.panel.btnCompile.Click();
    ASSERT_EQ(q.ui.messages.size(), 1u);
    // Going by the empty short form, the script would read as harmless empty quotes and drop the
    // folder without a word. The name as listed is judged instead and shown in the message.
    EXPECT_EQ(q.ui.messages[0].text, UnsafeNameMessage("C:\\inc\\a\"b"));
    EXPECT_TRUE(q.fake.started.empty());
    EXPECT_EQ(q.fake.files.at(q.batch()), "old");
}

// A drive's root as an include folder: its trailing backslash is doubled so
// that the compiler does not read it as a quote of the text that follows.
TEST(CompileIncludeFolders, ARootFolderReachesTheCompilerWhole) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    RecordingUi ui;
    App app{fake, ui};
    app.settings.CompilerPath = "c:\\ombril\\programs\\ombril.exe";
    // A root has no shorter form, so the lookup returns it unchanged, trailing backslash included.
    fake.shortNames["D:\\"] = "D:\\";
    fake.shortNames["C:\\Program Files\\Ombril\\Lib"] = "C:\\PROGRA~1\\OMBRIL\\LIB";
    CompilePanel panel{app};
    panel.lstInclude.items = {"D:\\", "C:\\Program Files\\Ombril\\Lib"};
    panel.BuildCompileScript();
    // The root ends in two backslashes before its closing quote, which the compiler reads back as
    // one. The other folder does not end in a backslash and needs no such change.
    EXPECT_EQ(panel.txtCmdline.text(),
              "\"c:\\ombril\\programs\\ombril.exe\" -Include \"D:\\\\\" -Include \"C:\\PROGRA~1\\OMBRIL\\LIB\" mygame "
              "-List -Height 0\r\nnotepad mygame.lis\r\nexit\r\n");
}

// The panel keeps what it found out about each include folder's name from one
// build to the next (a keystroke rebuilds the script with the same folders):
// whatever changes between two builds, in the list or on the machine, the
// script, its safety and the name it refuses are those of a panel building
// for the first time.
TEST(CompileIncludeFolders, EveryRebuildNamesTheListAndTheMachineAsTheyAreNow) {
    for (const auto kind : {FakePlatform::Kind::Windows, FakePlatform::Kind::Posix}) {
        const bool posix = kind == FakePlatform::Kind::Posix;
        SCOPED_TRACE(posix ? "POSIX" : "Windows");
        Bench b(kind);
        b.app.settings.CompilerPath = posix ? "/opt/ombril/ombril" : kCompiler;
        const std::string root = posix ? "/lib/" : "C:\\lib\\";
        // Long enough that two names can agree in length, beginning and end and still differ.
        const std::string longName(300, 'n');
        auto folder = [&](const std::string& name) { return root + name; };
        for (const char* name : {"one", "two", "-dash", "it's"}) b.fake.folders.insert(folder(name));
        b.fake.folders.insert(folder(longName));
        b.fake.folders.insert(folder(longName + "b"));
        // This name also has 300 characters and differs from the first only at index 150, so a
        // check of the length or the ends alone would take one for the other.
        b.fake.folders.insert(folder(longName.substr(0, 150) + "m" + longName.substr(151)));
        if (!posix) b.fake.shortNames[folder("two")] = "C:\\lib\\TWO~1";

        // The steps run in this order on one panel and one machine, each starting from what the
        // last one left. Most changes are undone again later, which shows whether a remembered
        // result outlives its cause.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"first build", [] {}},
            {"the file name typed", [&] { b.panel.txtFname.SetText("other.omb"); }},
            {"a folder renamed in the list to a name as long",
             [&] { b.panel.lstInclude.items[2] = folder(longName.substr(0, 150) + "m" + longName.substr(151)); }},
            {"a folder vanished from the machine", [&] { b.fake.folders.erase(folder("one")); }},
            {"it came back", [&] { b.fake.folders.insert(folder("one")); }},
            {"a folder given a short form", [&] { b.fake.shortNames[folder("one")] = root + "ONE~1"; }},
            {"its short form changed", [&] { b.fake.shortNames[folder("one")] = root + "ONE~2"; }},
            {"its short form gone", [&] { b.fake.shortNames.erase(folder("one")); }},
            {"the short form gone of a folder that had one from the first",
             [&] { b.fake.shortNames.erase(folder("two")); }},
            {"a line break in a listed name", [&] { b.panel.lstInclude.items[1] = folder("tw\no"); }},
            {"the name mended", [&] { b.panel.lstInclude.items[1] = folder("two"); }},
            {"a double quote in a listed name", [&] { b.panel.lstInclude.items[0] = folder("o\"ne"); }},
            {"the name mended", [&] { b.panel.lstInclude.items[0] = folder("one"); }},
            {"the list shortened", [&] { b.panel.lstInclude.items.resize(2); }},
            {"the list grown", [&] {
                 b.panel.lstInclude.items.push_back(folder(longName + "b"));
                 b.panel.lstInclude.items.push_back(folder("-dash"));
             }},
            {"the list emptied", [&] { b.panel.lstInclude.items.clear(); }},
            {"the list filled again", [&] { b.panel.lstInclude.items = {folder("-dash"), folder(longName)}; }},
        };
        // The steps address these entries by position: 0 is "one", 1 is "two" and 2 is the long
        // name. The last folder is on no machine, so the list also holds a name that cannot be
        // found.
        b.panel.lstInclude.items = {folder("one"), folder("two"), folder(longName), folder("it's"), folder("-dash"),
                                    folder("missing")};
        for (const auto& [what, change] : steps) {
            SCOPED_TRACE(what);
            change();
            // A change to the list or the machine is not an event of the file name or the options,
            // so the build is asked for directly.
            b.panel.BuildCompileScript();
            // The new panel shares the app, and so the settings and the machine, but has no
            // earlier builds to remember. It is the standard that the long-lived panel is held to.
            CompilePanel fresh{b.app};
            fresh.lstInclude.items = b.panel.lstInclude.items;
            fresh.txtFname.SetInitialText(b.panel.txtFname.text());
            fresh.BuildCompileScript();
            EXPECT_EQ(b.script(), fresh.txtCmdline.text());
            EXPECT_EQ(b.panel.scriptSafe(), fresh.scriptSafe());
            // This also covers recovery: once a listed name is mended, the refused text of the
            // earlier build must not linger.
            EXPECT_EQ(b.panel.unsafeText(), fresh.unsafeText());
        }
        // The comparison alone would pass if both panels made the same mistake. The last step
        // leaves the long folder in the list, so the final script must name it in full.
        EXPECT_NE(b.script().find("-Include " + b.fake.Dialect().QuotePath(folder(longName))), std::string::npos);
    }
}
