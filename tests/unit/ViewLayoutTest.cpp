// The sizes and places both views give a form's window and the console's
// parts, in pixels at 96 DPI (15 twips a pixel).
#include <gtest/gtest.h>

#include "view/Layout.h"

namespace ombrix::view {
namespace {

// Two controls at the top level (the lower one reaches 1500 x 900 twips)
// and one inside the frame that reaches further but does not count.
class LaidOutForm : public Form {
public:
    LaidOutForm() : Form("laidOut") {
        txtName.rect = {150, 150, 1200, 300};
        frame.rect = {150, 600, 1350, 300};
        btnInside.rect = {300, 0, 3000, 3000};
        Register(txtName);
        Register(frame);
        Register(btnInside, &frame);
    }
    TextBox txtName{"txtName"};
    Frame frame{"frame"};
    Button btnInside{"btnInside"};
};

const Twips k96{96, 96};

TEST(ViewLayout, AFormsWindowTakesItsClientRectElseWhatItsOutermostControlsCoverAndAMargin) {
    LaidOutForm f;
    EXPECT_EQ(FormSize(f, k96), (PixelSize{(1500 + 120) / 15, (900 + 120) / 15}));
    f.clientRect = {0, 0, 3000, 1500};
    EXPECT_EQ(FormSize(f, k96), (PixelSize{200, 100}));
}

TEST(ViewLayout, TheConsolesClientAreaLeavesRoomForTheStatusBarDownToItsLowestHeight) {
    LaidOutForm console;
    console.clientRect = {0, 0, 7080, 6810};  // 472 x 454 pixels
    struct Case {
        int statusBar;
        PixelSize client;
        PixelRect tabStrip;
    } cases[] = {
        {20, {472, 434}, {6, 6, 460, 424}},
        {0, {472, 454}, {6, 6, 460, 444}},
        {300, {472, 267}, {6, 6, 460, 257}},  // never lower than 4000 twips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusBar);
        const ConsoleLayout l = LayConsole(console, k96, c.statusBar);
        EXPECT_EQ(l.client, c.client);
        EXPECT_EQ(l.tabStrip, c.tabStrip);
    }
}

TEST(ViewLayout, APanelSitsInItsContainerAtItsPlaceAndOneWithoutASizeFillsTheRoomTheTabStripLeaves) {
    LaidOutForm console;
    console.clientRect = {0, 0, 7080, 6810};
    const ConsoleLayout l = LayConsole(console, k96, 20);
    LaidOutForm sized;
    sized.clientRect = {30, 60, 3000, 1500};
    EXPECT_EQ(PlacePanel(sized, l, k96), (PanelPlace{{14, 48, 202, 104}, {2, 4, 200, 100}}));
    // No size of its own: the client area less the panels' margins (210 on
    // each side, 720 at the top, 210 at the bottom), since its controls
    // cover less.
    LaidOutForm unsized;
    EXPECT_EQ(PlacePanel(unsized, l, k96), (PanelPlace{{14, 48, 444, 372}, {0, 0, 444, 372}}));
}

}  // namespace
}  // namespace ombrix::view
