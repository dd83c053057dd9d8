#include "view/Twips.h"

#include <algorithm>
#include <cmath>

namespace ombrix::view {

int Twips::X(int twips) const { return static_cast<int>(std::lround(twips * dpiX / 1440.0)); }
int Twips::Y(int twips) const { return static_cast<int>(std::lround(twips * dpiY / 1440.0)); }
int Twips::FromX(int pixels) const { return static_cast<int>(std::lround(pixels * 1440.0 / dpiX)); }
int Twips::FromY(int pixels) const { return static_cast<int>(std::lround(pixels * 1440.0 / dpiY)); }
PixelRect Twips::ToPixels(const Rect& r) const { return {X(r.left), Y(r.top), X(r.width), Y(r.height)}; }
Rect Twips::FromPixels(const PixelRect& r) const {
    return {FromX(r.left), FromY(r.top), FromX(r.width), FromY(r.height)};
}

namespace {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    const int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

}  // namespace

PixelRect PlaceOnScreen(PixelRect outer, int minimumWidth, int minimumHeight, const std::vector<PixelRect>& screens) {
    outer.width = std::max(outer.width, minimumWidth);
    outer.height = std::max(outer.height, minimumHeight);
    if (screens.empty()) return outer;
    // The top edge (where the title bar is) must be reachable on some screen.
    const PixelRect top{outer.left, outer.top, outer.width, std::min(outer.height, 24)};
    for (const PixelRect& s : screens) {
        const PixelRect seen = Intersect(s, top);
        if (seen.width >= std::min(64, outer.width) && seen.height >= std::min(16, top.height) && seen.width > 0)
            return outer;
    }
    const PixelRect& s = screens.front();
    outer.left = s.left + std::max(0, (s.width - outer.width) / 2);
    outer.top = s.top + std::max(0, (s.height - outer.height) / 2);
    return outer;
}

StoredGeometry::StoredGeometry(const Rect& stored, const Twips& twips)
    : stored_(stored), asked_(twips.ToPixels(stored)), placed_(asked_), twips_(twips) {}

Rect StoredGeometry::ToStore(const PixelRect& now) const {
    const Rect converted = twips_.FromPixels(now);
    if (now == placed_) return stored_;
    return {now.left == asked_.left ? stored_.left : converted.left,
            now.top == asked_.top ? stored_.top : converted.top,
            now.width == asked_.width ? stored_.width : converted.width,
            now.height == asked_.height ? stored_.height : converted.height};
}

}  // namespace ombrix::view
