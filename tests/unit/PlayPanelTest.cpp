// The interlocked player, debug, recording and replay options of the Play
// panel, walked as sequences of user actions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PlayPanelFixture.h"

namespace ombrix::test {
namespace {

// Treats the Play panel as a state machine and checks that its player, debugger, recording and
// replay options stay consistent. State writes the panel as one line of text and Apply performs
// one named action, so a walk is a list of actions with the state expected after each.
// PlayClickWalker holds the rules themselves and checks them after each click of short sequences,
// merged by state, and of long random ones. Other tests cover the order of nested builds, the
// texts and the layout. Every sequence needs a new PlayBench, because the outcome of a click
// depends on the clicks before it.
const char* const kGame = R"(C:\Games\mygame.ocd)";
// The drive and folder lines that kGame gives. They are the same in every script of these tests,
// so State leaves them out.
const char* const kPreamble = "C:\r\ncd \"\\Games\\\"\r\n";

// The player line of a script (the last line, without its line end).
std::string PlayerLine(const std::string& script) {
    // Takes off one closing CR LF and returns what follows the last one that remains: from C: CR
    // LF X CR LF it gets X. Without the first step a script with a closing line end would give an
    // empty string. Text with no line end comes back whole.
    std::string body = script;
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.resize(body.size() - 2);
    std::size_t p = body.rfind("\r\n");
    return p == std::string::npos ? body : body.substr(p + 2);
}

// One sign per button, in button order: with player 1 selected and only the middle button enabled
// the result is P1[-+-].
std::string Group(char letter, const OptionGroup& group) {
    std::string out(1, letter);
    out += std::to_string(group.selectedIndex()) + "[";
    for (const OptionButton* b : group.buttons()) out += b->enabled ? '+' : '-';
    return out + "]";
}

// The digit tells whether the box is ticked and the sign whether it is enabled, so replay1+ is
// ticked and enabled and obug0- is neither.
std::string Box(const char* name, const CheckBox& box) {
    return std::string(name) + (box.ticked() ? '1' : '0') + (box.enabled ? '+' : '-');
}

// Every option's selected or ticked state and enabled state, and the player
// line: "P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | <line>".
std::string State(const PlayPanel& p) {
    // The label, the text box and the browse button of the log must switch together. If they
    // disagree the state shows log?, which no expected state contains, so the step fails.
    const bool on = p.labLogfile.enabled && p.txtLogfile.enabled && p.btnBrowselog.enabled;
    const bool off = !p.labLogfile.enabled && !p.txtLogfile.enabled && !p.btnBrowselog.enabled;
    return Group('P', p.optPlayer) + " " + Group('R', p.optRecord) + " " + Box("obug", p.chkObug) + " " +
           Box("trace", p.chkTrace) + " " + Box("single", p.chkSingle) + " " + Box("replay", p.chkPlayback) +
           " log" + (on ? "+" : off ? "-" : "?") + " | " + PlayerLine(p.txtCmdlineP.text());
}

// One user action: "obug", "trace", "single", "replay" click a check box;
// "player<i>" and "record<i>" click an option button; "log=<text>" types a
// log file name.
void Apply(PlayPanel& p, const std::string& action) {
    // Clicks go through UserClick, which a disabled control ignores, so a walk may click a
    // disabled control to show that nothing changes.
    if (action == "obug") return p.chkObug.UserClick();
    if (action == "trace") return p.chkTrace.UserClick();
    if (action == "single") return p.chkSingle.UserClick();
    if (action == "replay") return p.chkPlayback.UserClick();
    // rfind with position 0 tests for a prefix, and the last character is the index: player2
    // clicks option 2. This works for single digits only.
    if (action.rfind("player", 0) == 0) return p.optPlayer.UserClick(action.back() - '0');
    if (action.rfind("record", 0) == 0) return p.optRecord.UserClick(action.back() - '0');
    if (action.rfind("log=", 0) == 0) {
        // A failed assertion leaves Apply at once, so the text is not set.
        ASSERT_TRUE(p.txtLogfile.enabled) << "typing into a disabled box";
        return p.txtLogfile.SetText(action.substr(4));
    }
    // A misspelt action fails the test instead of passing as a click without effect.
    FAIL() << "unknown action " << action;
}

// An action for Apply and the State text expected right after it.
struct Step {
    const char* action;
    const char* state;
};
// Steps that build on each other, beginning with kGame loaded and player 1 selected.
struct Walk {
    const char* name;
    std::vector<Step> steps;
};

TEST(PlayPanelInterplay, StartsInTheDesignState) {
    PlayBench b;
    // The text the box holds before a file name has been set; the first script appears with Start.
    EXPECT_EQ(b.script(), "(text)");
    EXPECT_EQ(b.panel.Options(), PlayOptions{});
    b.Start(kGame);
    EXPECT_EQ(State(b.panel), R"(P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame)");
    EXPECT_EQ(b.script(), std::string(kPreamble) + "\"C:\\P\\con.exe\" mygame\r\n");
    // The log name is there from the beginning, although its box is disabled until replay is
    // ticked.
    EXPECT_EQ(b.panel.txtLogfile.text(), "mygame12.log");
    EXPECT_FALSE(b.panel.txtCmdlineP.visible);
    EXPECT_FALSE(b.panel.lblCmdlineP.visible);
}

// The texts whose blanks and quotes are easy to lose.
TEST(PlayPanelLayout, TextsKeepTheirBlanksAndQuotes) {
    PlayBench b;
    struct Case {
        const char* control;
        const char* caption;
        const char* toolTip;
    } cases[] = {
        {"chkTrace", "&Trace", "Turn on the debug 'trace' mode "},
        {"fraRecord", "Recording",
         "Specify whether to record the game play to a disk file  (automatically named <something>.log by 'Orun')"},
        {"chkPlayback", "&Replay a recorded \"Player's Commands\" log",
         "Play the game using commands recorded in a log file rather than typing them in on the keyboard"},
        {"txtLogfile", "", "Name of a previously recorded \"Player's Commands\" log file to playback"},
        {"fraPlayer", "Player Version",
         "Select a version of the Ombril game player software (\"Orun\") to play the game with"},
        {"optPlayer(0)", "&Windows GUI", "Play game using the Windows graphics mode \"WinGlk\" version of Orun"},
        {"optRecord(2)", "Pla&yer's Commands",
         "Record a list of the player's commands to a log file (requires MSDOS Console version)"},
        {"chkObug", "Start in '&Obug'", "Enter 'Obug' debugging program when begin playing the game"},
    };
    for (const Case& c : cases) {
        // Members of an option group are found by name and index, as in optPlayer(0).
        const Control* control = b.panel.Find(c.control);
        // Stops here for an unknown name, because the lines below use the pointer.
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(control->caption, c.caption) << c.control;
        EXPECT_EQ(control->toolTip, c.toolTip) << c.control;
    }
}

// Every control lies inside its frame (below the frame's caption) or the
// panel, no two neighbours overlap, and each caption fits with room to spare
// at about 110 twips a character.
TEST(PlayPanelLayout, ControlsFitTheirContainersAndCaptions) {
    PlayBench b;
    const PlayPanel& p = b.panel;
    EXPECT_LE(p.clientRect.width, 6600);
    EXPECT_LE(p.clientRect.height, 5400);
    auto right = [](const Rect& r) { return r.left + r.width; };
    auto bottom = [](const Rect& r) { return r.top + r.height; };
    for (const Control* c : p.controls()) {
        SCOPED_TRACE(c->name());
        const Rect& r = c->rect;
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        // The rectangle of a control in a frame is measured from that frame, so it is compared
        // with the frame's width and height and not with the frame's position. The larger margin
        // at the top leaves room for the frame's caption.
        if (c->parent) {
            EXPECT_EQ(c->parent->kind(), ControlKind::Frame);
            EXPECT_GE(r.left, 60);
            EXPECT_GE(r.top, 240);
            EXPECT_LE(right(r), c->parent->rect.width - 60);
            EXPECT_LE(bottom(r), c->parent->rect.height - 60);
        } else {
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(right(r), p.clientRect.width);
            EXPECT_LE(bottom(r), p.clientRect.height);
        }
        for (const Control* other : p.controls()) {
            // Only controls with the same parent share a coordinate system, so only they can be
            // compared.
            if (other == c || other->parent != c->parent) continue;
            const Rect& o = other->rect;
            // Two rectangles are apart when one ends before the other begins in at least one
            // direction. Edges that touch count as apart.
            const bool apart = right(r) <= o.left || right(o) <= r.left || bottom(r) <= o.top || bottom(o) <= r.top;
            EXPECT_TRUE(apart) << "overlaps " << other->name();
        }
        int letters = 0;
        // The ampersand marks the access key and takes up no room, so it is not counted.
        for (char ch : c->caption) letters += ch != '&';
        // The width left for the caption once the control's own parts are taken off. A check box
        // 1500 wide keeps 1200, so ten letters (1100) fit and eleven (1210) do not.
        int room = r.width;
        switch (c->kind()) {
            case ControlKind::CheckBox:
            case ControlKind::OptionButton:
                room -= 300;  // the box or the circle
                EXPECT_GE(r.height, 255);
                EXPECT_LE(r.height, 285);
                break;
            case ControlKind::Button:
                room -= 240;
                EXPECT_GE(r.width, 1000);
                EXPECT_EQ(r.height, 375);
                break;
            case ControlKind::Frame:
                room -= 360;
                break;
            case ControlKind::TextBox:
                // Only text boxes with a single line have a fixed height.
                if (!static_cast<const TextBox*>(c)->multiLine) {
                    EXPECT_EQ(r.height, 285);
                }
                break;
            default:
                break;
        }
        EXPECT_LE(letters * 110, room) << c->caption;
    }
}

TEST(PlayPanelInterplay, UserActionsKeepTheOptionsConsistent) {
    // Each row states the whole panel, so side effects on controls that were not clicked are
    // checked too. In the first walk a single click on replay moves the player from 0 to 1,
    // unticks and disables Obug, disables recording option 2, enables the log controls and adds
    // the redirect.
    const std::vector<Walk> walks = {
        {"replay with the GUI player and Obug on",
         {
             {"player0", R"(P0[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\gui.exe" mygame)"},
             {"obug", R"(P0[+++] R0[+-+] obug1+ trace0+ single0+ replay0+ log- | "C:\P\gui.exe" mygame -d)"},
             {"replay",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             // Disabled controls take no input.
             {"player0",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             {"obug",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             // Unticking restores neither the player nor the debugger.
             {"replay", R"(P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame)"},
         }},
        {"replay with player's commands selected",
         {
             {"record2", R"(P2[--+] R2[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\dos.exe" mygame -L)"},
             {"replay",
              R"(P2[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\dos.exe" mygame < mygame12.log)"},
             {"record2",
              R"(P2[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\dos.exe" mygame < mygame12.log)"},
         }},
        {"full transcript from the MSDOS player, then none",
         {
             {"player2", R"(P2[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\dos.exe" mygame)"},
             {"record1", R"(P1[-+-] R1[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -L)"},
             {"player2", R"(P1[-+-] R1[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -L)"},
             {"record0", R"(P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame)"},
         }},
        {"none re-enables the versions, but not the GUI player while replaying",
         {
             {"replay",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             {"record1",
              R"(P1[-+-] R1[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame -L < mygame12.log)"},
             {"record0",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             {"player2",
              R"(P2[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\dos.exe" mygame < mygame12.log)"},
         }},
        {"Obug with full transcript",
         {
             {"record1", R"(P1[-+-] R1[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -L)"},
             {"obug", R"(P1[+++] R0[+-+] obug1+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -d)"},
             {"record1", R"(P1[+++] R0[+-+] obug1+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -d)"},
             // The recording stays at none.
             {"obug", R"(P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame)"},
         }},
        {"unticking replay with full transcript",
         {
             {"replay",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             {"record1",
              R"(P1[-+-] R1[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame -L < mygame12.log)"},
             {"replay", R"(P1[-+-] R1[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame -L)"},
         }},
        {"emptied and retyped log name",
         {
             {"replay",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < mygame12.log)"},
             {"log=", R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < )"},
             {"log=my log.log",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < "my log.log")"},
             {"replay", R"(P1[+++] R0[+++] obug0+ trace0+ single0+ replay0+ log- | "C:\P\con.exe" mygame)"},
             {"replay",
              R"(P1[-++] R0[++-] obug0- trace0+ single0+ replay1+ log+ | "C:\P\con.exe" mygame < "my log.log")"},
         }},
        {"switches join in a fixed order whatever the order of the clicks",
         {
             {"single", R"(P1[+++] R0[+++] obug0+ trace0+ single1+ replay0+ log- | "C:\P\con.exe" mygame -s)"},
             {"trace", R"(P1[+++] R0[+++] obug0+ trace1+ single1+ replay0+ log- | "C:\P\con.exe" mygame -t -s)"},
             {"obug", R"(P1[+++] R0[+-+] obug1+ trace1+ single1+ replay0+ log- | "C:\P\con.exe" mygame -d -t -s)"},
             {"record2",
              R"(P2[--+] R2[+-+] obug1+ trace1+ single1+ replay0+ log- | "C:\P\dos.exe" mygame -d -t -s -L)"},
             {"obug", R"(P2[--+] R2[+++] obug0+ trace1+ single1+ replay0+ log- | "C:\P\dos.exe" mygame -t -s -L)"},
             {"record1", R"(P1[-+-] R1[+++] obug0+ trace1+ single1+ replay0+ log- | "C:\P\con.exe" mygame -t -s -L)"},
             {"replay",
              R"(P1[-+-] R1[++-] obug0- trace1+ single1+ replay1+ log+ | "C:\P\con.exe" mygame -t -s -L < mygame12.log)"},
             {"single",
              R"(P1[-+-] R1[++-] obug0- trace1+ single0+ replay1+ log+ | "C:\P\con.exe" mygame -t -L < mygame12.log)"},
         }},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        PlayBench b;
        b.Start(kGame);
        int n = 0;
        for (const Step& step : walk.steps) {
            // Numbers the steps from 1 in the failure text, because the same action can occur more
            // than once in a walk.
            SCOPED_TRACE("step " + std::to_string(++n) + ": " + step.action);
            Apply(b.panel, step.action);
            EXPECT_EQ(State(b.panel), step.state);
            // State covers the player line only, so the drive and folder lines are checked here;
            // rfind at position 0 means that the script begins with them.
            EXPECT_EQ(b.script().rfind(kPreamble, 0), 0u) << b.script();
        }
    }
}

// The nested operations run inside the outer one, in the documented order;
// every build leaves its script in the command box, so the scripts that pass
// through it show the order.
TEST(PlayPanelInterplay, NestedOperationsRunInOrder) {
    struct Case {
        // Actions that prepare the panel; the scripts they build are not recorded.
        std::vector<std::string> before;
        std::string action;
        // The player lines expected in the command box during the one action, in the order they
        // pass through it. The last entry is the final script.
        std::vector<std::string> builds;
    } cases[] = {
        // Player first, then the debugger is unticked, the redirect comes last.
        {{"player0", "obug"},
         "replay",
         {R"("C:\P\con.exe" mygame -d)", R"("C:\P\con.exe" mygame)", R"("C:\P\con.exe" mygame < mygame12.log)"}},
        // The recording falls back to none before the redirect is set.
        {{"record2"}, "replay", {R"("C:\P\dos.exe" mygame)", R"("C:\P\dos.exe" mygame < mygame12.log)"}},
        // The forced player is selected before the recording switch is set.
        {{"player2"}, "record1", {R"("C:\P\con.exe" mygame)", R"("C:\P\con.exe" mygame -L)"}},
        {{}, "record2", {R"("C:\P\dos.exe" mygame)", R"("C:\P\dos.exe" mygame -L)"}},
        // The debugger switch is set before the recording falls back to none.
        {{"record1"}, "obug", {R"("C:\P\con.exe" mygame -d)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        PlayBench b;
        b.Start(kGame);
        // Done before the handler below is attached, so that only the builds of the tested action
        // are collected.
        for (const auto& a : c.before) Apply(b.panel, a);
        std::vector<std::string> seen;
        // Notes the player line at each change of the box, which makes intermediate scripts
        // visible that State, read after the click, would miss.
        b.panel.txtCmdlineP.onChange = [&] { seen.push_back(PlayerLine(b.panel.txtCmdlineP.text())); };
        Apply(b.panel, c.action);
        EXPECT_EQ(seen, c.builds);
    }
}

// Every sequence of up to six clicks on the option controls, clicking only
// what is enabled: the rules of the panel hold after each click, and the
// script is the one the final state asks for. The panel holds nothing but its
// controls and its switch texts, so sequences that end in the same state are
// walked on from one of them; long random sequences, without that merging,
// back this up.
class PlayClickWalker {
public:
    // Names understood by Apply. Typing a log name is left out, so the log stays mygame12.log, as
    // Expected takes for granted.
    static inline const std::vector<std::string> kClicks = {"obug",    "trace",   "single",  "replay",
                                                            "player0", "player1", "player2", "record0",
                                                            "record1", "record2"};

    // Any name that is not a check box or a player is taken for a recording option, so this
    // accepts only the names in kClicks.
    static bool Enabled(const PlayPanel& p, const std::string& a) {
        if (a == "obug") return p.chkObug.enabled;
        if (a == "trace") return p.chkTrace.enabled;
        if (a == "single") return p.chkSingle.enabled;
        if (a == "replay") return p.chkPlayback.enabled;
        const OptionGroup& g = a.rfind("player", 0) == 0 ? p.optPlayer : p.optRecord;
        return g[a.back() - '0'].enabled;
    }

    // Builds the script from the controls alone and not from Options, so a switch text that no
    // longer matches its control shows up as a difference. The order is fixed: -d, -t, -s, -L,
    // then the redirect. Recording 1 and recording 2 both give -L; they differ in the player they
    // force.
    static std::string Expected(const PlayPanel& p) {
        const char* paths[] = {R"(C:\P\gui.exe)", R"(C:\P\con.exe)", R"(C:\P\dos.exe)"};
        std::string line = std::string("\"") + paths[p.optPlayer.selectedIndex()] + "\" mygame";
        if (p.chkObug.ticked()) line += " -d";
        if (p.chkTrace.ticked()) line += " -t";
        if (p.chkSingle.ticked()) line += " -s";
        if (!p.optRecord.IsSelected(0)) line += " -L";
        if (p.chkPlayback.ticked()) line += " < mygame12.log";
        return kPreamble + line + "\r\n";
    }

    static std::string Enabled3(const OptionGroup& g) {
        std::string s;
        for (int i = 0; i < 3; ++i) s += g[i].enabled ? '+' : '-';
        return s;
    }

    // First tests the rules one by one, so that a failure names the broken rule, then compares
    // every enabled state and the script with what the choices call for.
    static void Check(const PlayPanel& p, const std::string& trail) {
        SCOPED_TRACE(trail);
        const bool replay = p.chkPlayback.ticked(), obug = p.chkObug.ticked();
        const int player = p.optPlayer.selectedIndex(), record = p.optRecord.selectedIndex();
        // Leaves Check if no option is selected, before Expected uses the player's number as an
        // array index.
        ASSERT_GE(player, 0);
        ASSERT_GE(record, 0);
        // Replaying excludes the GUI player, the debugger and player's commands.
        if (replay) {
            EXPECT_NE(player, 0);
            EXPECT_FALSE(p.optPlayer[0].enabled);
            EXPECT_FALSE(obug);
            EXPECT_FALSE(p.chkObug.enabled);
            EXPECT_NE(record, 2);
            EXPECT_FALSE(p.optRecord[2].enabled);
        }
        // The debugger excludes the full transcript.
        if (obug) {
            EXPECT_NE(record, 1);
            EXPECT_FALSE(p.optRecord[1].enabled);
        }
        // Each recording kind forces its player and disables the others.
        if (record == 1) {
            EXPECT_EQ(player, 1);
            EXPECT_EQ(Enabled3(p.optPlayer), "-+-");
        }
        if (record == 2) {
            EXPECT_EQ(player, 2);
            EXPECT_EQ(Enabled3(p.optPlayer), "--+");
        }
        // What is enabled follows from the choices alone.
        EXPECT_EQ(p.optPlayer[0].enabled, !replay && record == 0);
        // Player 1 is shut out only by recording 2 and player 2 only by recording 1. The GUI
        // player, in the line above, is shut out by either recording and also by replay.
        EXPECT_EQ(p.optPlayer[1].enabled, record != 2);
        EXPECT_EQ(p.optPlayer[2].enabled, record != 1);
        // None stays enabled in every state, since it is the way back from a recording that has
        // locked the players.
        EXPECT_TRUE(p.optRecord[0].enabled);
        EXPECT_EQ(p.optRecord[1].enabled, !obug);
        EXPECT_EQ(p.optRecord[2].enabled, !replay);
        EXPECT_EQ(p.chkObug.enabled, !replay);
        // No choice disables these three, so there is always something left to click.
        EXPECT_TRUE(p.chkTrace.enabled && p.chkSingle.enabled && p.chkPlayback.enabled);
        EXPECT_EQ(p.txtLogfile.enabled, replay);
        EXPECT_EQ(p.labLogfile.enabled, replay);
        EXPECT_EQ(p.btnBrowselog.enabled, replay);
        EXPECT_EQ(p.txtCmdlineP.text(), Expected(p));
    }

    // Writes a choice as text, such as "P1 R0 trace", so that choices reached by clicking and
    // choices worked out from the rules can be compared as sets of strings.
    static std::string Choice(int player, int record, bool obug, bool trace, bool single, bool replay) {
        return "P" + std::to_string(player) + " R" + std::to_string(record) + (obug ? " obug" : "") +
               (trace ? " trace" : "") + (single ? " single" : "") + (replay ? " replay" : "");
    }
    static std::string Choice(const PlayPanel& p) {
        return Choice(p.optPlayer.selectedIndex(), p.optRecord.selectedIndex(), p.chkObug.ticked(),
                      p.chkTrace.ticked(), p.chkSingle.ticked(), p.chkPlayback.ticked());
    }

    // Everything the panel holds.
    static std::string Key(const PlayPanel& p) {
        // Adds the switch texts, the log name and the stem to State. Two panels that look alike
        // but hold different switch texts could behave differently later, and merging them would
        // hide that.
        const PlayOptions& o = p.Options();
        return State(p) + "|" + o.DebuggerSwitch + "|" + o.TraceSwitch + "|" + o.SingleStepSwitch + "|" +
               o.RecordSwitch + "|" + o.PlaybackRedirect + "|" + p.txtLogfile.text() + "|" + p.Stem();
    }

    // Plays `path` on a fresh panel, checking after each click.
    static void Play(PlayBench& b, const std::vector<std::string>& path) {
        // Works on the bench of the caller, who can go on with the panel as the last click left
        // it.
        b.Start(kGame);
        std::string trail;
        for (const auto& a : path) {
            // Following a path through a disabled control would test nothing. The assertion leaves
            // only this function, so callers watch HasFailure to stop their loops.
            ASSERT_TRUE(Enabled(b.panel, a)) << trail << a;
            Apply(b.panel, a);
            trail += a + " ";
            Check(b.panel, trail);
        }
    }
};

// Searches breadth first. Each round lengthens the paths that reached a new state by every enabled
// click, and Play checks the rules along the way. Afterwards the choices found are compared with
// those the rules allow.
TEST(PlayPanelInterplay, EveryShortClickSequenceKeepsTheRules) {
    std::map<std::string, std::vector<std::string>> seen;  // state -> one path that reaches it
    // Paths of equal length whose end states were new; the search begins with the single empty
    // path.
    std::vector<std::vector<std::string>> level{{}};
    {
        PlayBench b;
        PlayClickWalker::Play(b, {});
        // The starting state counts as seen, so clicks that lead back to it are not followed
        // further.
        seen[PlayClickWalker::Key(b.panel)] = {};
    }
    // Round 0 tries single clicks and round 5 sequences of six. The search ends sooner when a
    // round finds no new state or a check has failed.
    for (int depth = 0; depth < 6 && !level.empty() && !HasFailure(); ++depth) {
        std::vector<std::vector<std::string>> next;
        for (const auto& path : level) {
            // This panel only shows which clicks are enabled at the end of the path.
            PlayBench at;
            PlayClickWalker::Play(at, path);
            for (const auto& a : PlayClickWalker::kClicks) {
                if (!PlayClickWalker::Enabled(at.panel, a)) continue;
                std::vector<std::string> longer = path;
                longer.push_back(a);
                // A click cannot be taken back, so each longer path is played from the start on a
                // panel of its own.
                PlayBench b;
                PlayClickWalker::Play(b, longer);
                // emplace inserts only a key that is not there yet, and second tells whether it
                // did. A path to a known state has been checked by Play but is not lengthened.
                if (seen.emplace(PlayClickWalker::Key(b.panel), longer).second) next.push_back(longer);
            }
        }
        level = std::move(next);
    }
    // Nothing more is excluded than the rules say: every choice of player,
    // recording, debugger and replay that they allow is reached, with each
    // setting of Trace and Single.
    std::set<std::string> reached, allowed;
    // The map keeps paths and not panels, so each state is reached again by playing its path.
    // Several states may give the same choice, which the set merges.
    for (const auto& [key, path] : seen) {
        PlayBench b;
        PlayClickWalker::Play(b, path);
        reached.insert(PlayClickWalker::Choice(b.panel));
    }
    for (int player = 0; player < 3; ++player)
        for (int record = 0; record < 3; ++record)
            for (int bits = 0; bits < 16; ++bits) {
                // The four lowest bits stand for the four check boxes: 6, binary 0110, means trace
                // and single without Obug and replay.
                const bool obug = bits & 1, trace = bits & 2, single = bits & 4, replay = bits & 8;
                // The rules written as exclusions: replay rules out the GUI player, the debugger
                // and recording 2; the debugger rules out recording 1; and recording 1 or 2 needs
                // the player of the same number.
                if (replay && (player == 0 || obug || record == 2)) continue;
                if (obug && record == 1) continue;
                if (record != 0 && player != record) continue;
                // Nine combinations of player, recording and debugger remain without replay and
                // three with it; times four settings of trace and single that makes 48 choices.
                allowed.insert(PlayClickWalker::Choice(player, record, obug, trace, single, replay));
            }
    // Equality tests both directions: a choice missing from reached means that the panel forbids
    // too much, an extra one that it allows too much.
    EXPECT_EQ(reached, allowed);
}

TEST(PlayPanelInterplay, LongRandomClickSequencesKeepTheRules) {
    // The seed is fixed and the standard defines the output of mt19937, so each run plays the same
    // clicks and a failure can be repeated.
    std::mt19937 random(20261218);
    // Up to 300 panels with 25 clicks each; no new sequence begins after a failure.
    for (int run = 0; run < 300 && !HasFailure(); ++run) {
        PlayBench b;
        b.Start(kGame);
        std::string trail;
        for (int step = 0; step < 25; ++step) {
            std::vector<std::string> enabled;
            for (const auto& a : PlayClickWalker::kClicks)
                if (PlayClickWalker::Enabled(b.panel, a)) enabled.push_back(a);
            // The remainder needs a list that is not empty, which holds because Check expects
            // trace, single and replay to be enabled after every click.
            const std::string& a = enabled[random() % enabled.size()];
            Apply(b.panel, a);
            trail += a + " ";
            // Checked after each click, with the whole trail in the failure text, so the shortest
            // failing part of a run can be read off.
            PlayClickWalker::Check(b.panel, trail);
        }
    }
}

}  // namespace
}  // namespace ombrix::test
