#include "gui/FrameStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace ombrix::gui {

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element != PE_FrameGroupBox || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    for (int top = r.top(); top <= r.bottom(); top += kFrameBandLines) {
        painter->save();
        painter->setClipRect(QRect(r.left(), top, r.width(), std::min(kFrameBandLines, r.bottom() + 1 - top)),
                             Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
}

}  // namespace ombrix::gui
