// The Play panel's script text in both dialects, its file dialogs and the
// Play action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayPanelFixture.h"
#include "ShText.h"
#include "scripts/CommandScript.h"

namespace ombrix::test {
namespace {

using Kind = FakePlatform::Kind;

// Drives the Play panel through a PlayBench, which joins the panel to a fake platform and a
// recording user interface, and compares the results as exact text. The script tests read the
// command box after a name, option or player changes; the action tests click btnPlay and look at
// the file written, the program started and the messages shown. AddPlayersAndGame takes the player
// locations from the settings, so a test that alters a location afterwards must add the new file
// itself. A written script has one more line end than the text in the command box.
const char* const kGame = R"(C:\Games\mygame.ocd)";
// Where the Windows script is written on the fake machine; the action tests look here both for its
// content and for its absence.
const char* const kBatch = R"(C:\Apps\Ombrix\~ombrilcon.bat)";

// Lines joined, each ending CR LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    // The last line is ended too, so Lines({"A"}) gives A and one CR LF. The tests add a second CR
    // LF themselves when they compare with the file on disk.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Each row gives the whole script for a file name with player 1, the default of Start. The name is
// cut into drive, folder and base name: C:\Games\mygame.ocd gives a drive line, a cd line that
// keeps the closing backslash, and a player line without the extension. A part that is absent
// drops its line, so C:mygame.ocd has no cd line and a bare name gives the player line alone.
TEST(PlayPanelScript, FileNamesGiveTheDocumentedLines) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        {R"(C:\Games\mygame.ocd)", {"C:", R"(cd "\Games\")", R"("C:\P\con.exe" mygame)"}},
        {"mygame.ocd", {R"("C:\P\con.exe" mygame)"}},
        {R"(C:\mygame.ocd)", {"C:", R"(cd "\")", R"("C:\P\con.exe" mygame)"}},
        {"C:mygame.ocd", {"C:", R"("C:\P\con.exe" mygame)"}},
        {R"(\\server\share\games\mygame.ocd)", {R"(cd "\\server\share\games\")", R"("C:\P\con.exe" mygame)"}},
        {R"(C:\Games\abcdefgh.ocd)", {"C:", R"(cd "\Games\")", R"("C:\P\con.exe" abcdefgh)"}},
        // Nine characters: the short form's base name, or nothing when the
        // file does not exist.
        {R"(C:\Games\adventure.ocd)", {"C:", R"(cd "\Games\")", R"("C:\P\con.exe" ADVENT~1)"}},
        {R"(C:\Games\adventurx.ocd)", {"C:", R"(cd "\Games\")", R"("C:\P\con.exe" )"}},
        {R"(C:\my.games\my.game.ocd)", {"C:", R"(cd "\my.games\")", R"("C:\P\con.exe" my.game)"}},
        {"", {R"("C:\P\con.exe" )"}},
        // A blank keeps the game name in one piece.
        {R"(C:\Games\my game.ocd)", {"C:", R"(cd "\Games\")", R"("C:\P\con.exe" "my game")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayBench b;
        // Only adventure.ocd has a short name. Its base name has nine characters, so the script
        // takes ADVENT~1 from this path; adventurx.ocd is just as long but has no entry, so its
        // player line stops after the blank.
        b.platform.shortNames[R"(C:\Games\adventure.ocd)"] = R"(C:\GAMES\ADVENT~1.OCD)";
        b.Start(c.file);
        EXPECT_EQ(b.script(), Lines(c.lines));
    }
}

// The limit counts the base name without folder or extension: abcdefgh has eight characters and
// causes no query, abcdefghi has nine and causes exactly one.
TEST(PlayPanelScript, ShortNamesAreAskedForOnlyForLongBaseNames) {
    PlayBench b;
    b.Start(R"(C:\Games\abcdefgh.ocd)");
    EXPECT_TRUE(b.platform.shortNameQueries.empty());
    // Setting the text must rebuild the script by itself, since nothing else happens before the
    // query list is read. The query carries the full path, not the base name.
    b.panel.txtFnameP.SetText(R"(C:\Games\abcdefghi.ocd)");
    EXPECT_EQ(b.platform.shortNameQueries, std::vector<std::string>{R"(C:\Games\abcdefghi.ocd)"});
}

TEST(PlayPanelScript, WorkedExample) {
    PlayBench b;
    b.Start(kGame);
    b.panel.chkTrace.UserClick();
    // Recording option 1 belongs to the console player, which Start has already selected, so the
    // line gains -L and keeps con.exe.
    b.panel.optRecord.UserClick(1);
    EXPECT_EQ(b.script(), Lines({"C:", R"(cd "\Games\")", R"("C:\P\con.exe" mygame -t -L)"}));
    b.panel.chkPlayback.UserClick();
    EXPECT_EQ(b.script(), Lines({"C:", R"(cd "\Games\")", R"("C:\P\con.exe" mygame -t -L < mygame12.log)"}));
    // The stem keeps the folder and loses only the extension, while the player line uses just its
    // last part.
    EXPECT_EQ(b.panel.Stem(), R"(C:\Games\mygame)");
    // Each text brings its own leading blank, so the pieces can be appended to the game name as
    // they are, and an option that is off is an empty string.
    const PlayOptions expected{"", " -t", "", " -L", " < mygame12.log"};
    EXPECT_EQ(b.panel.Options(), expected);
}

TEST(PlayPanelScript, PlayerPathComesFromTheSelectedVersion) {
    PlayBench b;
    // Emptied while player 0 is about to be chosen: the first two scripts must not be affected,
    // and the empty location shows only once option 1 is clicked.
    b.app.settings.PlayerConsolePath.clear();
    b.Start(kGame, 0);
    EXPECT_EQ(b.script(), Lines({"C:", R"(cd "\Games\")", R"("C:\P\gui.exe" mygame)"}));
    b.panel.optPlayer.UserClick(2);
    EXPECT_EQ(b.script(), Lines({"C:", R"(cd "\Games\")", R"("C:\P\dos.exe" mygame)"}));
    // An empty location gives two double quotes.
    b.panel.optPlayer.UserClick(1);
    EXPECT_EQ(b.script(), Lines({"C:", R"(cd "\Games\")", R"("" mygame)"}));
}

// Names that hold blanks or characters an interpreter acts on reach the
// player unchanged, as one argument or one redirect target.
struct HostileName {
    // The base name alone; the tests add the folder, .ocd for the game and .log for the recording.
    const char* name;
    const char* batch;     // the game name as the Windows script spells it
    const char* batchLog;  // name + ".log" there
    const char* sh;        // the game name as the POSIX script spells it
    const char* shLog;     // "logs/" + name + ".log" there
};
// The Windows spellings put double quotes around blanks and around ; & | > and %, double the
// percent sign, and leave it's, $HOME and `id` bare. The POSIX spellings use single quotes and
// write an inner one as '\'', so it's becomes 'it'\''s'. The last row is the plain case that must
// stay unquoted in both.
const HostileName kHostile[] = {
    {"my game", R"("my game")", R"("my game.log")", "'my game'", "'logs/my game.log'"},
    {"it's", "it's", "it's.log", R"('it'\''s')", R"('logs/it'\''s.log')"},
    {"$HOME", "$HOME", "$HOME.log", "'$HOME'", "'logs/$HOME.log'"},
    {"`id`", "`id`", "`id`.log", "'`id`'", "'logs/`id`.log'"},
    {"a;b", R"("a;b")", R"("a;b.log")", "'a;b'", "'logs/a;b.log'"},
    {"a&b", R"("a&b")", R"("a&b.log")", "'a&b'", "'logs/a&b.log'"},
    {"50%", R"("50%%")", R"("50%%.log")", "'50%'", "'logs/50%.log'"},
    {"a|b>c", R"("a|b>c")", R"("a|b>c.log")", "'a|b>c'", "'logs/a|b>c.log'"},
    {"mygame", "mygame", "mygame.log", "mygame", "logs/mygame.log"},
};

TEST(PlayPanelScript, HostileNamesStayOneArgumentOnWindows) {
    for (const HostileName& h : kHostile) {
        SCOPED_TRACE(h.name);
        PlayBench b;
        // The folder has a blank as well, so every row also tests the quoting of the cd line.
        const std::string game = std::string(R"(C:\My Games\)") + h.name + ".ocd";
        // Players and game must exist, because btnPlay looks for them and would otherwise show a
        // message and write nothing.
        b.AddPlayersAndGame(game);
        b.Start(game);
        // Ticking replay enables the log box and puts the redirect into the script, so it comes
        // before the log name is set.
        b.panel.chkPlayback.UserClick();
        b.panel.txtLogfile.SetText(std::string(h.name) + ".log");
        // A relative log name is looked up in the game's folder, so the log has to lie beside the
        // game.
        b.platform.AddFile(std::string(R"(C:\My Games\)") + h.name + ".log");
        const std::string script =
            Lines({"C:", R"(cd "\My Games\")", std::string(R"("C:\P\con.exe" )") + h.batch + " < " + h.batchLog});
        EXPECT_EQ(b.script(), script);
        b.panel.btnPlay.Click();
        EXPECT_TRUE(b.ui.messages.empty()) << b.ui.messages.front().text;
        // Comparing the bytes on disk shows that the names are not quoted or changed a second time
        // between the command box and the file.
        EXPECT_EQ(b.platform.files[kBatch], script + "\r\n");
    }
}

TEST(PlayPanelScript, HostileNamesStayOneArgumentOnPosix) {
    for (const HostileName& h : kHostile) {
        SCOPED_TRACE(h.name);
        PlayBench b(Kind::Posix);
        const std::string game = std::string("/home/author/my games/") + h.name + ".ocd";
        b.AddPlayersAndGame(game);
        b.Start(game);
        b.panel.chkTrace.UserClick();
        b.panel.chkPlayback.UserClick();
        // The log lies in a subfolder, so the quotes must enclose the whole relative path, as in
        // 'logs/a;b.log', and not just the file name.
        b.panel.txtLogfile.SetText(std::string("logs/") + h.name + ".log");
        b.platform.AddFile(std::string("/home/author/my games/logs/") + h.name + ".log");
        // The POSIX script changes folder in a single step and saves the player's exit status on
        // the line right after the player, because the next command would overwrite $?. The
        // player's location is in quotes even though it holds no special character.
        const std::string script = ShCd("/home/author/my games/") + "'/opt/p/con' " + h.sh + " -t < " + h.shLog +
                                   "\nombrix_player=$?\n" + ShRunEnd("The player", "player");
        EXPECT_EQ(b.script(), script);
        b.panel.btnPlay.Click();
        EXPECT_TRUE(b.ui.messages.empty()) << b.ui.messages.front().text;
        EXPECT_EQ(b.platform.files["/opt/ombrix/~ombrilcon.sh"], script + "\n");
        // An assertion rather than an expectation, since the next lines read element 0.
        ASSERT_EQ(b.platform.started.size(), 1u);
        EXPECT_EQ(b.platform.started[0].scriptBytes, script + "\n");
        // The command runs run1.sh, not the ~ombrilcon.sh checked above, yet the script bytes
        // recorded at the start equal those of ~ombrilcon.sh.
        EXPECT_EQ(b.platform.started[0].commandLine, "sh '/opt/ombrix/run1.sh'");
    }
}

TEST(PlayPanelScript, FileDialogsOfferTheirFilesAndKeepTheTextOnCancel) {
    PlayBench b;
    b.Start(kGame);
    const std::string before = b.script();

    // Cancelled: the dialog gives the initial name back; a chooser that
    // gives nothing changes nothing either.
    b.panel.btnBrowseP.Click();
    // One queued entry answers one chooser. The first click found the queue empty and got the
    // initial name; the second gets this empty string.
    b.ui.chosenFiles.push_back("");
    b.panel.btnBrowseP.Click();
    EXPECT_EQ(b.panel.txtFnameP.text(), kGame);
    EXPECT_EQ(b.script(), before);

    b.ui.chosenFiles.push_back(R"(D:\Other\zork.ocd)");
    b.panel.btnBrowseP.Click();
    EXPECT_EQ(b.panel.txtFnameP.text(), R"(D:\Other\zork.ocd)");
    EXPECT_EQ(b.script(), Lines({"D:", R"(cd "\Other\")", R"("C:\P\con.exe" zork)"}));

    // Two cancelled clicks and one answered click. All three open on kGame, because the text
    // changes only after the third has closed.
    ASSERT_EQ(b.ui.choosers.size(), 3u);
    for (const auto& c : b.ui.choosers) {
        EXPECT_EQ(c.title, "Select game file");
        EXPECT_EQ(c.filter, "Game ('Ocode') File (*.ocd)|*.ocd|All Files (*.*)|*.*");
        EXPECT_EQ(c.initialName, kGame);
    }

    b.panel.chkPlayback.UserClick();
    const std::string replaying = b.script();
    // Nothing is queued, so the chooser returns its initial name, which is the full path
    // D:\Other\mygame12.log. The box must still read mygame12.log: cancelling may not turn a
    // relative name into a full one.
    b.panel.btnBrowselog.Click();
    EXPECT_EQ(b.script(), replaying);
    EXPECT_EQ(b.panel.txtLogfile.text(), "mygame12.log");
    b.ui.chosenFiles.push_back(R"(C:\Logs\run 2.log)");
    b.panel.btnBrowselog.Click();
    EXPECT_EQ(b.panel.txtLogfile.text(), R"(C:\Logs\run 2.log)");
    // The option text keeps the log name as typed; the quotes that the blank calls for appear only
    // in the script, as the next check shows.
    EXPECT_EQ(b.panel.Options().PlaybackRedirect, R"( < C:\Logs\run 2.log)");
    EXPECT_EQ(b.script(), Lines({"D:", R"(cd "\Other\")", R"("C:\P\con.exe" zork < "C:\Logs\run 2.log")"}));
    ASSERT_EQ(b.ui.choosers.size(), 5u);
    EXPECT_EQ(b.ui.choosers[3].title, "Select command-log file");
    EXPECT_EQ(b.ui.choosers[3].filter, "Log File (*.log)|*.log|All Files (*.*)|*.*");
    // The log chooser opens in the game's folder, where a relative log name
    // is read.
    EXPECT_EQ(b.ui.choosers[3].initialName, R"(D:\Other\mygame12.log)");
    EXPECT_EQ(b.ui.choosers[4].initialName, R"(D:\Other\mygame12.log)");
}

// The GUI player opens in a normal window and the two console players open maximized. Each row
// also checks that the chosen location and the trace switch reach the script that is started.
TEST(PlayPanelAction, WritesTheScriptAndStartsItInTheVersionsWindowStyle) {
    struct Case {
        int player;
        const char* line;
        WindowStyle style;
    } cases[] = {
        {0, R"("C:\P\gui.exe" mygame -t)", WindowStyle::NormalFocus},
        {1, R"("C:\P\con.exe" mygame -t)", WindowStyle::MaximizedFocus},
        {2, R"("C:\P\dos.exe" mygame -t)", WindowStyle::MaximizedFocus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        PlayBench b;
        b.AddPlayersAndGame(kGame);
        b.Start(kGame, c.player);
        b.panel.chkTrace.UserClick();
        b.panel.btnPlay.Click();
        EXPECT_TRUE(b.ui.messages.empty());
        const std::string script = Lines({"C:", R"(cd "\Games\")", c.line});
        EXPECT_EQ(b.platform.files[kBatch], script + "\r\n");
        ASSERT_EQ(b.platform.started.size(), 1u);
        // The file on disk and the bytes seen at the start are checked apart: the second check
        // shows that the script was already complete when it was started.
        EXPECT_EQ(b.platform.started[0].scriptBytes, script + "\r\n");
        EXPECT_EQ(b.platform.started[0].style, c.style);
        EXPECT_EQ(b.platform.started[0].kind, StartKind::Script);
    }
}

// The setup of a row runs after Start and changes settings or files without touching the panel, so
// the command box is out of date when btnPlay is clicked. The click has to build the script again;
// running the text already in the box would use the old player location or miss the short name.
TEST(PlayPanelAction, RebuildsWithTheCurrentLocationsAndLooksForTheGameFile) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(PlayBench&)> setUp;
        const char* line;
    } cases[] = {
        // A player location changed since the last build.
        {"new location", kGame, [](PlayBench& b) { b.app.settings.PlayerConsolePath = R"(C:\New\orun.exe)"; },
         R"("C:\New\orun.exe" mygame)"},
        // The game file is always the stem's .ocd file.
        {"other extension", R"(C:\Games\mygame.txt)", [](PlayBench&) {}, R"("C:\P\con.exe" mygame)"},
        {"long name", R"(C:\Games\adventure.ocd)",
         [](PlayBench& b) {
             // The game is looked for under its long name while the script uses the short one, so
             // this row needs both the file and its short name.
             b.platform.AddFile(R"(C:\Games\adventure.ocd)");
             b.platform.shortNames[R"(C:\Games\adventure.ocd)"] = R"(C:\GAMES\ADVENT~1.OCD)";
         },
         R"("C:\P\con.exe" ADVENT~1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBench b;
        b.AddPlayersAndGame(kGame);
        b.Start(c.file);
        c.setUp(b);
        // Adds the location that is set now. The first row needs this for its new program; for the
        // others the file is already there.
        b.platform.AddFile(b.app.settings.PlayerConsolePath);
        b.panel.btnPlay.Click();
        EXPECT_TRUE(b.ui.messages.empty()) << b.ui.messages.front().text;
        EXPECT_EQ(b.platform.files[kBatch], Lines({"C:", R"(cd "\Games\")", c.line}) + "\r\n");
    }

    // A bare name is looked up in the current folder.
    PlayBench b;
    // This is the fake's current folder. A name without a folder gives no cd line, so the script
    // relies on the folder it is started in.
    b.AddPlayersAndGame(R"(C:\Apps\Ombrix\mygame.ocd)");
    b.Start("mygame.ocd");
    b.panel.btnPlay.Click();
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_EQ(b.platform.files[kBatch], Lines({R"("C:\P\con.exe" mygame)"}) + "\r\n");
}

// Each row starts from a setup that could play and then breaks something. The click must show
// exactly one message, write no batch file, start nothing and leave the command box as it was.
TEST(PlayPanelAction, RefusesWithOneMessageBeforeAnythingIsWritten) {
    // The row with no player location spells its message out in full: the empty location leaves
    // two blanks before "not found".
    const std::string notFound = " not found. Please check program location settings.";
    struct Case {
        const char* name;
        int player;
        std::function<void(PlayBench&)> setUp;
        std::string message;
    } cases[] = {
        {"console player missing", 1, [](PlayBench& b) { b.platform.files.erase(R"(C:\P\con.exe)"); },
         R"(Windows Console player program C:\P\con.exe)" + notFound},
        {"GUI player missing", 0, [](PlayBench& b) { b.platform.files.erase(R"(C:\P\gui.exe)"); },
         R"(Windows GUI player program C:\P\gui.exe)" + notFound},
        {"MSDOS player missing", 2, [](PlayBench& b) { b.platform.files.erase(R"(C:\P\dos.exe)"); },
         R"(MSDOS player program C:\P\dos.exe)" + notFound},
        {"player not set", 1, [](PlayBench& b) { b.app.settings.PlayerConsolePath.clear(); },
         "Windows Console player program  not found. Please check program location settings."},
        {"player lookup fails", 1,
         [](PlayBench& b) { b.platform.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Exists; }; },
         R"(Windows Console player program C:\P\con.exe)" + notFound},
        {"game missing", 1, [](PlayBench& b) { b.platform.files.erase(kGame); },
         R"(Ombril game file "C:\Games\mygame.ocd" not found)"},
        // The player is checked first.
        {"both missing", 1,
         [](PlayBench& b) {
             b.platform.files.erase(kGame);
             b.platform.files.erase(R"(C:\P\con.exe)");
         },
         R"(Windows Console player program C:\P\con.exe)" + notFound},
        {"long name of a missing game", 1,
         [](PlayBench& b) { b.panel.txtFnameP.SetText(R"(C:\Games\adventure.ocd)"); },
         R"(Ombril game file "C:\Games\adventure.ocd" not found)"},
        {"replay without a log name", 1,
         [](PlayBench& b) {
             // Replay must be on for the log name to matter; an empty name then gets its own
             // message rather than the one for a missing file.
             b.panel.chkPlayback.UserClick();
             b.panel.txtLogfile.SetText("");
         },
         PlayPanel::MissingLogMessage()},
        // A relative log name is read in the game's folder, where the script
        // runs: a file of that name elsewhere does not count.
        {"replay of a missing log", 1,
         [](PlayBench& b) {
             b.platform.AddFile(b.platform.currentFolder + R"(\run.log)");
             b.platform.AddFile(R"(C:\Logs\run.log)");
             b.panel.chkPlayback.UserClick();
             b.panel.txtLogfile.SetText("run.log");
         },
         PlayPanel::LogNotFoundMessage("run.log")},
        {"replay of a missing log by its full name", 1,
         [](PlayBench& b) {
             // The opposite of the row above: run.log is in the game's folder, but the typed name
             // points to another folder and must be used as it stands.
             b.platform.AddFile(R"(C:\Games\run.log)");
             b.panel.chkPlayback.UserClick();
             b.panel.txtLogfile.SetText(R"(C:\Logs\run.log)");
         },
         PlayPanel::LogNotFoundMessage(R"(C:\Logs\run.log)")},
        {"log lookup fails", 1,
         [](PlayBench& b) {
             // The file exists, yet looking it up fails, and that counts as not found. The
             // condition names this one path because the player and the game are looked up with
             // the same operation and must still be found.
             b.platform.AddFile(R"(C:\Games\run.log)");
             b.platform.failWhen = [](FakeOp op, const std::string& path) {
                 return op == FakeOp::Exists && path == R"(C:\Games\run.log)";
             };
             b.panel.chkPlayback.UserClick();
             b.panel.txtLogfile.SetText("run.log");
         },
         PlayPanel::LogNotFoundMessage("run.log")},
        {"double quote in the game name", 1,
         [](PlayBench& b) {
             // The file is added, so only the double quote can be the reason for the refusal. The
             // message names the base name, not the whole path.
             b.platform.AddFile(R"(C:\Games\my"game.ocd)");
             b.panel.txtFnameP.SetText(R"(C:\Games\my"game.ocd)");
         },
         UnsafeNameMessage(R"(my"game)")},
        {"double quote in the log name", 1,
         [](PlayBench& b) {
             b.panel.chkPlayback.UserClick();
             // No such log is added, yet the message is about the name: the double quote is
             // reported ahead of the missing file.
             b.panel.txtLogfile.SetText(R"(a"b.log)");
         },
         UnsafeNameMessage(R"(a"b.log)")},
        {"line end in the player location", 1,
         [](PlayBench& b) {
             // A line end in the location would close the script line early and make the rest a
             // command of its own. The same text is added as a file, so the lookup succeeds and
             // the check of the name has to refuse it.
             b.app.settings.PlayerConsolePath = "C:\\P\\con.exe\r\nformat c:";
             b.platform.AddFile(b.app.settings.PlayerConsolePath);
         },
         UnsafeNameMessage("C:\\P\\con.exe\r\nformat c:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBench b;
        b.AddPlayersAndGame(kGame);
        b.Start(kGame, c.player);
        c.setUp(b);
        // Some rows change settings or files behind the panel's back. Building here brings the box
        // up to date, so that the comparison after the click measures the click alone.
        b.panel.BuildPlayScript();
        const std::string before = b.script();
        b.panel.btnPlay.Click();
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, c.message);
        EXPECT_EQ(b.ui.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(b.ui.messages[0].title, kAppTitle);
        EXPECT_FALSE(b.platform.Has(kBatch));
        EXPECT_TRUE(b.platform.started.empty());
        EXPECT_EQ(b.script(), before);
    }
}

TEST(PlayPanelAction, CanPlayOnceTheMissingGameIsThere) {
    PlayBench b;
    // The players exist but kGame does not, so the first click is refused because of the game.
    b.AddPlayersAndGame(R"(C:\Games\other.ocd)");
    b.Start(kGame);
    b.panel.btnPlay.Click();
    ASSERT_EQ(b.ui.messages.size(), 1u);
    b.platform.AddFile(kGame);
    b.panel.btnPlay.Click();
    // Still the one message from the first click: the refusal leaves no state behind that would
    // block the second.
    EXPECT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.platform.started.size(), 1u);
}

TEST(PlayPanelAction, AFailedRunShowsItsDescription) {
    struct Case {
        FakeOp op;
        std::string message;
        // Whether the batch file is there after the failure. A failed replace leaves none; a
        // failed start comes after the writing, so the file stays.
        bool written;
    } cases[] = {
        {FakeOp::Replace, std::string("Permission denied: ") + kBatch, false},
        {FakeOp::Start, "The system cannot find the file specified.", true},
    };
    for (const Case& c : cases) {
        PlayBench b;
        b.AddPlayersAndGame(kGame);
        b.Start(kGame);
        // Fails every operation of this one kind, whatever its path, and lets the lookups of
        // player and game go through.
        b.platform.failWhen = [op = c.op](FakeOp o, const std::string&) { return o == op; };
        b.panel.btnPlay.Click();
        ASSERT_EQ(b.ui.messages.size(), 1u);
        EXPECT_EQ(b.ui.messages[0].text, c.message);
        EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(b.platform.Has(kBatch), c.written);
        EXPECT_TRUE(b.platform.started.empty());
    }
}

// A line end is refused on POSIX too, although single quotes in sh would hold it inside one word.
// As with the double quote on Windows, the name is reported although no such log file exists.
TEST(PlayPanelAction, RefusesALineEndInAPosixName) {
    PlayBench b(Kind::Posix);
    b.AddPlayersAndGame("/home/author/mygame.ocd");
    b.Start("/home/author/mygame.ocd");
    b.panel.chkPlayback.UserClick();
    b.panel.txtLogfile.SetText("a\nrm -rf x.log");
    b.panel.btnPlay.Click();
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.ui.messages[0].text, UnsafeNameMessage("a\nrm -rf x.log"));
    EXPECT_TRUE(b.platform.started.empty());
    EXPECT_FALSE(b.platform.Has("/opt/ombrix/~ombrilcon.sh"));
}

}  // namespace
}  // namespace ombrix::test
