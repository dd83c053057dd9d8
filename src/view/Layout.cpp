#include "view/Layout.h"

#include <algorithm>

namespace ombrix::view {
namespace {

// The console's client area is never lower than this; the panels' place in
// it (twips).
constexpr int kLowestClient = 4000;
constexpr int kPanelLeft = 210;
constexpr int kPanelTop = 720;
// The tab strip's margins: 90 on the left and at the top, 90 on the right,
// 60 at the bottom; and the panels' margin at the bottom.
constexpr int kTabMargin = 90;
constexpr int kTabBottomMargin = 60;
constexpr int kPanelBottomMargin = 210;
// What a form without a client rect keeps beyond its controls.
constexpr int kFormMargin = 120;

}  // namespace

PixelSize FormSize(const Form& form, const Twips& t) {
    if (form.clientRect.width > 0 && form.clientRect.height > 0)
        return {t.X(form.clientRect.width), t.Y(form.clientRect.height)};
    int right = 0, bottom = 0;
    for (const Control* c : form.controls()) {
        if (c->parent) continue;
        right = std::max(right, c->rect.left + c->rect.width);
        bottom = std::max(bottom, c->rect.top + c->rect.height);
    }
    return {t.X(right + kFormMargin), t.Y(bottom + kFormMargin)};
}

ConsoleLayout LayConsole(const Form& console, const Twips& t, int statusBarHeight) {
    ConsoleLayout l;
    l.client = {t.X(console.clientRect.width),
                std::max(t.Y(console.clientRect.height) - statusBarHeight, t.Y(kLowestClient))};
    l.tabStrip = {t.X(kTabMargin), t.Y(kTabMargin), l.client.width - t.X(2 * kTabMargin),
                  l.client.height - t.Y(kTabMargin + kTabBottomMargin)};
    return l;
}

PanelPlace PlacePanel(const Form& panel, const ConsoleLayout& l, const Twips& t) {
    PixelSize size = FormSize(panel, t);
    if (panel.clientRect.width <= 0 || panel.clientRect.height <= 0) {
        size.width = std::max(size.width, l.client.width - 2 * t.X(kPanelLeft));
        size.height = std::max(size.height, l.client.height - t.Y(kPanelTop) - t.Y(kPanelBottomMargin));
    }
    PanelPlace p;
    p.frame = {t.X(panel.clientRect.left), t.Y(panel.clientRect.top), size.width, size.height};
    p.container = {t.X(kPanelLeft), t.Y(kPanelTop), p.frame.right(), p.frame.bottom()};
    return p;
}

}  // namespace ombrix::view
