// The view layer both programs share: twips and pixels, the window's place
// and the stored geometry, access keys and captions, focus order, option tab
// stops, folder paths, the chooser's filters and the change tracker.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "view/FormLogic.h"
#include "view/Twips.h"

namespace ombrix::view {
namespace {

// What `stored` writes back for a window now at `now`.
void ExpectStoredAs(const StoredGeometry& stored, const PixelRect& now, const Rect& want) {
    const Rect got = stored.ToStore(now);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
}

TEST(ViewTwips, ConvertAtTheScreensResolution) {
    const Twips at96{96, 96}, at144{144, 120};
    EXPECT_EQ(at96.X(1440), 96);
    EXPECT_EQ(at96.X(1000), 67);  // 66.7 rounds up
    EXPECT_EQ(at96.FromX(67), 1005);
    EXPECT_EQ(at144.X(1000), 100);
    EXPECT_EQ(at144.Y(1440), 120);
    EXPECT_EQ(at144.FromY(120), 1440);
    EXPECT_EQ(at96.ToPixels(Rect{7080, 6810, 120, 15}), (PixelRect{472, 454, 8, 1}));
}

TEST(ViewGeometry, AStoredPlaceIsKeptExactlyUnlessTheWindowMovedOrChangedSize) {
    const Twips t{96, 96};
    const StoredGeometry stored(Rect{1000, 1000, 6500, 6500}, t);
    ASSERT_EQ(stored.asked(), (PixelRect{67, 67, 433, 433}));
    struct Case {
        PixelRect now;
        Rect want;
    } cases[] = {
        {{67, 67, 433, 433}, {1000, 1000, 6500, 6500}},  // untouched: no drift to 1005
        {{100, 67, 433, 433}, {1500, 1000, 6500, 6500}}, // moved sideways
        {{67, 67, 500, 450}, {1000, 1000, 7500, 6750}},  // resized
    };
    for (const auto& k : cases) ExpectStoredAs(stored, k.now, k.want);
}

TEST(ViewGeometry, APlaceTheGuardsChangedIsKeptExactlyWhileTheWindowStaysThere) {
    const Twips t{96, 96};
    StoredGeometry stored(Rect{1000, 1000, 6500, 6500}, t);
    stored.SetPlaced(PixelRect{67, 67, 474, 497});  // enlarged to the layout's minimum
    struct Case {
        PixelRect now;
        Rect want;
    } cases[] = {
        {{67, 67, 474, 497}, {1000, 1000, 6500, 6500}},  // where it was put: the stored values
        {{67, 67, 480, 497}, {1000, 1000, 7200, 7455}},  // resized by the user
        {{90, 67, 474, 497}, {1350, 1000, 7110, 7455}},  // moved by the user
    };
    for (const auto& k : cases) ExpectStoredAs(stored, k.now, k.want);
}

TEST(ViewGeometry, PlaceOnScreenKeepsAReachablePlaceAndMovesTheRest) {
    const std::vector<PixelRect> screens{{0, 0, 1024, 768}, {1024, 0, 800, 600}};
    struct Case {
        PixelRect in, want;
    } cases[] = {
        {{67, 67, 500, 500}, {67, 67, 500, 500}},
        {{1100, 20, 500, 500}, {1100, 20, 500, 500}},  // on the second screen
        {{67, 67, 300, 200}, {67, 67, 472, 470}},      // too small: the layout's minimum
        {{-5000, 67, 500, 500}, {262, 134, 500, 500}}, // off every screen: centred on the first
        {{100, -400, 500, 500}, {262, 134, 500, 500}}, // title bar above the screens
        {{100, 760, 500, 500}, {262, 134, 500, 500}},  // title bar below them
        {{990, 100, 500, 500}, {990, 100, 500, 500}},  // title bar across both screens
    };
    for (const auto& k : cases) EXPECT_EQ(PlaceOnScreen(k.in, 472, 470, screens), k.want) << k.in.left << "," << k.in.top;
    EXPECT_EQ(PlaceOnScreen({-5000, 5, 10, 10}, 20, 20, {}), (PixelRect{-5000, 5, 20, 20}));
}

TEST(ViewCaptions, DrawnTextAndAccessKey) {
    struct Case {
        const char* caption;
        const char* drawn;
        char key;
    } cases[] = {
        {"E&xit", "Exit", 'x'},
        {"List &full sourcecode", "List full sourcecode", 'f'},
        {"R&&D notes", "R&D notes", 0},
        {"R&&D &Notes", "R&D Notes", 'n'},
        {"plain", "plain", 0},
        {"trailing&", "trailing&", 0},
        {"", "", 0},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(DrawnText(k.caption), k.drawn) << k.caption;
        EXPECT_EQ(AccessKey(k.caption), k.key) << k.caption;
    }
    EXPECT_EQ(DrawnText(PlainCaption("Tom & Jerry")), "Tom & Jerry");
    EXPECT_EQ(AccessKey(PlainCaption("Tom &Jerry")), 0);
}

// A small form: a label before a text box, a frame with two option groups,
// and a button.
class SampleForm : public Form {
public:
    SampleForm() : Form("sample") {
        first.Add(0);
        first.Add(2);
        second.Add(1);
        second.Add(3);
        Register(lblName);
        Register(line);
        Register(txtName);
        Register(frame);
        RegisterGroup(first, &frame);
        RegisterGroup(second, &frame);
        Register(btnGo);
        Register(lblLast);
    }
    Label lblName{"lblName"};
    Line line{"line"};
    TextBox txtName{"txtName"};
    Frame frame{"frame"};
    OptionGroup first{"first"};
    OptionGroup second{"second"};
    Button btnGo{"btnGo"};
    Label lblLast{"lblLast"};
};

TEST(ViewFocus, LabelsLeadToTheNextFocusableControl) {
    SampleForm f;
    EXPECT_EQ(LabelTarget(f, f.lblName), &f.txtName);
    EXPECT_EQ(LabelTarget(f, f.lblLast), nullptr);
    EXPECT_FALSE(Focusable(ControlKind::Frame));
    EXPECT_TRUE(Focusable(ControlKind::FolderTree));
}

TEST(ViewFocus, OneTabStopPerOptionGroupAtItsSelectedUsableOption) {
    SampleForm f;
    EXPECT_EQ(OptionTabStops(f), (std::set<const Control*>{&f.first[0], &f.second[1]}));
    f.first.SetSelectedQuietly(2);
    f.second.SetSelectedQuietly(3);
    f.second[3].enabled = false;  // a selected option that cannot be used
    EXPECT_EQ(OptionTabStops(f), (std::set<const Control*>{&f.first[2], &f.second[1]}));
    f.frame.visible = false;  // nothing in a hidden frame takes a stop
    EXPECT_TRUE(OptionTabStops(f).empty());
    EXPECT_FALSE(Usable(f.first[0]));
    EXPECT_TRUE(Usable(f.btnGo));
}

TEST(ViewFolders, AncestorsFromTheRootDown) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Ancestors("c:\\games\\ombril", '\\', true), (V{"c:\\", "c:\\games", "c:\\games\\ombril"}));
    EXPECT_EQ(Ancestors("C:", '\\', true), (V{"C:\\"}));
    EXPECT_EQ(Ancestors("/home//me/", '/', false), (V{"/", "/home", "/home/me"}));
    EXPECT_EQ(Ancestors("relative/x", '/', false), (V{"relative", "relative/x"}));
    EXPECT_TRUE(Ancestors("", '/', false).empty());
}

TEST(ViewFolders, RowsAreTheAncestorsByTheirLastPartThenTheFoldersInside) {
    test::FakePlatform platform(test::FakePlatform::Kind::Windows);
    platform.folders = {"c:\\games", "c:\\games\\ombril", "c:\\games\\ombril\\lib", "c:\\games\\ombril\\src"};
    const auto rows = FolderRows("c:\\games\\ombril", '\\', true, &platform);
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        int level;
        const char *name, *path;
        bool ancestor;
    } want[] = {
        {0, "c:\\", "c:\\", true},
        {1, "games", "c:\\games", true},
        {2, "ombril", "c:\\games\\ombril", true},
        {3, "lib", "c:\\games\\ombril\\lib", false},
        {3, "src", "c:\\games\\ombril\\src", false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, want[i].level) << i;
        EXPECT_EQ(rows[i].name, want[i].name) << i;
        EXPECT_EQ(rows[i].path, want[i].path) << i;
        EXPECT_EQ(rows[i].ancestor, want[i].ancestor) << i;
    }
    EXPECT_EQ(FolderRows("/home/me", '/', false, nullptr).size(), 3u);  // no machine: the ancestors alone
    EXPECT_TRUE(FolderRows("", '/', false, &platform).empty());
}

TEST(ViewFilters, PairsOfLabelAndPattern) {
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(FilterPairs("Log File (*.log)|*.log|All Files (*.*)|*.*"),
              (P{{"Log File (*.log)", "*.log"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(FilterPairs("Programs|*.exe|Dangling"), (P{{"Programs", "*.exe"}}));
    EXPECT_EQ(FilterPairs("|*.omb|Empty|"), (P{{"*.omb", "*.omb"}}));
    EXPECT_TRUE(FilterPairs("").empty());
}

TEST(ViewChanges, OnlyWhatChangedSinceTheLastDrawing) {
    SampleForm f;
    f.first.SetSelectedQuietly(0);
    ChangeTracker tracker;
    EXPECT_EQ(tracker.Changed(f).size(), f.controls().size());
    EXPECT_TRUE(tracker.Changed(f).empty());
    f.txtName.SetText("game.omb");
    f.first.Select(2);  // both options of the group change
    f.btnGo.enabled = false;
    EXPECT_EQ(tracker.Changed(f), (std::vector<Control*>{&f.txtName, &f.first[0], &f.first[2], &f.btnGo}));
    f.txtName.SetText("game.omb");  // the same text again
    EXPECT_TRUE(tracker.Changed(f).empty());
    f.lblLast.caption = "x";
    f.frame.rect.left = 5;
    EXPECT_EQ(tracker.Changed(f), (std::vector<Control*>{&f.frame, &f.lblLast}));
    tracker.Reset();
    EXPECT_EQ(tracker.Changed(f).size(), f.controls().size());
}

}  // namespace
}  // namespace ombrix::view
