#pragma once
// Behaviour the Linux and the Windows program's views must share, written
// once: each view's suite runs these cases over a driver of its own windows
// (tests/gui/SharedViewTest.cpp, tests/wine/view/SharedViewTest.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "forms/Controls.h"
#include "view/ConsoleBars.h"
#include "view/Twips.h"

namespace ombrix::test {

// A dialog-like form: a frame holding the cancel button, a Go button on the
// form itself and a folder tree. Every click is noted.
class SharedForm : public Form {
public:
    SharedForm() : Form("frmShared") {
        caption = "Shared";
        clientRect = {0, 0, 4800, 3300};
        fraBox.Design("Box", "", {120, 120, 2400, 1200});
        btnCancel.Design("&Cancel", "", {240, 360, 1200, 360});
        btnGo.Design("&Go", "", {120, 1500, 1200, 360});
        Dir1.Design("", "", {2640, 120, 2040, 3000});
        Register(fraBox);
        Register(btnCancel, &fraBox);
        Register(btnGo);
        Register(Dir1);
        cancelButton = &btnCancel;
        btnCancel.onClick = [this] { clicks.push_back("btnCancel"); };
        btnGo.onClick = [this] { clicks.push_back("btnGo"); };
    }
    Frame fraBox{"fraBox"};
    Button btnCancel{"btnCancel"};
    Button btnGo{"btnGo"};
    FolderTree Dir1{"Dir1"};
    std::vector<std::string> clicks;
};

// What each view's suite supplies, over its own toolkit.
class SharedViewDriver {
public:
    virtual ~SharedViewDriver() = default;
    // Makes and shows the form's window.
    virtual void Open(SharedForm& form) = 0;
    // Redraws the window from the model (after a test changed it).
    virtual void Refresh() = 0;
    // The Escape key in the window.
    virtual void PressEscape() = 0;
    // The click notification of the button's own widget, as the toolkit
    // sends it to the view (whatever the widget's state).
    virtual void NotifyClick(Button& button) = 0;
    // The texts of the folder tree's rows, top to bottom.
    virtual std::vector<std::string> FolderRowTexts() = 0;
    // A path three levels deep (root, "home", "author") in the machine's
    // own spelling, and the root's row text.
    virtual std::string DeepFolder() const = 0;
    virtual std::string RootRow() const = 0;
};

// The states in which a button takes no click: itself, or its frame,
// hidden or disabled.
struct UnusableCase {
    const char* what;
    bool frameVisible, frameEnabled, buttonVisible, buttonEnabled;
};
inline const UnusableCase kUnusableCases[] = {
    {"frame hidden", false, true, true, true},
    {"frame disabled", true, false, true, true},
    {"button hidden", true, true, false, true},
    {"button disabled", true, true, true, false},
};

inline void SetStates(SharedForm& f, const UnusableCase& c) {
    f.fraBox.visible = c.frameVisible;
    f.fraBox.enabled = c.frameEnabled;
    f.btnCancel.visible = c.buttonVisible;
    f.btnCancel.enabled = c.buttonEnabled;
}

// Runs `act` with the cancel button unusable in each way, where it must
// reach no operation, and then once more with the button usable.
template <class Act>
void ActOnTheCancelButtonInEachState(SharedViewDriver& view, SharedForm& f, Act act) {
    for (const UnusableCase& c : kUnusableCases) {
        SCOPED_TRACE(c.what);
        SetStates(f, c);
        view.Refresh();
        act();
        EXPECT_TRUE(f.clicks.empty());
    }
    SetStates(f, {"usable", true, true, true, true});
    view.Refresh();
    act();
}

inline void EscapeClicksTheCancelButtonOnlyWhenItIsUsableThroughItsFrames(SharedViewDriver& view) {
    SharedForm f;
    view.Open(f);
    ActOnTheCancelButtonInEachState(view, f, [&] { view.PressEscape(); });
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"btnCancel"}));
}

inline void AClickReachesAButtonsOperationOnlyWhenTheButtonIsUsable(SharedViewDriver& view) {
    SharedForm f;
    view.Open(f);
    ActOnTheCancelButtonInEachState(view, f, [&] { view.NotifyClick(f.btnCancel); });
    view.NotifyClick(f.btnGo);
    EXPECT_EQ(f.clicks, (std::vector<std::string>({"btnCancel", "btnGo"})));
}

inline void TheFolderTreesRowsAreIndentedThreeBlanksALevel(SharedViewDriver& view) {
    SharedForm f;
    f.Dir1.path = view.DeepFolder();
    view.Open(f);
    EXPECT_EQ(view.FolderRowTexts(), (std::vector<std::string>{view.RootRow(), "   home", "      author"}));
}

// The console window's stored geometry, as each program keeps it (the
// registry, a settings file of the toolkit's own), driven through the
// program's own start and File > Exit.
class GeometryDriver {
public:
    virtual ~GeometryDriver() = default;
    virtual void ClearStore() = 0;
    // A value put into the store by someone else (an editor, another program).
    virtual void Put(const std::string& key, const std::string& value) = 0;
    // The value the program left, as text; nullopt when there is none it
    // could read back as text.
    virtual std::optional<std::string> Stored(const std::string& key) = 0;
    // Opens the console window as the program does after the splash.
    virtual void Open() = 0;
    // The window's outer rectangle, and the work area of the screen it opens on.
    virtual view::PixelRect Outer() = 0;
    virtual view::PixelRect WorkArea() = 0;
    // File > Exit.
    virtual void Exit() = 0;
};

struct GeometryCase {
    const char* what;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
};
inline const char* const kGeometryKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
inline const GeometryCase kHostileGeometry[] = {
    {"far off to the left and above", "-90000", "-90000", "8000", "8000"},
    {"negative sizes", "1000", "1000", "-6500", "-1"},
    {"a size of 0", "1000", "1000", "0", "0"},
    {"2^31", "2147483648", "2147483648", "2147483648", "2147483648"},
    {"-2^31", "-2147483648", "-2147483648", "-2147483648", "-2147483648"},
    {"2^31 - 1", "2147483647", "2147483647", "2147483647", "2147483647"},
    {"the largest the reader takes", "-1000000000", "1000000000", "1000000000", "1000000000"},
    {"huge sizes", "1000", "1000", "999999999", "999999999"},
    {"wider and taller than the screen", "1000", "1000", "30000", "20000"},
    {"text", "abc", "0x3E8", "", "12 34"},
    {"fractions", "1515.6", "-0.4", "8010.5", "0.4"},
    {"exponents and signs", "1e3", "+1000", "--5", "8000."},
};

// A decimal integer that the program's reader takes as it is.
inline bool SoundNumber(const std::string& text) {
    if (text.empty() || text.size() > 11) return false;
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (digits == text.size()) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::llabs(std::atoll(text.c_str())) <= 1000000000LL;
}

// Whatever the store holds, the window opens inside the work area at a
// usable size (at least the size of a first start), File > Exit stores
// numbers the program reads as they are, and the next start from them opens
// the same window and stores the same again.
inline void HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues(GeometryDriver& d,
                                                                          const std::vector<GeometryCase>& cases) {
    d.ClearStore();
    d.Open();
    const view::PixelRect first = d.Outer();
    d.Exit();
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        d.ClearStore();
        const char* values[] = {c.left, c.top, c.width, c.height};
        for (int i = 0; i < 4; ++i) d.Put(kGeometryKeys[i], values[i]);
        d.Open();
        const view::PixelRect r = d.Outer(), area = d.WorkArea();
        SCOPED_TRACE("opened at {" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                     std::to_string(r.width) + ", " + std::to_string(r.height) + "}");
        EXPECT_GE(r.left, area.left);
        EXPECT_GE(r.top, area.top);
        EXPECT_LE(r.right(), area.right());
        EXPECT_LE(r.bottom(), area.bottom());
        EXPECT_GE(r.width, first.width);
        EXPECT_GE(r.height, first.height);
        d.Exit();
        std::vector<std::optional<std::string>> stored;
        for (const char* key : kGeometryKeys) {
            stored.push_back(d.Stored(key));
            EXPECT_TRUE(stored.back() && SoundNumber(*stored.back())) << key << ": " << stored.back().value_or("(none)");
        }
        d.Open();
        const view::PixelRect again = d.Outer();
        EXPECT_NEAR(again.left, r.left, 1);
        EXPECT_NEAR(again.top, r.top, 1);
        EXPECT_NEAR(again.width, r.width, 1);
        EXPECT_NEAR(again.height, r.height, 1);
        d.Exit();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.Stored(kGeometryKeys[i]), stored[static_cast<std::size_t>(i)]) << kGeometryKeys[i];
    }
}

// A menu as a toolkit's menu bar holds it: its title and its items' texts
// ("-" for a separator), and which items can be chosen.
struct DrawnMenu {
    std::string caption;
    std::vector<std::string> items;
    std::vector<bool> enabled;
    bool operator==(const DrawnMenu&) const = default;
};
inline void PrintTo(const DrawnMenu& m, std::ostream* os) {
    *os << m.caption << " {";
    for (std::size_t i = 0; i < m.items.size(); ++i)
        *os << " \"" << m.items[i] << "\"" << (i < m.enabled.size() && !m.enabled[i] ? " (greyed)" : "");
    *os << " }";
}

// What each view's suite supplies for the console window.
class SharedConsoleDriver {
public:
    virtual ~SharedConsoleDriver() = default;
    // A console on the fake machine, loaded, with its window made and shown.
    virtual frmConsole& Open() = 0;
    virtual void Refresh() = 0;
    virtual std::vector<DrawnMenu> Menus() = 0;
    // The item chosen from the window's menu, as the toolkit tells the view.
    virtual void Choose(const std::string& item) = 0;
    virtual std::vector<std::string> StatusTexts() = 0;
    virtual std::vector<int> StatusWidths() = 0;
    // A mouse click on the tab (from 0).
    virtual void ClickTab(int index) = 0;
};

// The menus the view layer describes for the console, as a menu bar shows them.
inline std::vector<DrawnMenu> DescribedMenus(frmConsole& console) {
    std::vector<DrawnMenu> out;
    const view::MenuBar bar(console.menus);
    for (const view::MenuBar::Title& title : bar.titles()) {
        DrawnMenu m{title.menu->caption, {}, {}};
        for (const view::MenuBar::Entry& e : title.entries) {
            m.items.push_back(e.separator() ? "-" : e.item->caption);
            m.enabled.push_back(e.separator() || e.item->enabled);
        }
        out.push_back(m);
    }
    return out;
}

inline void TheMenusAndTheStatusPanelsAreTheOnesTheViewLayerDescribes(SharedConsoleDriver& view) {
    frmConsole& console = view.Open();
    int abouts = 0, credits = 0;
    console.FindMenuItem("mnuHelpAbout").onClick = [&] { ++abouts; };
    console.FindMenuItem("mnuHelpBeta").onClick = [&] { ++credits; };
    console.FindMenuItem("mnuHelpBeta").enabled = false;
    console.FindMenuItem("mnuHelpManPDF").enabled = true;
    console.sbStatusBar[0].text = "Compiling ...";
    view.Refresh();

    const std::vector<DrawnMenu> menus = view.Menus();
    EXPECT_EQ(menus, DescribedMenus(console));
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[2].items[3], "Ombril &Tutorial (HTML)");
    EXPECT_EQ(menus[2].items[2], "-");
    EXPECT_FALSE(menus[2].enabled[11]);  // Credits
    EXPECT_TRUE(menus[2].enabled[5]);    // the PDF manual

    view.Choose("mnuHelpAbout");
    EXPECT_EQ(abouts, 1);
    view.Choose("mnuHelpBeta");  // greyed: the item does not run
    EXPECT_EQ(credits, 0);

    const std::vector<std::string> texts = view.StatusTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Compiling ...");
    EXPECT_FALSE(texts[1].empty());  // the date
    EXPECT_FALSE(texts[2].empty());  // the time
    EXPECT_NE(texts[1], texts[2]);
    // The first panel takes the width the others leave.
    const std::vector<int> widths = view.StatusWidths();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[0], widths[1]);
    EXPECT_GT(widths[0], widths[2]);
}

inline void AClickOnTheSelectedTabSelectsItAgainAndOnAnotherTabSelectsThatOnce(SharedConsoleDriver& view) {
    frmConsole& console = view.Open();
    int selections = 0;
    console.tbsOptions.onClick = [&, original = console.tbsOptions.onClick] {
        ++selections;
        if (original) original();
    };
    struct Step {
        int click, wantSelected, wantSelections;
    } steps[] = {
        {1, 2, 1},  // another tab: selected once, not again by the click itself
        {1, 2, 2},  // the selected tab: selected again
        {1, 2, 3},
        {3, 4, 4},
        {0, 1, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        view.ClickTab(s.click);
        EXPECT_EQ(console.tbsOptions.selected(), s.wantSelected);
        EXPECT_EQ(selections, s.wantSelections);
    }
}

}  // namespace ombrix::test

// Every shared case, registered in one view's suite under SUITE: DRIVER is
// that view's SharedViewDriver (FORM_CASES) or SharedConsoleDriver
// (CONSOLE_CASES), made afresh for each test. Both views' suites use these,
// so that a case added here runs in both.
#define OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, NAME) \
    TEST(SUITE, NAME) {                              \
        DRIVER view;                                 \
        ::ombrix::test::NAME(view);                  \
    }
#define OMBRIX_SHARED_FORM_CASES(SUITE, DRIVER)                                                  \
    OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, EscapeClicksTheCancelButtonOnlyWhenItIsUsableThroughItsFrames) \
    OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, AClickReachesAButtonsOperationOnlyWhenTheButtonIsUsable)       \
    OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, TheFolderTreesRowsAreIndentedThreeBlanksALevel)
#define OMBRIX_SHARED_CONSOLE_CASES(SUITE, DRIVER)                                                    \
    OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, TheMenusAndTheStatusPanelsAreTheOnesTheViewLayerDescribes) \
    OMBRIX_SHARED_VIEW_CASE(SUITE, DRIVER, AClickOnTheSelectedTabSelectsItAgainAndOnAnotherTabSelectsThatOnce)

