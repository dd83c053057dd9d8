// The four actions, the Help menu and the About box, with the stand-in
// programs: each batch file is run by the real command interpreter, and the
// stand-ins record the arguments and the folder they got.
#include <cctype>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

struct Expected {
    const char* role;
    std::vector<std::string> args;
    const char* input = "";  // what a player read
};

struct ActionCase {
    const char* name;
    int panel;
    std::vector<std::string> keys;
    std::vector<Expected> runs;  // "@" in an argument stands for the games folder
    bool inGames;                // the programs run in the games folder
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Expand(const std::string& arg, const std::string& games) {
    const auto at = arg.find('@');
    return at == std::string::npos ? arg : arg.substr(0, at) + games + arg.substr(at + 1);
}

TEST_F(WinGuiTest, EachActionStartsItsProgramsWithOneArgumentPerName) {
    const ActionCase cases[] = {
        {"Edit with my text editor", 1, {"alt+e"}, {{"viewer", {"@\\my game.omb"}}}, false},
        {"Edit with Notepad", 1, {"alt+n", "alt+e"}, {{"notepad", {"@\\my game.omb"}}}, false},
        {"Compile", 2, {"alt+c"}, {{"compiler", {"my game", "-List", "-Height", "0"}}, {"notepad", {"my game.lis"}}}, true},
        // Replaying the log that the panel names from the start: the player
        // reads it through the batch file's redirection.
        {"Play", 3, {"alt+r", "alt+p"}, {{"player", {"my game"}, "look\n"}}, true},
        {"Extract", 4, {"alt+e"}, {{"extractor", {"my game"}}, {"viewer", {"my game.txt"}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session run;
        MakeGameFiles();
        // The game files go to this case's own session.
        for (const char* file : {"/my game.omb", "/my game.ocd"}) {
            std::filesystem::copy_file(s.games() + file, run.games() + file);
        }
        Write(run.games() + "/mygame12.log", "look\r\n");
        std::filesystem::last_write_time(run.games() + "/my game.omb",
                                         std::filesystem::last_write_time(s.games() + "/my game.omb"));
        std::filesystem::last_write_time(run.games() + "/my game.ocd",
                                         std::filesystem::last_write_time(s.games() + "/my game.ocd"));
        run.WriteSettings(run.StandardSettings(c.panel));
        const std::uint64_t window = run.StartToConsole();
        ASSERT_NE(window, 0u);
        run.Keys(window, c.keys);
        const auto runs = run.WaitForRuns(c.runs.size());
        ASSERT_EQ(runs.size(), c.runs.size());
        const std::string games = WindowsName(run.games());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].role, c.runs[i].role);
            std::vector<std::string> expected;
            for (const auto& a : c.runs[i].args) expected.push_back(Expand(a, games));
            EXPECT_EQ(runs[i].args, expected) << runs[i].role;
            EXPECT_EQ(runs[i].input, c.runs[i].input) << runs[i].role;
            if (c.inGames) {
                EXPECT_EQ(Lower(runs[i].cwd), Lower(games)) << "the script did not change to the folder";
            }
        }
    }
}

TEST_F(WinGuiTest, HelpItemsOpenTheirPagesAndUnsetDocumentsStayGrey) {
    Open();
    s.Keys(console, {"alt+h", "s"});  // Getting Started
    auto runs = s.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].role, "viewer");
    EXPECT_EQ(runs[0].args, std::vector<std::string>{WindowsName(s.programFolder()) + "\\GettingStarted.htm"});
    // The tutorial, manual and PDF manual locations are not set.
    for (const char* key : {"t", "m", "p"}) {
        SCOPED_TRACE(key);
        s.Keys(console, {"alt+h", key, "Escape", "Escape"});
    }
    Settle();
    EXPECT_EQ(s.Runs().size(), 1u) << "an item without a document started a viewer";
    EXPECT_TRUE(s.Running());
}

TEST_F(WinGuiTest, AboutBoxShowsTheVersionAndGivesTheFocusBack) {
    Open(3);
    const Control play = s.Find(console, "&Play");
    s.Click(s.Find(console, "&Trace"));
    const std::uint64_t trace = s.Find(console, "&Trace").hwnd;
    ASSERT_TRUE(Eventually([&] { return s.Focus(console).hwnd == trace; }));
    s.Keys(console, {"alt+h", "a"});
    const std::uint64_t about = s.WaitWindowHolding("&System Info...");
    ASSERT_NE(about, 0u) << "no About box";
    bool version = false;
    for (const auto& c : s.Tree(about)) version = version || c.text.find("Version 1.0.0") != std::string::npos;
    EXPECT_TRUE(version) << "no version in the About box";
    EXPECT_EQ(s.DefaultButton(about), "OK");
    s.Keys(about, {"Escape"});
    ASSERT_TRUE(s.WaitGone(about));
    EXPECT_TRUE(Eventually([&] { return s.Focus(console).hwnd == trace; })) << s.Focus(console).text;
    EXPECT_NE(play.hwnd, 0u);
}

}  // namespace
}  // namespace ombrix::wingui
