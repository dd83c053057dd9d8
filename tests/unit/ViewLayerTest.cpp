// The view layer both programs share: twips and pixels, the window's place
// and the stored geometry, access keys and captions, focus order, option tab
// stops, folder paths, the chooser's filters and the change tracker.
#include <gtest/gtest.h>

#include <memory>

#include "FakePlatform.h"
#include "view/FormLogic.h"
#include "view/Twips.h"

namespace ombrix::view {

void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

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
        // Larger than the screen: made to fit the screen the title bar is on.
        {{67, 67, 66666667, 66666667}, {0, 0, 1024, 768}},
        {{1100, 20, 900, 300}, {1024, 20, 800, 470}},
        {{67, 67, 2000, 500}, {0, 67, 1024, 500}},
        {{-66666667, -66666667, 66666667, 66666667}, {0, 0, 1024, 768}},  // off the screens too
        {{2147483000, 2147483000, 2000000, 2000000}, {0, 0, 1024, 768}},   // no wrap round at the edge of int
    };
    for (const auto& k : cases) EXPECT_EQ(PlaceOnScreen(k.in, 472, 470, screens), k.want) << k.in.left << "," << k.in.top;
    EXPECT_EQ(PlaceOnScreen({-5000, 5, 10, 10}, 20, 20, {}), (PixelRect{-5000, 5, 20, 20}));
    // A screen smaller than the minimum: the minimum, from the screen's top left corner.
    EXPECT_EQ(PlaceOnScreen({67, 67, 9000, 9000}, 472, 470, {{0, 0, 400, 300}}), (PixelRect{0, 0, 472, 470}));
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

TEST(ViewFocus, ALabelNamesTheBoxOrListAfterIt) {
    SampleForm f;
    EXPECT_EQ(LabelTarget(f, f.lblName), &f.txtName);
    EXPECT_EQ(LabelOf(f, f.txtName), &f.lblName);
    EXPECT_EQ(LabelTarget(f, f.lblLast), nullptr);
    EXPECT_FALSE(Focusable(ControlKind::Frame));
    EXPECT_TRUE(Focusable(ControlKind::FolderTree));
}

// A label followed by `next` (in `inFrame` or not), perhaps with another
// label between.
struct LabelCase {
    const char* caption;
    ControlKind next;
    bool labelBetween, otherFrame;
    bool names;
};

class LabelForm : public Form {
public:
    explicit LabelForm(const LabelCase& k) : Form("labels") {
        label.caption = k.caption;
        Register(frame);
        Register(label, &frame);
        if (k.labelBetween) Register(note, &frame);
        switch (k.next) {
            case ControlKind::TextBox: next = std::make_unique<TextBox>("next"); break;
            case ControlKind::CheckBox: next = std::make_unique<CheckBox>("next"); break;
            case ControlKind::Button: next = std::make_unique<Button>("next"); break;
            default: next = std::make_unique<ListBox>("next"); break;
        }
        Register(*next, k.otherFrame ? nullptr : &frame);
    }
    Frame frame{"frame"};
    Label label{"label"}, note{"note"};
    std::unique_ptr<Control> next;
};

TEST(ViewFocus, ALabelNamesOnlyTheControlItIsMeantFor) {
    const LabelCase cases[] = {
        {"Log file", ControlKind::TextBox, false, false, true},
        {"Folders", ControlKind::ListBox, false, false, true},
        {"(default=<sourcefile>.txt)", ControlKind::CheckBox, false, false, false},  // a note
        {"Please send reports", ControlKind::Button, false, false, false},
        {"&Name", ControlKind::CheckBox, false, false, true},  // its access key leads on
        {"Log file", ControlKind::TextBox, true, false, false},  // the other label is nearer
        {"Log file", ControlKind::TextBox, false, true, false},  // outside the label's frame
    };
    for (const auto& k : cases) {
        LabelForm f(k);
        EXPECT_EQ(LabelTarget(f, f.label), k.names ? f.next.get() : nullptr) << k.caption;
        const Control* namedBy = k.names ? &f.label : (k.labelBetween ? &f.note : nullptr);
        EXPECT_EQ(LabelOf(f, *f.next), namedBy) << k.caption;
    }
}

// Controls placed out of their design order: a check box at the top right,
// two frames side by side with a label and its box in the right one, a wide
// frame below them, and the dialog's closing buttons at the top right.
class PlacedForm : public Form {
public:
    PlacedForm() : Form("placed") {
        Register(lblSource);
        Register(txtSource);
        Register(left);
        Register(chkLeft, &left);
        Register(right);
        Register(lblLog, &right);
        Register(txtLog, &right);
        Register(chkRight, &right);
        Register(below);
        Register(lstBelow, &below);
        Register(btnOK);
        Register(btnCancel);
        Register(chkHide);
        lblSource.Design("Source", "", {120, 60, 2000, 255});
        chkHide.Design("H&ide", "", {4000, 60, 1500, 255});
        txtSource.Design("", "", {120, 375, 3000, 285});
        btnOK.Design("OK", "", {6000, 330, 1000, 375});
        btnCancel.Design("Cancel", "", {6000, 800, 1000, 375});
        left.Design("Left", "", {120, 1200, 2700, 1200});
        chkLeft.Design("&A", "", {120, 300, 2400, 255});
        right.Design("Right", "", {2940, 1200, 2700, 1200});
        chkRight.Design("&B", "", {120, 700, 2400, 255});   // below the label's row
        lblLog.Design("Log", "", {120, 330, 800, 255});
        txtLog.Design("", "", {1000, 300, 1500, 285});
        below.Design("Below", "", {120, 2500, 5520, 1200});
        lstBelow.Design("", "", {120, 300, 5000, 800});
        defaultButton = &btnOK;
        cancelButton = &btnCancel;
    }
    Label lblSource{"lblSource"}, lblLog{"lblLog"};
    TextBox txtSource{"txtSource"}, txtLog{"txtLog"};
    CheckBox chkHide{"chkHide"}, chkLeft{"chkLeft"}, chkRight{"chkRight"};
    Frame left{"left"}, right{"right"}, below{"below"};
    ListBox lstBelow{"lstBelow"};
    Button btnOK{"btnOK"}, btnCancel{"btnCancel"};
};

std::vector<std::string> Names(const std::vector<Control*>& controls) {
    std::vector<std::string> out;
    for (const Control* c : controls) out.push_back(c->name());
    return out;
}

TEST(ViewFocus, TabOrderIsReadingOrder) {
    PlacedForm f;
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(ReadingOrder(f)), (V{"chkHide", "lblSource", "txtSource", "left", "chkLeft", "right", "lblLog",
                                         "txtLog", "chkRight", "below", "lstBelow", "btnOK", "btnCancel"}));
    EXPECT_EQ(Names(TabOrder(f)),
              (V{"chkHide", "txtSource", "chkLeft", "txtLog", "chkRight", "lstBelow", "btnOK", "btnCancel"}));
    // Without closing buttons of its own (a panel) a form reads its buttons
    // where they stand.
    f.defaultButton = f.cancelButton = nullptr;
    EXPECT_EQ(Names(TabOrder(f)),
              (V{"chkHide", "txtSource", "btnOK", "btnCancel", "chkLeft", "txtLog", "chkRight", "lstBelow"}));
}

// A control that greys itself out while it has the focus (Delete, once the
// item it acted on is gone) hands the focus to the list while it holds
// items, else to the default button, else to the next usable control.
TEST(ViewFocus, TheFocusOfAControlThatCanNoLongerBeUsedGoesWhereKeysStillWork) {
    PlacedForm f;
    f.chkLeft.enabled = false;
    auto after = [&] {
        const Control* c = FocusAfterUnusable(f, f.chkLeft);
        return c ? c->name() : std::string("nowhere");
    };
    f.lstBelow.items = {"a"};
    EXPECT_EQ(after(), "lstBelow");
    f.lstBelow.items.clear();
    EXPECT_EQ(after(), "btnOK");
    f.btnOK.enabled = false;
    EXPECT_EQ(after(), "txtLog");
    f.below.visible = false;  // a list out of sight takes nothing
    f.lstBelow.items = {"a"};
    f.right.enabled = false;
    EXPECT_EQ(after(), "btnCancel");
    for (Control* c : f.controls()) c->enabled = false;
    EXPECT_EQ(after(), "nowhere");
}

TEST(ViewNames, NamesComeFromCaptionsLabelsFramesOrTheControlsOwn) {
    PlacedForm f;
    f.chkHide.caption = "  H&ide  ";
    f.btnCancel.accessibleName = "Cancel the changes";
    f.btnOK.toolTip = "Store the changes";
    f.btnCancel.toolTip = "Forget the changes";
    f.btnCancel.description = "Close without storing";
    struct Case {
        const Control* control;
        const char* name;
        const char* description;
    } cases[] = {
        {&f.chkHide, "Hide", ""},                          // as drawn, without the padding
        {&f.txtLog, "Log", ""},                             // its label
        {&f.lstBelow, "Below", ""},                         // its frame
        {&f.btnOK, "OK", "Store the changes"},              // the tool tip describes it
        {&f.btnCancel, "Cancel the changes", "Close without storing"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(AccessibleName(f, *k.control), k.name) << k.control->name();
        EXPECT_EQ(AccessibleDescription(*k.control), k.description) << k.control->name();
    }
    f.below.caption.clear();
    EXPECT_EQ(AccessibleName(f, f.lstBelow), "");  // nothing to name it
    EXPECT_EQ(Trimmed("   "), "");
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
    EXPECT_EQ(LevelText(rows[0]), "level 1");  // how deep a row lies, for a screen reader
    EXPECT_EQ(LevelText(rows[4]), "level 4");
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
