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
    // In 64 bits: a stored place far off the screens must not wrap round.
    const long long l = std::max<long long>(a.left, b.left), t = std::max<long long>(a.top, b.top);
    const long long r = std::min(static_cast<long long>(a.left) + a.width, static_cast<long long>(b.left) + b.width);
    const long long btm = std::min(static_cast<long long>(a.top) + a.height, static_cast<long long>(b.top) + b.height);
    if (r <= l || btm <= t) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(btm - t)};
}

// Brings one side of a window onto a screen's span [start, start + span):
// larger than the span, it is made as large as the span (never below the
// minimum) and starts where the span does.
void FitSide(int& place, int& size, int minimum, int start, int span) {
    if (size <= span) return;
    size = std::max(span, minimum);
    place = start;
}

}  // namespace

PixelRect PlaceOnScreen(PixelRect outer, int minimumWidth, int minimumHeight, const std::vector<PixelRect>& screens) {
    outer.width = std::max(outer.width, minimumWidth);
    outer.height = std::max(outer.height, minimumHeight);
    if (screens.empty()) return outer;
    // The top edge (where the title bar is) must be reachable on some screen.
    const PixelRect top{outer.left, outer.top, outer.width, std::min(outer.height, 24)};
    const PixelRect* on = nullptr;
    for (const PixelRect& s : screens) {
        const PixelRect seen = Intersect(s, top);
        if (seen.width >= std::min(64, outer.width) && seen.height >= std::min(16, top.height) && seen.width > 0) {
            on = &s;
            break;
        }
    }
    // A window larger than its screen's work area is made to fit it.
    const PixelRect& s = on ? *on : screens.front();
    FitSide(outer.left, outer.width, minimumWidth, s.left, s.width);
    FitSide(outer.top, outer.height, minimumHeight, s.top, s.height);
    if (on) return outer;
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
