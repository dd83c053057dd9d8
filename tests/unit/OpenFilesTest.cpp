// Files opened from outside the window: the command line, and drops on the
// panels.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "app/CommandLine.h"
#include "console/Console.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

using ombrix::test::MemoryStore;

const char* kSource = "C:\\games\\castle.omb";
// The space in the name gives this file a short form that differs from it, which the fixture
// registers and the scripts then use.
const char* kLongSource = "C:\\games\\castle keep.ombril";
const char* kInclude = "C:\\games\\rooms.i";
const char* kGame = "C:\\games\\castle.ocd";
const char* kOther = "C:\\games\\notes.txt";
// A folder with the extension of a source file, so a test of the extension alone would let it
// through.
const char* kFolder = "C:\\games\\level.omb";

// A console filled from saved settings on the Spelling panel, with sample
// files of every kind in C:\games (the current folder).
struct Console {
    Console() {
        Settings s;
        // The defaults come first; applied after the lines below, they could overwrite the sample
        // values.
        ApplyDefaultSettings(s, true);
        // The four old names differ from each other and from the sample files, so a box that
        // changed, or that received another box's name, can be told apart.
        s.EditFile = "C:\\old\\edit.omb";
        s.CompileFile = "C:\\old\\compile.omb";
        s.PlayFile = "C:\\old\\play.ocd";
        s.ExtractFile = "C:\\old\\words.omb";
        // Tabs count from 1, so "4" is Spelling. No file argument selects that panel, which makes
        // every switch visible.
        s.SelectedTab = "4";
        // The settings have to be in the file before app.Load() below reads them.
        platform.AddFile("C:\\Apps\\Ombrix\\ombrix.ini", SettingsFileText(s));
        for (const char* f : {kSource, kLongSource, kInclude, kGame, kOther}) platform.AddFile(f);
        platform.shortNames[kLongSource] = "C:\\games\\CASTLE~1.OMB";
        // Entered both as a folder and as a file, so looking the name up succeeds and the refusal
        // has to come from the check for folders.
        platform.folders.insert(kFolder);
        platform.AddFile(kFolder);
        platform.currentFolder = "C:\\games";
        app.Load();
        console = std::make_unique<frmConsole>(app);
        console->Form_Load(store);
        // Drops whatever filling the window reported, so that the tests count messages from zero.
        ui.messages.clear();
    }
    frmConsole& c() { return *console; }

    // Everything a file argument or a drop may change.
    struct State {
        std::string edit, compile, play, spelling;
        std::string compileScript, playScript, extractScript, defaultName;
        int tab;
        // Compares every member, so a test can show that nothing changed with one comparison. A
        // member added to State is covered without further work, provided Now() fills it.
        bool operator==(const State&) const = default;
    };
    // The values are matched to the members of State by position. Eight of them are strings, so
    // two swapped entries would compile and go unnoticed until a test compares the wrong boxes.
    State Now() {
        frmConsole& k = c();
        return {k.edit.txtFnameE.text(),      k.compile.txtFname.text(),      k.play.txtFnameP.text(),
                k.spelling.txtFnameS.text(),  k.compile.txtCmdline.text(),    k.play.txtCmdlineP.text(),
                k.spelling.txtCmdlineS.text(), k.spelling.lblDefname.caption, k.tbsOptions.selected()};
    }

    // Each member is built from ones above it, and destruction runs the other way, so the window
    // goes before the app and platform it uses. console is a pointer because it can be made only
    // after the settings have been loaded.
    FakePlatform platform;
    RecordingUi ui;
    App app{platform, ui};
    MemoryStore store;
    std::unique_ptr<frmConsole> console;
};

// What counts is the last extension of the last part of the path: x.ocd.txt and C:\g.omb\readme
// are Other. A name that is nothing but an extension, such as .omb, is Other too. Windows ignores
// case and takes both kinds of slash, while on Posix A.OMB is not a source file.
TEST(FileKind, FollowsTheExtensionInTheSystemsCase) {
    const BatchDialect windows;
    const ShDialect posix;
    struct Case {
        const ScriptDialect* dialect;
        const char* name;
        FileKind kind;
    };
    const Case cases[] = {
        {&windows, "C:\\g\\a.omb", FileKind::Source},     {&windows, "a.OMBRIL", FileKind::Source},
        {&windows, "C:/g/rooms.I", FileKind::Include},    {&windows, "x.Ocd", FileKind::Game},
        {&windows, "x.ocd.txt", FileKind::Other},         {&windows, "C:\\g.omb\\readme", FileKind::Other},
        {&windows, "C:\\g\\.omb", FileKind::Other},       {&windows, "a.omb.bak", FileKind::Other},
        {&windows, "castle", FileKind::Other},            {&posix, "/g/a.omb", FileKind::Source},
        {&posix, "/g/a.ombril", FileKind::Source},        {&posix, "/g/A.OMB", FileKind::Other},
        {&posix, "rooms.i", FileKind::Include},           {&posix, "/g/x.ocd", FileKind::Game},
        {&posix, "/g.ocd/x", FileKind::Other},            {&posix, "/g/.i", FileKind::Other},
    };
    for (const Case& t : cases) EXPECT_EQ(FileKindOf(t.name, *t.dialect), t.kind) << t.name;
}

// Single dots and doubled separators go, but two leading backslashes of a network name stay, and
// .. is kept as written. On Windows, \other takes the current drive, c:castle.omb joins the
// current folder because the drives match regardless of case, and D:castle.omb goes to the root of
// D:. On Posix a backslash is an ordinary character of the name.
TEST(FileKind, RelativeNamesBecomeAbsoluteAgainstTheCurrentFolder) {
    const BatchDialect windows;
    const ShDialect posix;
    struct Case {
        const ScriptDialect* dialect;
        const char* current;
        const char* name;
        const char* absolute;
    };
    const Case cases[] = {
        {&windows, "C:\\games", "castle.omb", "C:\\games\\castle.omb"},
        {&windows, "C:\\games", ".\\castle.omb", "C:\\games\\castle.omb"},
        {&windows, "C:\\games", "sub/castle.omb", "C:\\games\\sub\\castle.omb"},
        {&windows, "C:\\games", "..\\castle.omb", "C:\\games\\..\\castle.omb"},
        {&windows, "C:\\games", "\\other\\castle.omb", "C:\\other\\castle.omb"},
        {&windows, "C:\\games", "D:castle.omb", "D:\\castle.omb"},
        {&windows, "C:\\games", "c:castle.omb", "C:\\games\\castle.omb"},
        {&windows, "C:\\games", "D:\\x\\\\y.omb", "D:\\x\\y.omb"},
        {&windows, "C:\\games", "C:/games/./castle.omb", "C:\\games\\castle.omb"},
        {&windows, "C:\\games", "\\\\server\\share\\castle.omb", "\\\\server\\share\\castle.omb"},
        {&windows, "C:\\", "castle.omb", "C:\\castle.omb"},
        {&posix, "/home/author", "castle.omb", "/home/author/castle.omb"},
        {&posix, "/home/author", "./castle.omb", "/home/author/castle.omb"},
        {&posix, "/home/author", "games//castle.omb", "/home/author/games/castle.omb"},
        {&posix, "/home/author", "../castle.omb", "/home/author/../castle.omb"},
        {&posix, "/home/author", "/tmp/./castle.omb", "/tmp/castle.omb"},
        {&posix, "/", "castle.omb", "/castle.omb"},
        {&posix, "/home/author", "my\\game.omb", "/home/author/my\\game.omb"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(AbsoluteFileName(t.name, t.current, *t.dialect), t.absolute) << t.current << " + " << t.name;
}

// The first option that decides the action wins: -v before --help gives Version, and --bogus
// before --help gives Error. After -- everything is a file name, and a lone - is one as well. Two
// files are still accepted here; OpenCommandLineFiles is what refuses them.
TEST(CommandLineArguments, ReadsOneFileHelpVersionAndRefusesUnknownOptions) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{}, A::Run, {}},
        {{"castle.omb"}, A::Run, {"castle.omb"}},
        {{"castle.omb", "castle.ocd"}, A::Run, {"castle.omb", "castle.ocd"}},
        {{"--help"}, A::Help, {}},
        {{"-h", "castle.omb"}, A::Help, {"castle.omb"}},
        {{"--version"}, A::Version, {}},
        {{"-v", "--help"}, A::Version, {}},
        {{"--", "-castle.omb", "--help"}, A::Run, {"-castle.omb", "--help"}},
        {{"-"}, A::Run, {"-"}},
        {{"--bogus", "--help"}, A::Error, {}},
    };
    for (const Case& t : cases) {
        const CommandLine line = ParseCommandLine(t.args);
        EXPECT_EQ(line.action, t.action) << testing::PrintToString(t.args);
        EXPECT_EQ(line.files, t.files) << testing::PrintToString(t.args);
    }
    // The error text has to name the option that was not understood.
    EXPECT_NE(ParseCommandLine({"--bogus"}).error.find("--bogus"), std::string::npos);
    const std::string help = HelpOutput("ombrix");
    // rfind with position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(help.rfind("Usage: ombrix [FILE]\n", 0), 0u);
    for (const char* word : {".omb", ".ombril", ".i", ".ocd", "--help", "--version"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(VersionOutput().rfind("ombrix ", 0), 0u);
    EXPECT_EQ(VersionOutput().back(), '\n');
}

TEST(CommandLineFile, EachKindFillsItsBoxesAndSelectsItsPanel) {
    struct Case {
        const char* name;
        // The number of the tab that must end up selected: 1 Edit, 2 Compile, 3 Play.
        int tab;
        // Whether the file must appear in that panel's box. A source file goes to three boxes at
        // once, an include file to Edit alone and a game to Play alone.
        bool edit, compile, play, spelling;
    };
    const Case cases[] = {
        {kSource, 2, true, true, false, true},
        {kLongSource, 2, true, true, false, true},
        {kInclude, 1, true, false, false, false},
        {kGame, 3, false, false, true, false},
    };
    for (const Case& t : cases) {
        // A new window for every case, so each starts from the old names and tab 4.
        Console k;
        const Console::State before = k.Now();
        k.c().OpenCommandLineFiles({t.name});
        const Console::State after = k.Now();
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(k.ui.messages.empty());
        EXPECT_EQ(after.tab, t.tab);
        // picOptions counts from 0 and tabs from 1, hence the subtraction.
        EXPECT_TRUE(k.c().picOptions[t.tab - 1].inView);
        // A box that does not take the file has to keep its old name, so both outcomes are
        // checked.
        EXPECT_EQ(after.edit, t.edit ? t.name : before.edit);
        EXPECT_EQ(after.compile, t.compile ? t.name : before.compile);
        EXPECT_EQ(after.play, t.play ? t.name : before.play);
        EXPECT_EQ(after.spelling, t.spelling ? t.name : before.spelling);
        // Every box that changed rebuilt its panel's script.
        EXPECT_EQ(after.compileScript != before.compileScript, t.compile);
        // Comparing the two truth values checks both directions: a changed box must rebuild its
        // script, and an untouched panel must keep the script it had.
        EXPECT_EQ(after.playScript != before.playScript, t.play);
        EXPECT_EQ(after.extractScript != before.extractScript, t.spelling);
        // The settings record keeps its values until the window closes.
        EXPECT_EQ(k.app.settings.CompileFile, "C:\\old\\compile.omb");
        EXPECT_EQ(k.app.settings.SelectedTab, "4");
    }
}

TEST(CommandLineFile, IsTheSameAsChoosingTheFileWithEachBrowseButton) {
    Console byArgument;
    byArgument.c().OpenCommandLineFiles({kLongSource});

    Console byBrowse;
    // One answer for each of the three Browse clicks below.
    byBrowse.ui.chosenFiles = {kLongSource, kLongSource, kLongSource};
    byBrowse.c().edit.btnBrowseE.Click();
    byBrowse.c().compile.btnBrowse.Click();
    byBrowse.c().spelling.btnBrowseS.Click();
    // The file argument also brings the Compile panel to the front, so the tab is selected by hand
    // here before the two windows are compared.
    byBrowse.c().tbsOptions.Select(2);

    EXPECT_EQ(byArgument.Now(), byBrowse.Now());
    EXPECT_NE(byArgument.Now().compileScript.find("CASTLE~1"), std::string::npos);
    // The default word list is named after the short form: CASTLE~1.OMB gives CASTLE~1.txt, not
    // castle keep.txt.
    EXPECT_EQ(byArgument.Now().defaultName, "(Default= CASTLE~1.txt)");
}

TEST(CommandLineFile, ARelativeNameIsTakenAgainstTheCurrentFolder) {
    Console k;
    // Changed after the window was filled, so the current folder must be read when the file is
    // opened and not remembered from start-up.
    k.platform.currentFolder = "C:\\games\\sub";
    k.c().OpenCommandLineFiles({"..\\rooms.i"});
    // The fake finds C:\games\sub\..\rooms.i only if told to.
    ASSERT_EQ(k.ui.texts(), std::vector<std::string>{"File \"C:\\games\\sub\\..\\rooms.i\" not found."});

    FakePlatform p(FakePlatform::Kind::Posix);
    RecordingUi ui;
    App app(p, ui);
    p.AddFile("/home/author/games/castle.ocd");
    p.currentFolder = "/home/author/games";
    // This window is used without Form_Load, which shows that opening a file does not depend on
    // saved settings.
    frmConsole console(app);
    console.OpenCommandLineFiles({"./castle.ocd"});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(console.play.txtFnameP.text(), "/home/author/games/castle.ocd");
    EXPECT_EQ(console.tbsOptions.selected(), 3);

    // Back to the first window, where an earlier name was refused. C:\games holds a castle.omb
    // too, so the result shows that the name was joined to the sub folder.
    k.platform.AddFile("C:\\games\\sub\\castle.omb");
    k.c().OpenCommandLineFiles({"castle.omb"});
    EXPECT_EQ(k.Now().compile, "C:\\games\\sub\\castle.omb");
}

TEST(CommandLineFile, RefusesWhatItCannotOpenWithAMessageAndChangesNothing) {
    struct Case {
        std::vector<std::string> names;
        std::string message;
        MessageIcon icon;
    };
    // The list of file types that ends the refusal of an unknown extension, kept apart to make the
    // table readable.
    const std::string types = "Ombrix opens Ombril source files (.omb, .ombril), include files (.i) and game files (.ocd).";
    const Case cases[] = {
        {{"C:\\games\\lost.omb"}, "File \"C:\\games\\lost.omb\" not found.", MessageIcon::None},
        {{"lost.ocd"}, "File \"C:\\games\\lost.ocd\" not found.", MessageIcon::None},
        {{kOther}, "Cannot open \"C:\\games\\notes.txt\": " + types, MessageIcon::None},
        {{kFolder}, "\"C:\\games\\level.omb\" is a folder, not a file.", MessageIcon::None},
        {{""}, "No file name was given.", MessageIcon::None},
        {{kSource, kGame},
         "Ombrix opens one file at a time: none of the 2 files named on the command line was opened.",
         MessageIcon::None},
        {{"D:\\broken.omb"}, "Device unavailable: D:\\broken.omb", MessageIcon::Exclamation},
    };
    for (const Case& t : cases) {
        Console k;
        // Only the existence check for this one path fails, so the other cases run as usual. A
        // device error is shown with the exclamation icon, while plain refusals have none.
        k.platform.failWhen = [](FakeOp op, const std::string& path) {
            return op == FakeOp::Exists && path == "D:\\broken.omb";
        };
        const Console::State before = k.Now();
        // The names go in as the user would give them; for lost.ocd the message has to show the
        // absolute name, C:\games\lost.ocd.
        k.c().OpenCommandLineFiles(t.names);
        SCOPED_TRACE(t.message);
        // Stops the test here when there is no message, since the lines below read the first one.
        ASSERT_EQ(k.ui.messages.size(), 1u);
        EXPECT_EQ(k.ui.messages[0].text, t.message);
        EXPECT_EQ(k.ui.messages[0].icon, t.icon);
        EXPECT_EQ(k.ui.messages[0].title, kAppTitle);
        // With two files neither is opened, not even the first, so the whole state has to be the
        // same as before.
        EXPECT_TRUE(k.Now() == before);
    }
    // Starting without a file is normal and silent, unlike an argument that is there but empty.
    Console none;
    const Console::State before = none.Now();
    none.c().OpenCommandLineFiles({});
    EXPECT_TRUE(none.ui.messages.empty());
    EXPECT_TRUE(none.Now() == before);
}

// Unlike a file argument, a drop fills the box of one panel only: a source file dropped on Edit
// leaves Compile and Spelling alone. All 20 pairs of panel and file are tried, each in a new
// window.
TEST(PanelDrop, EachPanelTakesExactlyTheKindsItsBrowseButtonIsFor) {
    const char* files[] = {kSource, kLongSource, kInclude, kGame, kOther};
    // Per panel (Edit, Compile, Play, Spelling), which of `files` it takes.
    const bool takes[4][5] = {
        {true, true, true, false, false},
        {true, true, false, false, false},
        {false, false, false, true, false},
        {true, true, false, false, false},
    };
    for (int panel = 0; panel < 4; ++panel) {
        for (int f = 0; f < 5; ++f) {
            Console k;
            k.c().tbsOptions.Select(panel + 1);
            const Console::State before = k.Now();
            SCOPED_TRACE("panel " + std::to_string(panel) + ", " + files[f]);
            // CheckDrop answers whether the drop would be taken and shows nothing; DropFiles below
            // has to give the same answer, and either makes the change or reports the refusal.
            EXPECT_EQ(k.c().CheckDrop(panel, {files[f]}).ok(), takes[panel][f]);
            EXPECT_TRUE(k.ui.messages.empty()) << "the check shows nothing";
            EXPECT_EQ(k.c().DropFiles(panel, {files[f]}), takes[panel][f]);
            // For a refused file this stays the expected state; for an accepted one it is replaced
            // by what the Browse button produces.
            Console::State expected = before;
            if (takes[panel][f]) {
                // Exactly that panel's box changed, as its Browse button would change it.
                Console browsed;
                // The same tab is selected as in the window under test, because the comparison
                // includes the tab.
                browsed.c().tbsOptions.Select(panel + 1);
                browsed.ui.chosenFiles = {files[f]};
                Panel& p = *browsed.c().panels()[static_cast<std::size_t>(panel)];
                // The order has to match the panel numbers used by CheckDrop, panels() and the
                // rows of takes.
                Button* browse[] = {&browsed.c().edit.btnBrowseE, &browsed.c().compile.btnBrowse,
                                    &browsed.c().play.btnBrowseP, &browsed.c().spelling.btnBrowseS};
                browse[panel]->Click();
                // Shows that the Browse button did fill this panel's box, so the comparison below
                // is made against a real change.
                EXPECT_EQ(p.FileBox().text(), files[f]);
                expected = browsed.Now();
                EXPECT_TRUE(k.ui.messages.empty());
            } else {
                ASSERT_EQ(k.ui.messages.size(), 1u);
                // The refusal must quote the name of the dropped file.
                EXPECT_NE(k.ui.messages[0].text.find(std::string("\"") + files[f] + "\""), std::string::npos)
                    << k.ui.messages[0].text;
            }
            EXPECT_TRUE(k.Now() == expected);
        }
    }
}

TEST(PanelDrop, SeveralFilesAFolderOrAMissingFileAreRefusedWithoutAChange) {
    struct Case {
        std::vector<std::string> names;
        std::string message;
    };
    // Both files in the first case would suit the Compile panel, so they are refused for their
    // number alone. The folder has a source extension and is still reported as a folder, and the
    // missing file is reported as missing rather than as the wrong kind.
    const Case cases[] = {
        {{kSource, kLongSource}, "Drop one file at a time: the Compile panel takes a source file (.omb, .ombril)."},
        {{}, "Only a file can be dropped on a panel."},
        {{kFolder}, "\"C:\\games\\level.omb\" is a folder, not a file."},
        {{"C:\\games\\gone.omb"}, "File \"C:\\games\\gone.omb\" not found."},
        {{kGame}, "The Compile panel takes a source file (.omb, .ombril), not \"C:\\games\\castle.ocd\"."},
    };
    for (const Case& t : cases) {
        Console k;
        k.c().tbsOptions.Select(2);
        const Console::State before = k.Now();
        // The reason given by CheckDrop has to be the very text that DropFiles then shows, so the
        // two cannot disagree.
        EXPECT_EQ(k.c().CheckDrop(1, t.names).refusal, t.message);
        EXPECT_FALSE(k.c().DropFiles(1, t.names));
        EXPECT_EQ(k.ui.texts(), std::vector<std::string>{t.message});
        EXPECT_TRUE(k.Now() == before);
    }
    Console k;
    // Panels run from 0 to 3. A number on either side of that range is refused, even with a good
    // source file, instead of being used as an index.
    EXPECT_FALSE(k.c().CheckDrop(4, {kSource}).ok());
    EXPECT_FALSE(k.c().CheckDrop(-1, {kSource}).ok());
}

}  // namespace
