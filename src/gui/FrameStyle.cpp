#include "gui/FrameStyle.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace ombrix::gui {

namespace {

// A primitive may draw a little outside its rectangle (a shadow, a focus
// ring): the first and the last band reach this far beyond it, and every
// band spans the whole width.
constexpr int kBeyond = 1 << 20;

// Set while a primitive is being drawn in bands, so that the primitives it
// draws in turn are drawn once in each band as they come.
thread_local bool drawingInBands = false;

}  // namespace

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    int band = kFrameBandLines;
    if (painter && painter->device()) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        if (ratio > 1) band = std::max(1, static_cast<int>(std::floor(kFrameBandLines / ratio)));
    }
    // Bands are only drawn where a clip rectangle stays a rectangle on the device.
    if (drawingInBands || !option || !painter || option->rect.height() <= band ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    drawingInBands = true;
    const QRect r = option->rect;
    for (int top = r.top(); top <= r.bottom(); top += band) {
        const int first = top == r.top() ? top - kBeyond : top;
        const int last = top + band > r.bottom() ? r.bottom() + kBeyond : top + band - 1;
        painter->save();
        painter->setClipRect(QRect(QPoint(r.left() - kBeyond, first), QPoint(r.right() + kBeyond, last)),
                             Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
    drawingInBands = false;
}

}  // namespace ombrix::gui
