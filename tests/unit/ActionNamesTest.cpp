// What the three script actions hand to their programs: the names of the
// files that their checks found, never an empty name, never a name that a
// program could take for a switch, and a window title that says what runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "console/PlayPanel.h"
#include "console/SpellingPanel.h"
#include "scripts/CommandScript.h"

namespace ombrix::test {
namespace {

using Kind = FakePlatform::Kind;

// One machine with every program present; the three panels on it.
struct Actions {
    // Every path set here is also added as a file, so a run that doesn't start in these tests
    // can't be blamed on an absent program. The paths differ per action, which lets the expected
    // lines tell which program was called.
    explicit Actions(Kind kind) : fake(kind), app(fake, ui), compile(app), play(app), spelling(app) {
        const bool windows = kind == Kind::Windows;
        auto& s = app.settings;
        s.CompilerPath = windows ? "C:\\O\\ombril.exe" : "/o/ombril";
        s.PlayerConsolePath = windows ? "C:\\O\\orun.exe" : "/o/orun";
        s.ExtractorPath = windows ? "C:\\O\\omex.exe" : "/o/omex";
        s.WordProcessorPath = windows ? "C:\\O\\wp.exe" : "/o/wp";
        for (const auto* p : {&s.CompilerPath, &s.PlayerConsolePath, &s.ExtractorPath, &s.WordProcessorPath})
            fake.AddFile(*p);
        // With this choice the Play runs below are expected to call PlayerConsolePath.
        play.optPlayer.UserClick(1);
    }
    // Presses one action and gives the bytes its run was started with
    // (empty when nothing started).
    std::string Run(const std::string& action, const std::string& typed) {
        // Without this, an action that starts nothing would return the bytes of the run before it.
        // It also makes started.at(0) in the tests refer to the latest action.
        fake.started.clear();
        if (action == "Compile") {
            compile.txtFname.SetText(typed);
            compile.btnCompile.Click();
        } else if (action == "Play") {
            play.txtFnameP.SetText(typed);
            play.btnPlay.Click();
        } else {
            // Any action name other than Compile or Play ends up here, so a misspelt one would
            // extract without complaint.
            spelling.txtFnameS.SetText(typed);
            spelling.btnExtract.Click();
        }
        return fake.started.empty() ? std::string() : fake.started.back().scriptBytes;
    }
    // Members are built in this order whatever the constructor's list says: app needs fake and ui,
    // and the panels need app. Moving app above ui would hand it an object not yet built.
    FakePlatform fake;
    RecordingUi ui;
    App app;
    CompilePanel compile;
    PlayPanel play;
    SpellingPanel spelling;
};

// A plain substring test. Expected parts that end in a line break therefore also prove that
// nothing, such as an extension or a further argument, follows the name.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// The short forms of source and game differ in their number, so a mix-up shows: ADVENT~1.OMB must
// give the compiler ADVENT~1, while ADVENT~2.OCD must give the player ADVENT~2. The extracted text
// is named after the source, hence ADVENT~1.txt. On Posix the long name is used with its extension
// dropped.
TEST(ActionNames, ANameTypedWithoutItsExtensionRunsTheFilesTheChecksFound) {
    struct Case {
        Kind kind;
        std::string typed;
        std::vector<std::string> files;             // present, with their short forms on Windows
        std::vector<std::string> shortForms;
        std::string compileLine, playLine, extractLine, opened;  // what each run must hold
    } cases[] = {
        {Kind::Posix, "/g/adventure", {"/g/adventure.omb", "/g/adventure.ocd"}, {}, "'/o/ombril' adventure -List",
         "'/o/orun' adventure\n", "'/o/omex' adventure\n", "'/o/wp'  adventure.txt\n"},
        {Kind::Windows, "C:\\g\\adventure", {"C:\\g\\adventure.omb", "C:\\g\\adventure.ocd"},
         {"C:\\G\\ADVENT~1.OMB", "C:\\G\\ADVENT~2.OCD"}, "\"C:\\O\\ombril.exe\" ADVENT~1 -List",
         "\"C:\\O\\orun.exe\" ADVENT~2\r\n", "\"C:\\O\\omex.exe\" ADVENT~1\r\n", "\"C:\\O\\wp.exe\"  ADVENT~1.txt\r\n"},
        // Typed with another extension that exists too: the source found is
        // what the compiler and the extractor are given.
        {Kind::Windows, "C:\\g\\adventure.log", {"C:\\g\\adventure.log", "C:\\g\\adventure.omb", "C:\\g\\adventure.ocd"},
         {"C:\\G\\ADVENT~3.LOG", "C:\\G\\ADVENT~1.OMB", "C:\\G\\ADVENT~2.OCD"}, "\"C:\\O\\ombril.exe\" ADVENT~1 -List",
         "\"C:\\O\\orun.exe\" ADVENT~2\r\n", "\"C:\\O\\omex.exe\" ADVENT~1\r\n", "\"C:\\O\\wp.exe\"  ADVENT~1.txt\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Actions a(c.kind);
        // Files and short forms are paired by position. The Posix case has no short forms, so the
        // check on the index leaves its map empty.
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            a.fake.AddFile(c.files[i]);
            if (i < c.shortForms.size()) a.fake.shortNames[c.files[i]] = c.shortForms[i];
        }
        const std::string compiled = a.Run("Compile", c.typed);
        EXPECT_TRUE(Holds(compiled, c.compileLine)) << compiled;
        // Still the Compile run, because the list is cleared only by the next call of Run.
        EXPECT_TRUE(Holds(a.fake.started.at(0).scriptBytes, c.compileLine));
        const std::string played = a.Run("Play", c.typed);
        EXPECT_TRUE(Holds(played, c.playLine)) << played;
        const std::string extracted = a.Run("Extract", c.typed);
        // Extracting and opening the text belong to one script, so both lines are looked for in
        // the same bytes.
        EXPECT_TRUE(Holds(extracted, c.extractLine)) << extracted;
        EXPECT_TRUE(Holds(extracted, c.opened)) << extracted;
        // Covers all three actions, as nothing clears the messages in between. The front() call is
        // evaluated only when the check fails, and then the list is not empty.
        EXPECT_TRUE(a.ui.messages.empty()) << a.ui.messages.front().text;
    }
}

TEST(ActionNames, AFileGoneBeforeItsShortNameIsKnownStartsNothing) {
    // The checks found the file, but its short form cannot be had (it went
    // in between): the program would get no name, so nothing starts.
    Actions a(Kind::Windows);
    a.fake.AddFile("C:\\g\\adventure.omb");
    a.fake.AddFile("C:\\g\\adventure.ocd");
    // An empty entry differs from no entry: the dash test below sets none, and its Windows runs
    // are still expected to start with the long name. Both files get one because Play depends on
    // the game, the other two actions on the source.
    a.fake.shortNames["C:\\g\\adventure.omb"] = "";
    a.fake.shortNames["C:\\g\\adventure.ocd"] = "";
    for (const std::string action : {"Compile", "Play", "Extract"}) {
        SCOPED_TRACE(action);
        // Clearing per action lets the count below prove exactly one message for each.
        a.ui.messages.clear();
        EXPECT_EQ(a.Run(action, "C:\\g\\adventure"), "");
        ASSERT_EQ(a.ui.messages.size(), 1u);
        EXPECT_TRUE(Holds(a.ui.messages[0].text, "not found")) << a.ui.messages[0].text;
    }
}

// A name such as -Full is given as ./-Full or .\-Full, which still names the file in the current
// folder but no longer begins with a dash. The rule has to hold for the derived names too: the
// listing the viewer opens and the text the word processor opens.
TEST(ActionNames, NamesStartingWithADashCannotBeTakenForSwitches) {
    struct Case {
        Kind kind;
        std::string folder;
        std::vector<std::string> expected;  // compiler, listing, player, extractor, word processor
    } cases[] = {
        {Kind::Posix, "/g/", {"'/o/ombril' ./-Full -List", "xdg-open ./-Full.lis </dev/null", "'/o/orun' ./-Full\n",
                              "'/o/omex' ./-Full\n", "'/o/wp'  ./-Full.txt\n"}},
        {Kind::Windows, "C:\\g\\", {"\"C:\\O\\ombril.exe\" .\\-Full -List", "notepad .\\-Full.lis\r\n",
                                    "\"C:\\O\\orun.exe\" .\\-Full\r\n", "\"C:\\O\\omex.exe\" .\\-Full\r\n",
                                    "\"C:\\O\\wp.exe\"  .\\-Full.txt\r\n"}},
    };
    for (const auto& c : cases) {
        Actions a(c.kind);
        a.fake.AddFile(c.folder + "-Full.omb");
        a.fake.AddFile(c.folder + "-Full.ocd");
        const std::string compiled = a.Run("Compile", c.folder + "-Full.omb");
        EXPECT_TRUE(Holds(compiled, c.expected[0])) << compiled;
        // The compile script also opens the listing, so its bytes are searched twice.
        EXPECT_TRUE(Holds(compiled, c.expected[1])) << compiled;
        const std::string played = a.Run("Play", c.folder + "-Full.ocd");
        EXPECT_TRUE(Holds(played, c.expected[2])) << played;
        const std::string extracted = a.Run("Extract", c.folder + "-Full.omb");
        EXPECT_TRUE(Holds(extracted, c.expected[3])) << extracted;
        EXPECT_TRUE(Holds(extracted, c.expected[4])) << extracted;
        EXPECT_TRUE(a.ui.messages.empty()) << a.ui.messages.front().text;
    }
}

// The title carries the name without folder or extension, whether the extension was typed
// (Compile, Extract) or not (Play). The blank in the name stays as it is, with no quotes.
TEST(ActionNames, EachRunIsTitledWithItsActionAndFile) {
    Actions a(Kind::Posix);
    a.fake.AddFile("/g/my game.omb");
    a.fake.AddFile("/g/my game.ocd");
    // The UTF-8 bytes of an en dash, spelled out so that the test doesn't depend on the source
    // file's encoding.
    const std::string dash = "\xe2\x80\x93";
    a.Run("Compile", "/g/my game.omb");
    EXPECT_EQ(a.fake.started.at(0).title, "Ombrix " + dash + " Compile my game");
    a.Run("Play", "/g/my game");
    EXPECT_EQ(a.fake.started.at(0).title, "Ombrix " + dash + " Play my game");
    a.Run("Extract", "/g/my game.omb");
    EXPECT_EQ(a.fake.started.at(0).title, "Ombrix " + dash + " Extract my game");
}

TEST(ActionNames, WithoutATerminalEachActionSaysWhatToInstall) {
    Actions a(Kind::Posix);
    a.fake.AddFile("/g/game.omb");
    a.fake.AddFile("/g/game.ocd");
    // Programs and files are all present, so the refused start is the one obstacle left, and its
    // text must reach the user unchanged.
    a.fake.scriptsStart = Failure{"No terminal program was found. Please install xterm."};
    for (const std::string action : {"Compile", "Play", "Extract"}) {
        SCOPED_TRACE(action);
        a.ui.messages.clear();
        // Play is given the source's name here and must still get as far as the start, not stop
        // with a complaint about the file.
        EXPECT_EQ(a.Run(action, "/g/game.omb"), "");
        ASSERT_EQ(a.ui.messages.size(), 1u);
        EXPECT_EQ(a.ui.messages[0].text, "No terminal program was found. Please install xterm.");
        EXPECT_EQ(a.ui.messages[0].icon, MessageIcon::Exclamation);
        // A script that could not be started must not stay behind in the folder.
        EXPECT_FALSE(a.fake.Has("/opt/ombrix/~ombrilcon.sh"));
    }
}

}  // namespace ombrix::test
