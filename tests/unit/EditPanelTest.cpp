/*
 * Checks what pressing Edit does: which command line is started for the chosen option, and which
 * single message appears when nothing can start. Each test builds a Bench, whose fake platform
 * holds the files that exist and records the programs started, while the recording user interface
 * collects messages and supplies chosen file names. Settings and files must be in place before
 * Press is called. Option 0 uses the configured editor, option 1 the system's own text viewer. The
 * last tests cover showing the panel, browsing for a file and the initial state of the controls.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "console/CompilePanel.h"
#include "console/EditPanel.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

const std::string kEditor = "C:\\Program Files\\PFE\\PFE32.EXE";

struct Bench {
    // Members are constructed in the order they are declared, so fake and ui must stay above app,
    // and app above panel: each is handed to the constructor of a later one.
    explicit Bench(FakePlatform::Kind kind = FakePlatform::Kind::Windows) : fake(kind), app(fake, ui), panel(app) {}
    FakePlatform fake;
    RecordingUi ui;
    App app;
    EditPanel panel;

    // Presses Edit and gives the one command line started ("" when none).
    std::string Press() {
        // Forgetting earlier starts lets one bench be pressed repeatedly, with each result
        // describing only the latest press. Messages are kept, so a test that presses twice has to
        // empty ui.messages itself before counting again.
        fake.started.clear();
        panel.btnEdit.Click();
        // A refused or failed press leaves the list empty, so the return must come before
        // started[0] is read. The checks that follow are EXPECT rather than ASSERT because a fatal
        // assertion cannot be used in a function that returns a value.
        if (fake.started.empty()) return {};
        EXPECT_EQ(fake.started.size(), 1u);
        EXPECT_EQ(fake.started[0].style, WindowStyle::NormalFocus);
        EXPECT_EQ(fake.started[0].kind, StartKind::Program);
        return fake.started[0].commandLine;
    }
};

// The path goes in without quotes, so an empty setting leaves two blanks in a row before "not
// found".
std::string EditorMessage(const std::string& editor) {
    return "Text Editor program " + editor +
           " not found. Please correct program location in Settings menu or select 'Notepad' option.";
}

}  // namespace

TEST(EditPanel, StartsTheChosenProgramOnTheFile) {
    // Option 0 quotes both names even when they hold no blanks, and an empty file name still
    // becomes an empty argument. Option 1 differs by system: Windows puts the name after notepad
    // bare, blanks included, while POSIX leaves mygame.omb bare but quotes a name with blanks. An
    // apostrophe inside POSIX quotes closes the string, adds an escaped apostrophe and reopens it,
    // so it's turns into 'it'\''s'.
    struct Case {
        FakePlatform::Kind kind;
        int choice;
        std::string editor;
        std::string file;
        std::string commandLine;
    } cases[] = {
        {FakePlatform::Kind::Windows, 1, "", "mygame.omb", "notepad mygame.omb"},
        {FakePlatform::Kind::Windows, 1, "", "C:\\My Games\\my game.omb", "notepad C:\\My Games\\my game.omb"},
        {FakePlatform::Kind::Windows, 1, "", "C:\\100%\\a&b.omb", "notepad C:\\100%\\a&b.omb"},
        {FakePlatform::Kind::Windows, 0, kEditor, "C:\\My Games\\mygame.omb",
         "\"C:\\Program Files\\PFE\\PFE32.EXE\" \"C:\\My Games\\mygame.omb\""},
        {FakePlatform::Kind::Windows, 0, kEditor, "", "\"C:\\Program Files\\PFE\\PFE32.EXE\" \"\""},
        // A program's own command line is not expanded: "%" stays single.
        {FakePlatform::Kind::Windows, 0, "C:\\100%\\ed.exe", "C:\\50%\\x.omb", "\"C:\\100%\\ed.exe\" \"C:\\50%\\x.omb\""},
        {FakePlatform::Kind::Posix, 1, "", "mygame.omb", "xdg-open mygame.omb"},
        {FakePlatform::Kind::Posix, 1, "", "/home/a/My Games/it's.omb", "xdg-open '/home/a/My Games/it'\\''s.omb'"},
        {FakePlatform::Kind::Posix, 0, "/usr/bin/my ed", "/g/$(id).omb", "'/usr/bin/my ed' '/g/$(id).omb'"},
        {FakePlatform::Kind::Posix, 0, "/usr/bin/ed", "", "'/usr/bin/ed' ''"},
    };
    for (const auto& c : cases) {
        Bench b(c.kind);
        b.app.settings.EditorPath = c.editor;
        // Option 0 starts only an editor that is found on the machine, so the fake must hold it.
        // The rows for option 1 leave the editor empty and need no file.
        if (!c.editor.empty()) b.fake.AddFile(c.editor);
        b.panel.optEditWith.UserClick(c.choice);
        b.panel.txtFnameE.SetText(c.file);
        EXPECT_EQ(b.Press(), c.commandLine) << c.file;
        EXPECT_TRUE(b.ui.messages.empty()) << c.file;
    }
}

TEST(EditPanel, MissingEditorIsReportedAndNothingStarts) {
    // No option is clicked, because option 0 is selected from the start. An empty setting and a
    // path that was not added to the fake's files must end in the same message.
    for (const std::string& editor : {std::string(), kEditor}) {
        Bench b;
        b.app.settings.EditorPath = editor;
        EXPECT_EQ(b.Press(), "");
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, EditorMessage(editor));
        EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(b.ui.messages[0].title, kAppTitle);
    }
}

TEST(EditPanel, AMissingTextViewerIsNamedAndOnlyTheNotepadOptionNeedsIt) {
    Bench b(FakePlatform::Kind::Posix);
    b.fake.textViewerProblem = "The text viewer \"xdg-open\" was not found.";
    b.app.settings.EditorPath = "/usr/bin/ed";
    b.fake.AddFile("/usr/bin/ed");
    b.panel.optEditWith.UserClick(1);
    EXPECT_EQ(b.Press(), "");
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.ui.messages[0].text, b.fake.textViewerProblem);
    EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::None);
    // The viewer problem is still in force for the second press. Emptying the list makes the last
    // check cover that press alone.
    b.ui.messages.clear();
    b.panel.optEditWith.UserClick(0);
    EXPECT_EQ(b.Press(), "'/usr/bin/ed' 'mygame.omb'");
    EXPECT_TRUE(b.ui.messages.empty());
}

TEST(EditPanel, NotepadNeverLooksAtTheEditor) {
    Bench b;
    b.app.settings.EditorPath = kEditor;
    // Each existence check now fails, and kEditor was not added either. With option 0 this would
    // give the not-found message, so a start without a message shows that option 1 does not depend
    // on the editor.
    b.fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Exists; };
    b.panel.optEditWith.UserClick(1);
    EXPECT_EQ(b.Press(), "notepad mygame.omb");
    EXPECT_TRUE(b.ui.messages.empty());
}

TEST(EditPanel, NamesThatCannotBePassedAreRefused) {
    struct Case {
        FakePlatform::Kind kind;
        int choice;
        std::string file;
    } cases[] = {
        {FakePlatform::Kind::Windows, 1, "x\" & calc & \".omb"},
        {FakePlatform::Kind::Windows, 0, "x\" & calc & \".omb"},
        {FakePlatform::Kind::Windows, 1, "a\r\nb.omb"},
        {FakePlatform::Kind::Posix, 1, "a\nrm x.omb"},
        {FakePlatform::Kind::Posix, 0, "a\nrm x.omb"},
    };
    for (const auto& c : cases) {
        Bench b(c.kind);
        b.app.settings.EditorPath = "ed";
        // The editor is the relative name "ed", so it is registered under the current folder. Once
        // it can be found, the file name is the only thing left to refuse.
        b.fake.AddFile(b.fake.currentFolder + (c.kind == FakePlatform::Kind::Windows ? "\\ed" : "/ed"));
        b.panel.optEditWith.UserClick(c.choice);
        b.panel.txtFnameE.SetText(c.file);
        EXPECT_EQ(b.Press(), "");
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, UnsafeNameMessage(c.file));
    }
}

TEST(EditPanel, MachineFailuresShowTheirDescriptionAndFailedLookupsCountAsNotFound) {
    struct Case {
        FakeOp op;
        std::string description;
        MessageIcon icon;
    } cases[] = {
        {FakeOp::Exists, EditorNotFoundMessage(FakePlatform{}, kEditor), MessageIcon::None},
        {FakeOp::Start, "The system cannot find the file specified.", MessageIcon::Exclamation},
    };
    for (const auto& c : cases) {
        Bench b;
        b.app.settings.EditorPath = kEditor;
        b.fake.AddFile(kEditor);
        // Only the operation of the row fails, so the Start row gets past the editor lookup first.
        // A failed lookup ends in the ordinary not-found message without an icon, while a failed
        // start shows the system's description with an exclamation icon.
        b.fake.failWhen = [&c](FakeOp op, const std::string&) { return op == c.op; };
        EXPECT_EQ(b.Press(), "");
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, c.description);
        EXPECT_EQ(b.ui.messages[0].icon, c.icon);
    }
}

TEST(EditPanelShown, EmptyEditorLocationSelectsNotepadForGood) {
    Bench b;
    b.app.settings.EditorPath = kEditor;
    b.panel.EditPanelShown();
    EXPECT_TRUE(b.panel.optEditWith[0].enabled);
    EXPECT_TRUE(b.panel.optEditWith.IsSelected(0));

    b.app.settings.EditorPath.clear();
    b.panel.EditPanelShown();
    EXPECT_FALSE(b.panel.optEditWith[0].enabled);
    EXPECT_TRUE(b.panel.optEditWith.IsSelected(1));

    // Giving the location back enables option 0 again but does not select it: the switch to option
    // 1 made while the location was empty stays.
    b.app.settings.EditorPath = kEditor;
    b.panel.EditPanelShown();
    EXPECT_TRUE(b.panel.optEditWith[0].enabled);
    EXPECT_TRUE(b.panel.optEditWith.IsSelected(1));
    EXPECT_EQ(b.Press(), "notepad mygame.omb");
}

TEST(EditPanel, BrowseOffersThreeChoicesAndKeepsTheNameWhenCancelled) {
    Bench b;
    // With nothing queued in chosenFiles this click counts as cancelled, and so does the empty
    // name queued for the next one. Each of the three clicks opens a chooser, which is why three
    // are recorded below.
    b.panel.btnBrowseE.Click();
    b.ui.chosenFiles.push_back("");
    b.panel.btnBrowseE.Click();
    EXPECT_EQ(b.panel.txtFnameE.text(), "mygame.omb");
    b.ui.chosenFiles.push_back("C:\\games\\std.i");
    b.panel.btnBrowseE.Click();
    EXPECT_EQ(b.panel.txtFnameE.text(), "C:\\games\\std.i");
    ASSERT_EQ(b.ui.choosers.size(), 3u);
    EXPECT_EQ(b.ui.choosers[0].title, "Select source code file");
    EXPECT_EQ(b.ui.choosers[0].filter,
              "Source File (*.omb)|*.omb|Included Source File (*.i)|*.i|All Files (*.*)|*.*");
    EXPECT_EQ(b.ui.choosers[0].initialName, "mygame.omb");
}

TEST(EditPanel, ControlsStartAsDesigned) {
    Bench b;
    EditPanel& p = b.panel;
    EXPECT_EQ(p.txtFnameE.text(), "mygame.omb");
    EXPECT_TRUE(p.optEditWith.IsSelected(0));
    EXPECT_TRUE(p.chkHideE.ticked());
    EXPECT_EQ(p.optEditWith[1].caption, "Windows &Notepad");
    EXPECT_EQ(p.btnEdit.toolTip, "Open the specified file in text editor program");
    // Positions are relative to the parent, so a nested control is measured against its parent and
    // the others against 6600 by 5400. A control without a parent at left 6000 and 700 wide would
    // end at 6700 and fail.
    for (Control* c : p.controls()) {
        int width = c->parent ? c->parent->rect.width : 6600;
        int height = c->parent ? c->parent->rect.height : 5400;
        EXPECT_GT(c->rect.width, 0) << c->name();
        EXPECT_LE(c->rect.left + c->rect.width, width) << c->name();
        EXPECT_LE(c->rect.top + c->rect.height, height) << c->name();
    }
}
