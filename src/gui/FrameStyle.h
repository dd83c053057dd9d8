#pragma once
// The application's style: the platform's own, with tall primitives drawn
// in bands and pictures read when they are needed.
#include <QProxyStyle>

namespace ombrix::gui {

// Draws exactly what the underlying style draws. A primitive taller than a
// band (a frame's border, a tab pane, a list's frame) is drawn once per
// horizontal band of at most kFrameBandLines device lines, each time
// clipped to its band: the raster engine hands a fill or a scaled picture
// of about a hundred lines or more to helper threads, whose start and
// hand-over cost far more than drawing the primitive on the calling thread
// (the tab pane's first paint took nearly thirty times as long).
class FrameStyle : public QProxyStyle {
public:
    static constexpr int kFrameBandLines = 64;

    FrameStyle() = default;
    explicit FrameStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    // The icon of a bar's extension button (shown only when the bar is too
    // short for its items) is read from its pictures when it is first
    // drawn; every other icon as the underlying style gives it.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    void DrawOne(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool DrawsFusionFrames() const;
    // Draws a frame's border as the Fusion style does; false where this
    // style cannot.
    bool DrawFusionFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
};

}  // namespace ombrix::gui
