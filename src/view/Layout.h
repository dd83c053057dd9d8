#pragma once
// Where the windows of a form and the console's parts go, in pixels at the
// screen's resolution: the same numbers for both views.
#include "forms/Controls.h"
#include "view/Twips.h"

namespace ombrix::view {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The client size of a form's window: its own client rect when it has one,
// else what its outermost controls cover and a margin of 120 twips.
PixelSize FormSize(const Form& form, const Twips& twips);

// The console window's client area (above the status bar) and the tab strip
// in it. The client area is the console form's own less the status bar, and
// never lower than 4000 twips.
struct ConsoleLayout {
    PixelSize client;
    PixelRect tabStrip;
};
ConsoleLayout LayConsole(const Form& console, const Twips& twips, int statusBarHeight);

// Where a panel of the console goes: its container in the client area (at
// the panel's place in the tab strip) and the panel's frame inside the
// container. A panel without a size of its own takes the room the tab strip
// leaves.
struct PanelPlace {
    PixelRect container, frame;
    bool operator==(const PanelPlace&) const = default;
};
PanelPlace PlacePanel(const Form& panel, const ConsoleLayout& layout, const Twips& twips);

}  // namespace ombrix::view
