#pragma once
// Twips (1/1440 inch) and pixels at a screen's logical resolution, and the
// geometry guards of the main window: a stored place that lies off every
// screen or a size below the layout's minimum is brought back, and a window
// that the user did not move or resize keeps its stored twips exactly.
#include <vector>

#include "forms/Controls.h"

namespace ombrix::view {

// A rectangle in pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const PixelRect&) const = default;
};

struct Twips {
    double dpiX = 96;
    double dpiY = 96;
    int X(int twips) const;
    int Y(int twips) const;
    int FromX(int pixels) const;
    int FromY(int pixels) const;
    PixelRect ToPixels(const Rect& r) const;
    Rect FromPixels(const PixelRect& r) const;
};

// Where a window of this outer size goes: its place when enough of its top
// edge (the title bar) lies on one of the screens, else centred on the first
// screen. The size is brought up to the minimum first; a side longer than
// that screen's is made as long as the screen's (never below the minimum)
// and starts at the screen's edge, so the whole window can be seen.
PixelRect PlaceOnScreen(PixelRect outer, int minimumWidth, int minimumHeight, const std::vector<PixelRect>& screens);

// The window's geometry as stored and as placed. Converting twips to pixels
// and back drifts (1000 twips is 66.7 pixels at 96 DPI, which reads back as
// 1005), so every value whose pixel value has not changed since the window
// was placed is stored back exactly as it was read; so is a value that a
// guard changed (a window brought onto the screen or up to its minimum size)
// while the window still has the place it was given.
class StoredGeometry {
public:
    StoredGeometry() = default;
    StoredGeometry(const Rect& stored, const Twips& twips);
    // The pixel rectangle the stored twips ask for (before any guard).
    const PixelRect& asked() const { return asked_; }
    // Where the window was put, after the guards.
    void SetPlaced(const PixelRect& placed) { placed_ = placed; }
    // The twips to store for the window's outer rectangle now.
    Rect ToStore(const PixelRect& now) const;

private:
    Rect stored_;
    PixelRect asked_;
    PixelRect placed_;
    Twips twips_;
};

}  // namespace ombrix::view
