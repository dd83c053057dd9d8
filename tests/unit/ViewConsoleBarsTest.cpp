// The console's menu bar, status panels and tab clicks as both views take
// them from the view layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "view/ConsoleBars.h"

namespace ombrix::view {
namespace {

// Members are built in the order they are declared and destroyed in reverse, so platform and ui
// must stay above app, and app above console, because each is handed to the one below it. Every
// test gets a fresh set, so a menu item disabled in one test is enabled again for the next.
struct ConsoleFixture : ::testing::Test {
    test::FakePlatform platform;
    test::RecordingUi ui;
    App app{platform, ui};
    frmConsole console{app};
};

using ViewMenuBar = ConsoleFixture;

TEST_F(ViewMenuBar, EveryItemButTheSeparatorsHasACommandNumberInTheOrderTheItemsAppear) {
    MenuBar bar(console.menus);
    std::vector<std::string> walked;
    // Runs on across the titles instead of starting again at each menu: Exit is 0, the two
    // Settings items are 1 and 2, and Help begins at 3.
    int next = 0;
    ASSERT_EQ(bar.titles().size(), console.menus.size());
    for (const MenuBar::Title& title : bar.titles()) {
        walked.push_back(title.menu->caption);
        for (const MenuBar::Entry& entry : title.entries) {
            // A separator takes no number, so next stays put and the item after it continues the
            // count: Contents is 4 and the Tutorial, past the separator, is 5.
            if (entry.separator()) {
                EXPECT_TRUE(entry.item->separator);
                EXPECT_EQ(bar.CommandOf(entry.item->name), MenuBar::kNoCommand);
                walked.push_back("-");
                continue;
            }
            EXPECT_EQ(entry.command, next++);
            // Compares addresses, not contents: the bar has to hand back the very item the entry
            // points to.
            EXPECT_EQ(bar.ItemOf(entry.command), entry.item);
            EXPECT_EQ(bar.CommandOf(entry.item->name), entry.command);
            walked.push_back("  " + entry.item->caption);
        }
    }
    EXPECT_EQ(walked, (std::vector<std::string>{
                          "&File", "  E&xit",
                          "Settin&gs", "  &Ombril Programs ...", "  &Other Programs ...",
                          "&Help", "  Getting &Started", "  &Contents", "-", "  Ombril &Tutorial (HTML)",
                          "  Ombril &Manual (HTML)", "  Ombril Manual (&PDF)", "-", "  Source Code &Examples",
                          "  Using the STD.I &Library", "  Installing the P&FE Text Editor", "-", "  C&redits",
                          "  &About"}));
    // After the walk next is 13, one past the last command (About, 12), so this tries both edges
    // of the range and a number far outside it.
    for (int outside : {-1, next, 1000}) {
        EXPECT_EQ(bar.ItemOf(outside), nullptr) << outside;
        EXPECT_FALSE(bar.Choose(outside)) << outside;
    }
    EXPECT_EQ(bar.CommandOf("mnuNoSuchItem"), MenuBar::kNoCommand);
}

TEST_F(ViewMenuBar, ChoosingACommandRunsItsItemOnlyWhileItIsEnabledAndTheStatesFollowTheItems) {
    MenuBar bar(console.menus);
    int exits = 0, abouts = 0;
    // The handlers are set after the bar was built, so the counts below rise only if the bar
    // reaches the console's own items when a command is chosen.
    console.FindMenuItem("mnuFileExit").onClick = [&] { ++exits; };
    console.FindMenuItem("mnuHelpAbout").onClick = [&] { ++abouts; };
    EXPECT_TRUE(bar.Choose(bar.CommandOf("mnuHelpAbout")));
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(exits, 0);
    console.FindMenuItem("mnuFileExit").enabled = false;
    // Choose still returns true for a disabled item. The result tells that the number belongs to
    // an item, not that its handler ran; the unchanged count shows that it did not.
    EXPECT_TRUE(bar.Choose(bar.CommandOf("mnuFileExit")));
    EXPECT_EQ(exits, 0);

    std::vector<std::pair<int, bool>> states;
    bar.EachState([&](int command, bool enabled) { states.emplace_back(command, enabled); });
    // An assertion that ends the test, since the last check indexes states by command number.
    ASSERT_EQ(states.size(), 13u);  // 16 entries less the three separators
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].first, static_cast<int>(i));
        EXPECT_EQ(states[i].second, bar.ItemOf(states[i].first)->enabled) << bar.ItemOf(states[i].first)->name;
    }
    // The loop only compares each state with its item's flag; this pins the one item known to be
    // disabled.
    EXPECT_FALSE(states[static_cast<std::size_t>(bar.CommandOf("mnuFileExit"))].second);
}

// Fixed strings keep the expected texts independent of the day, hour and regional settings of the
// machine running the test.
struct FixedClock : Clock {
    std::string ShortDate() const override { return "19/12/2026"; }
    std::string ShortTime() const override { return "08:15"; }
};

TEST(ViewStatusBar, EachPanelShowsItsTextTheDateOrTheTimeAfterItsKindAndOnlyTheFirstFills) {
    using K = StatusPanel::Kind;
    struct Case {
        const char* what;
        std::array<StatusPanel, kStatusPanels> panels;
        std::array<std::string, kStatusPanels> want;
    } cases[] = {
        {"the console's own: nothing, date, time",
         {{{K::Text, ""}, {K::Date, ""}, {K::Time, ""}}},
         {"", "19/12/2026", "08:15"}},
        {"a text, and a date or time panel's own text is not shown",
         {{{K::Text, "Compiling ..."}, {K::Date, "old"}, {K::Time, "old"}}},
         {"Compiling ...", "19/12/2026", "08:15"}},
        {"kinds in another order",
         {{{K::Time, ""}, {K::Text, "a"}, {K::Date, ""}}},
         {"08:15", "a", "19/12/2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the whole array at once, so a text in the wrong panel fails just as a wrong
        // text does.
        EXPECT_EQ(StatusTexts(c.panels, FixedClock{}), c.want);
    }
    // Takes only a position, so the first panel fills whatever its kind is.
    EXPECT_TRUE(StatusPanelFills(0));
    for (int i = 1; i < kStatusPanels; ++i) EXPECT_FALSE(StatusPanelFills(i)) << i;
}

TEST(ViewTabStrip, OnlyAClickOnTheTabAlreadySelectedThatChangedNothingSelectsItAgain) {
    TabStrip strip;
    strip.tabs = {{"Edit", ""}, {"Compile", ""}, {"Play", ""}, {"Spelling", ""}};
    // Select counts tabs from 1 while the index in the cases counts from 0, so this selects
    // "Compile", which is index 1 below.
    strip.Select(2);
    struct Case {
        int index;
        bool justChanged, want;
    } cases[] = {
        {1, false, true},   // the selected tab (number 2)
        {1, true, false},   // the click that has just selected it
        {0, false, false},  // another tab: its change of selection selects it
        {3, false, false},
        {-1, false, false},  // beside the tabs
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickSelectsAgain(strip, c.index, c.justChanged), c.want) << c.index << " " << c.justChanged;
}

}  // namespace
}  // namespace ombrix::view
