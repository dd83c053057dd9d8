// Start-up and shutdown of ombrix.exe: the splash, the console window that
// comes only after it, the stored window geometry and the settings file
// written by File > Exit.
#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

struct Dismissal {
    const char* name;
    void (*act)(const Session&, std::uint64_t splash);
};

TEST_F(WinGuiTest, SplashShowsItsTextsAndOnlyItsDismissalOpensTheConsole) {
    const Dismissal ways[] = {
        {"a character key", [](const Session& r, std::uint64_t w) { r.Keys(w, {"x"}); }},
        {"the OK button", [](const Session& r, std::uint64_t w) { r.Click(r.Find(w, "&OK")); }},
        {"a click on the frame",
         [](const Session& r, std::uint64_t w) {
             // Inside the frame, below the logo and left of the OK button.
             const Control ok = r.Find(w, "&OK");
             const Control window = r.Tree(w).front();
             r.ClickAt(window.left + 30, ok.bottom - 4);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Session run;
        run.WriteSettings(run.StandardSettings());
        run.Start();
        const std::uint64_t splash = run.Splash();
        ASSERT_NE(splash, 0u) << "no splash window";
        for (const char* text : {"The Ombril Design Environment", "For Windows", "Version 1, January 2002", "&OK"}) {
            EXPECT_EQ(run.FindAll(splash, text).size(), 1u) << text;
        }
        EXPECT_EQ(run.Tree(splash).front().text, "") << "the splash has no title text";
        EXPECT_EQ(run.WaitWindow(kTitle, std::chrono::milliseconds(1500)), 0u) << "console window before the dismissal";
        way.act(run, splash);
        EXPECT_NE(run.Console(), 0u) << "no console window";
        EXPECT_TRUE(run.WaitGone(splash)) << "the splash stays";
    }
}

// Window rectangle in pixels for a geometry in twips at 96 dots per inch.
int Pixels(int twips) { return twips * 96 / 1440; }

TEST_F(WinGuiTest, FirstStartUsesTheDefaultPlaceAndExitStoresTheGeometry) {
    Open();
    const Control window = s.Tree(console).front();
    EXPECT_NEAR(window.left, Pixels(1000), 1);
    EXPECT_NEAR(window.top, Pixels(1000), 1);
    // 6500 by 6500 twips is less than the panels need: the window is made
    // large enough to show them.
    EXPECT_GE(window.right - window.left, Pixels(6500));
    EXPECT_GE(window.bottom - window.top, Pixels(6500));
    Exit();
    EXPECT_EQ(s.RegistryValue("MainLeft"), "1000");
    EXPECT_EQ(s.RegistryValue("MainTop"), "1000");
    EXPECT_EQ(s.RegistryValue("MainWidth"), std::to_string((window.right - window.left) * 15));
    EXPECT_EQ(s.RegistryValue("MainHeight"), std::to_string((window.bottom - window.top) * 15));
}

TEST_F(WinGuiTest, StoredGeometryIsReadBackAtTheNextStart) {
    struct Case {
        const char* left;
        const char* top;
        const char* width;
        const char* height;
    } stored{"1515", "1215", "8010", "8505"};
    s.SetRegistryValue("MainLeft", stored.left);
    s.SetRegistryValue("MainTop", stored.top);
    s.SetRegistryValue("MainWidth", stored.width);
    s.SetRegistryValue("MainHeight", stored.height);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        Open();
        const Control window = s.Tree(console).front();
        EXPECT_NEAR(window.left, Pixels(1515), 1);
        EXPECT_NEAR(window.top, Pixels(1215), 1);
        EXPECT_NEAR(window.right - window.left, Pixels(8010), 1);
        EXPECT_NEAR(window.bottom - window.top, Pixels(8505), 1);
        Exit();
        // Opened and closed without a move: the values stay as they were,
        // not rounded to whole pixels and back.
        EXPECT_EQ(s.RegistryValue("MainLeft"), stored.left);
        EXPECT_EQ(s.RegistryValue("MainTop"), stored.top);
        EXPECT_EQ(s.RegistryValue("MainWidth"), stored.width);
        EXPECT_EQ(s.RegistryValue("MainHeight"), stored.height);
    }
}

TEST_F(WinGuiTest, AWindowStoredOffTheScreenOrTooSmallOpensWhereItCanBeUsed) {
    s.SetRegistryValue("MainLeft", "400000");
    s.SetRegistryValue("MainTop", "-90000");
    s.SetRegistryValue("MainWidth", "15");
    s.SetRegistryValue("MainHeight", "15");
    Open();
    const Control window = s.Tree(console).front();
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LT(window.left, 1024 - 50);
    EXPECT_LT(window.top, 768 - 50);
    EXPECT_GE(window.right - window.left, 100);
    EXPECT_GE(window.bottom - window.top, 100);
}

// Values another program or an editor left in the registry: the window
// opens inside the work area at least as large as at a first start, and
// File > Exit replaces them with decimal text that says where it was.
TEST_F(WinGuiTest, HostileStoredGeometryOpensInsideTheWorkAreaAndExitStoresWhereTheWindowWas) {
    struct Case {
        const char* what;
        const char* values[4];
        bool numbers;  // REG_DWORD instead of text
    } cases[] = {
        {"huge sizes", {"1000", "1000", "999999999", "999999999"}, false},
        {"2^31 and text", {"2147483648", "-2147483648", "abc", "12.6"}, false},
        {"numbers where text belongs", {"1500", "1200", "4294967295", "8000"}, true},
    };
    const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    MakeGameFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.ClearGeometry();
        for (int i = 0; i < 4; ++i) {
            if (c.numbers)
                s.SetRegistryNumber(keys[i], std::strtoul(c.values[i], nullptr, 10));
            else
                s.SetRegistryValue(keys[i], c.values[i]);
        }
        Open(s.StandardSettings());
        const Control window = s.Tree(console).front(), area = s.WorkArea();
        SCOPED_TRACE("opened at " + std::to_string(window.left) + "," + std::to_string(window.top) + " to " +
                     std::to_string(window.right) + "," + std::to_string(window.bottom));
        // The window manager's frame may differ from the one Windows would
        // draw by a pixel or two, and moves the window by as much.
        const int slack = 2;
        EXPECT_GE(window.left, area.left - slack);
        EXPECT_GE(window.top, area.top - slack);
        EXPECT_LE(window.right, area.right + slack);
        EXPECT_LE(window.bottom, area.bottom + slack);
        EXPECT_GE(window.right - window.left, Pixels(6500));
        EXPECT_GE(window.bottom - window.top, Pixels(6500));
        Exit();
        const int shown[] = {window.left, window.top, window.right - window.left, window.bottom - window.top};
        for (int i = 0; i < 4; ++i) {
            const std::string stored = s.RegistryValue(keys[i]);
            EXPECT_EQ(stored.find_first_not_of("-0123456789"), std::string::npos) << keys[i] << ": " << stored;
            EXPECT_NEAR(Pixels(Number(stored)), shown[i], 1) << keys[i] << ": " << stored;
        }
    }
}

TEST_F(WinGuiTest, FileExitSavesTheFileNamesHideOptionsAndPanel) {
    Open();
    const std::string games = WindowsName(s.games());
    const std::string typed = games + "\\other 50% game.omb";
    Retype(console, Box(console, games + "\\my game.omb"), typed);
    s.Keys(console, {"alt+i"});  // Hide Options on the Edit panel
    s.Keys(console, {"ctrl+Tab", "ctrl+Tab"});
    ASSERT_TRUE(Eventually([&] { return Panel() == 3; }));
    // The focus on a control in view (after a switch the program leaves it
    // where it was: see the focus test).
    s.Click(s.Find(console, "&Trace"));
    Exit();
    const auto lines = s.SettingsLines();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kTabLine));
    EXPECT_EQ(lines[kEditFileLine], typed);
    EXPECT_EQ(lines[kCompileFileLine], games + "\\my game.omb");
    EXPECT_EQ(lines[kPlayFileLine], games + "\\my game.ocd");
    EXPECT_EQ(Number(lines[kHideEditLine]), 1);
    EXPECT_EQ(Number(lines[kHideCompileLine]), 0);
    EXPECT_EQ(Number(lines[kPlayerLine]), 1);
    EXPECT_EQ(Number(lines[kTabLine]), 3);
}

}  // namespace
}  // namespace ombrix::wingui
