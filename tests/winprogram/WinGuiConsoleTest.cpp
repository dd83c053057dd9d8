// The console window's keyboard: panel switching, which panel's controls
// answer, Enter and Escape, access keys against the menu bar, where the focus
// goes, and typing into a box.
#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

// The action button of each panel, by panel number.
const char* const kActions[] = {"", "&Edit", "&Compile", "&Play", "&Extract"};

class WinGuiConsoleTest : public WinGuiTest {
protected:
    // Exactly the action button of `panel` is shown and enabled.
    void ExpectOnlyPanelInView(int panel) {
        const auto tree = s.Tree(console);
        for (int p = 1; p <= 4; ++p) {
            bool shown = false;
            for (const auto& c : tree) {
                if (c.cls == "Button" && c.text == kActions[p] && c.visible) shown = true;
            }
            EXPECT_EQ(shown, p == panel) << kActions[p] << " with panel " << panel << " in view";
        }
        EXPECT_EQ(Panel(), panel);
    }
};

TEST_F(WinGuiConsoleTest, CtrlTabWalksThePanelsRoundAndOnlyThePanelInViewIsShown) {
    Open(1);
    ASSERT_EQ(s.Tabs(TabControl()).first, 4);
    ExpectOnlyPanelInView(1);
    const struct {
        const char* key;
        int panel;
    } steps[] = {{"ctrl+Tab", 2}, {"ctrl+Tab", 3}, {"ctrl+Tab", 4}, {"ctrl+Tab", 1},
                 {"ctrl+shift+Tab", 4}, {"ctrl+shift+Tab", 3}, {"alt+ctrl+Tab", 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        s.Keys(console, {step.key});
        ASSERT_TRUE(Eventually([&] { return Panel() == step.panel; })) << "panel " << Panel();
        ExpectOnlyPanelInView(step.panel);
    }
}

TEST_F(WinGuiConsoleTest, SavedPanelOpensWithOnlyThatPanelInView) {
    Open(4);
    ExpectOnlyPanelInView(4);
}

TEST_F(WinGuiConsoleTest, AccessKeysOfPanelsOutOfViewDoNothing) {
    Open(1);
    // Compile, Play and Modify: on panels out of view.
    s.Keys(console, {"alt+c", "alt+p", "alt+m"});
    Settle();
    EXPECT_TRUE(s.Runs().empty()) << "a program was started";
    EXPECT_TRUE(OtherWindows().empty()) << "a window came up: " << OtherWindows().front().text;
    EXPECT_EQ(Panel(), 1);
    // Alt+E is Edit here and Extract on the Spelling panel: only Edit runs.
    s.Keys(console, {"alt+e"});
    ASSERT_EQ(s.WaitForRuns(1).size(), 1u);
    Settle();
    const auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 1u) << "more than the editor was started";
    EXPECT_EQ(runs[0].role, "viewer");
    EXPECT_TRUE(s.Running());
}

TEST_F(WinGuiConsoleTest, EnterAndEscapeRunNoMenuCommand) {
    Open(1);
    for (int panel = 1; panel <= 3; ++panel) {
        SCOPED_TRACE(panel);
        if (panel > 1) s.Keys(console, {"ctrl+Tab"});
        ASSERT_TRUE(Eventually([&] { return Panel() == panel; }));
        EXPECT_NE(s.DefaultButton(console), "&Extract") << "Extract is out of view";
        s.Keys(console, {"Escape", "Return", "Escape"});
        Settle();
        ASSERT_TRUE(s.Running()) << "Enter or Escape closed the program";
        EXPECT_TRUE(OtherWindows().empty()) << "a window came up: " << OtherWindows().front().text;
        EXPECT_TRUE(s.Runs().empty()) << "a program was started";
        EXPECT_EQ(Panel(), panel);
    }
}

TEST_F(WinGuiConsoleTest, EnterOnTheSpellingPanelStartsExtract) {
    Open(4);
    EXPECT_EQ(s.DefaultButton(console), "&Extract");
    s.Keys(console, {"Return"});
    const auto runs = s.WaitForRuns(1);
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs[0].role, "extractor");
}

TEST_F(WinGuiConsoleTest, AControlsAccessKeyBeatsTheMenusOfTheSameLetter) {
    Open(2);
    // "List &full sourcecode" on the Compile panel against the "&File" menu.
    const Control box = s.Find(console, "List &full sourcecode");
    ASSERT_EQ(box.check, 0);
    s.Keys(console, {"alt+f"});
    ASSERT_TRUE(Eventually([&] { return s.Get(console, box.hwnd).check == 1; })) << "the box was not ticked";
    for (const auto& w : s.TopWindows()) EXPECT_NE(w.cls, "#32768") << "a menu opened";
    EXPECT_TRUE(s.Running());
}

TEST_F(WinGuiConsoleTest, FocusComesBackAfterAMessageADialogAndAPanelSwitch) {
    Open(4);
    // At the start the keys go to a control of the panel in view.
    const Control first = s.Focus(console);
    EXPECT_TRUE(first.hwnd != console && first.visible && first.enabled)
        << "the focus is on \"" << first.text << "\" (" << first.cls << ")";
    const std::string games = WindowsName(s.games());
    const Control name = Box(console, games + "\\my game.omb");
    // A source that is not there: Enter (Extract) reports it, and the focus
    // stays in the box all along.
    Retype(console, name, games + "\\missing.omb");
    ASSERT_TRUE(Eventually([&] { return s.Focus(console).hwnd == name.hwnd; }));
    s.Keys(console, {"Return"});
    std::uint64_t message = 0;
    ASSERT_TRUE(Eventually([&] {
        const auto others = OtherWindows();
        if (!others.empty()) message = others.front().hwnd;
        return message != 0;
    })) << "no message";
    s.Keys(message, {"Return"});
    ASSERT_TRUE(s.WaitGone(message));
    EXPECT_TRUE(Eventually([&] { return s.Focus(console).hwnd == name.hwnd; }))
        << "after the message: " << s.Focus(console).text;
    // A settings dialog, left with Escape.
    s.Keys(console, {"alt+g", "Return"});
    const std::uint64_t dialog = s.WaitWindow("Ombril Programs and Documenation File Locations");
    ASSERT_NE(dialog, 0u);
    s.Keys(dialog, {"Escape"});
    ASSERT_TRUE(s.WaitGone(dialog));
    EXPECT_TRUE(Eventually([&] { return s.Focus(console).hwnd == name.hwnd; }))
        << "after the dialog: " << s.Focus(console).text;
    // Away to the Edit panel: the focus is on a control in view; back again:
    // on the box that had it.
    s.Keys(console, {"ctrl+Tab"});
    ASSERT_TRUE(Eventually([&] { return Panel() == 1; }));
    const Control away = s.Focus(console);
    EXPECT_NE(away.hwnd, name.hwnd);
    EXPECT_TRUE(away.visible && away.enabled) << "the focus is on \"" << away.text << "\", out of view";
    s.Keys(console, {"ctrl+shift+Tab"});
    ASSERT_TRUE(Eventually([&] { return Panel() == 4; }));
    EXPECT_TRUE(Eventually([&] { return s.Focus(console).hwnd == name.hwnd; }))
        << "after the switch: " << s.Focus(console).text;
}

TEST_F(WinGuiConsoleTest, TypedTextReachesTheBoxAndTheScriptOnceAndInOrder) {
    Open(2);
    const std::string games = WindowsName(s.games());
    const std::string typed = games + "\\a b%c.omb";
    Retype(console, Box(console, games + "\\my game.omb"), typed);
    // The box holds what was typed, in the order typed (a refresh that set
    // the text again on every change would move the caret and scramble it).
    EXPECT_TRUE(Eventually([&] { return !s.FindAll(console, typed).empty(); })) << "the box lost the typing";
    // The hidden command box holds the script built from the new name.
    bool rebuilt = false;
    for (const auto& c : s.Tree(console)) {
        if (c.cls == "Edit" && !c.visible && c.text.find("-List -Height 0") != std::string::npos) {
            rebuilt = c.text.find("a b%") != std::string::npos;
            EXPECT_EQ(c.text.find("my game"), std::string::npos) << c.text;
        }
    }
    EXPECT_TRUE(rebuilt) << "the script does not follow the name";
}

}  // namespace
// The Tab key walks each panel as a keyboard user meets it: every control in
// view that takes the focus, in the order of its windows (which the view
// tests check to be reading order), round and round; Hide Options where it
// is seen.
TEST_F(WinGuiConsoleTest, TabWalksEachPanelInReadingOrder) {
    Open(1);
    constexpr unsigned long kTabStop = 0x00010000L;  // WS_TABSTOP
    for (int panel = 1; panel <= 4; ++panel) {
        SCOPED_TRACE("panel " + std::to_string(panel));
        if (panel > 1) s.Keys(console, {"ctrl+Tab"});
        ASSERT_TRUE(Eventually([&] { return Panel() == panel; }));
        // The panel's stops, in window order, in the container that holds its
        // action button.
        const auto tree = s.Tree(console);
        std::uint64_t container = 0;
        for (const auto& c : tree)
            if (c.cls == "Button" && c.text == kActions[panel] && c.visible) container = c.parent;
        ASSERT_NE(container, 0u);
        std::vector<Control> stops;
        for (const auto& c : tree)
            if (c.parent == container && (c.style & kTabStop) && c.visible && c.enabled) stops.push_back(c);
        ASSERT_GT(stops.size(), 3u);
        auto at = [&](const std::string& caption) {
            for (std::size_t i = 0; i < stops.size(); ++i)
                if (stops[i].text == caption) return static_cast<int>(i);
            return -1;
        };
        if (panel == 3) {
            EXPECT_EQ(at("H&ide Options"), at("&Play") + 1);  // beside Play, where it is seen
        }
        if (panel == 4) {
            EXPECT_EQ(at("H&ide Options"), 0);  // at the top right
        }
        // Round once and a little more with Tab; the walk leaves the panel
        // only for the tab strip.
        std::vector<std::uint64_t> walked;
        for (std::size_t i = 0; i < stops.size() + 2; ++i) {
            s.Keys(console, {"Tab"});
            const Control focus = s.Focus(console);
            EXPECT_TRUE(focus.visible && focus.enabled) << "the focus is on \"" << focus.text << "\" (" << focus.cls << ")";
            if (focus.parent == container) walked.push_back(focus.hwnd);
        }
        ASSERT_GE(walked.size(), stops.size());
        std::size_t start = 0;
        while (start < stops.size() && stops[start].hwnd != walked.front()) ++start;
        ASSERT_LT(start, stops.size()) << "the walk met a control that is no stop";
        for (std::size_t i = 0; i < walked.size(); ++i)
            EXPECT_EQ(walked[i], stops[(start + i) % stops.size()].hwnd)
                << "step " << i << ": " << s.Get(console, walked[i]).text << " instead of "
                << stops[(start + i) % stops.size()].text;
        // Shift+Tab goes back one stop.
        const std::uint64_t before = s.Focus(console).hwnd;
        s.Keys(console, {"Tab"});
        s.Keys(console, {"shift+Tab"});
        EXPECT_EQ(s.Focus(console).hwnd, before);
    }
}

}  // namespace ombrix::wingui
