#pragma once
// The application's style: the platform's own, with the frames' border
// drawn in bands.
#include <QProxyStyle>

namespace ombrix::gui {

// Draws exactly what the underlying style draws. A frame's border is drawn
// in horizontal bands of at most kFrameBandLines lines, each clipped to its
// band: the raster engine hands a scaled drawing of a hundred lines or more
// to helper threads, whose start and hand-over cost more than drawing a
// frame's border on the calling thread (a large frame took about three
// times as long).
class FrameStyle : public QProxyStyle {
public:
    static constexpr int kFrameBandLines = 64;

    FrameStyle() = default;
    explicit FrameStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace ombrix::gui
