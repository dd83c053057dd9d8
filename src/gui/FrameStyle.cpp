#include "gui/FrameStyle.h"

#include <QGroupBox>
#include <QIconEngine>
#include <QPointer>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStyleOption>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <qdrawutil.h>

namespace ombrix::gui {

namespace {

// A primitive may draw a little outside its rectangle (a shadow, a focus
// ring): the first and the last band reach this far beyond it, and every
// band spans the whole width.
constexpr int kBeyond = 1 << 20;

// Set while a primitive is being drawn in bands, so that the primitives it
// draws in turn are drawn once in each band as they come.
thread_local bool drawingInBands = false;

// The Fusion style of Qt 6.4 draws a frame's border from a picture of a
// rounded box stretched over the frame: six pixels of edge on each side and
// a middle of one translucent colour. Reading that picture by its name
// makes the image reader load every image format plugin, and stretching
// its middle over a panel costs as much as drawing the rest of the panel.
// The same picture, read as what it is, is drawn here with its edges
// stretched by the same drawing function and its middle filled with its
// colour, which gives the same pixels.
constexpr int kFusionFrameEdge = 6;
constexpr int kFusionFrameTopMargin = 3;
constexpr int kFusionFrameFillLines = 8;
const char* const kFusionFramePicture = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

struct FusionFrame {
    bool usable = false;
    QPixmap picture;
    QColor middle;
};

FusionFrame LoadFusionFrame() {
    FusionFrame frame;
    QImageReader reader(QString::fromLatin1(kFusionFramePicture), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    const int e = kFusionFrameEdge;
    if (image.isNull() || image.width() <= 2 * e || image.height() <= 2 * e) return frame;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb middle = reinterpret_cast<const QRgb*>(image.constScanLine(e))[e];
    for (int y = e; y < image.height() - e; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = e; x < image.width() - e; ++x)
            if (line[x] != middle) return frame;
    }
    // The colour must give back the very pixel when it is drawn.
    const QColor colour = QColor::fromRgba(qUnpremultiply(middle));
    if (qPremultiply(colour.rgba()) != middle) return frame;
    frame.picture = QPixmap::fromImage(image);
    frame.middle = colour;
    frame.usable = true;
    return frame;
}

// An icon of the underlying style, asked for when it is first used: its
// pictures are read by their names, which (the first time in the program)
// makes the image reader load every image format plugin.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QProxyStyle* style, QStyle::StandardPixmap which, const QStyleOption* option)
        : style_(const_cast<QProxyStyle*>(style)), which_(which) {
        if (option) option_ = *option;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QString key() const override { return QStringLiteral("ombrix.deferred"); }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }

private:
    DeferredStandardIcon(const DeferredStandardIcon&) = default;

    QIcon& Icon() {
        if (!icon_) icon_ = style_ ? style_->QProxyStyle::standardIcon(which_, option_ ? &*option_ : nullptr) : QIcon();
        return *icon_;
    }

    QPointer<QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QStyleOption> option_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon FrameStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredStandardIcon(this, which, option));
    return QProxyStyle::standardIcon(which, option, widget);
}

bool FrameStyle::DrawsFusionFrames() const {
    const QStyle* base = baseStyle();
    return base && base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           std::strncmp(qVersion(), "6.4.", 4) == 0;
}

bool FrameStyle::DrawFusionFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    if (!DrawsFusionFrames()) return false;
    static const FusionFrame frame = LoadFusionFrame();
    if (!frame.usable) return false;
    int top = kFusionFrameTopMargin;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
    const QRect outer = option->rect.adjusted(0, top, 0, 0);
    const int e = kFusionFrameEdge;
    const QRect middle = outer.adjusted(e, e, -e, -e);
    painter->save();
    if (middle.isValid())
        painter->setClipRegion(QRegion(outer.adjusted(-1, -1, 1, 1)).subtracted(QRegion(middle)), Qt::IntersectClip);
    qDrawBorderPixmap(painter, outer, QMargins(e, e, e, e), frame.picture);
    painter->restore();
    // In strips of a few lines: where widgets in front of the frame cut holes
    // into the clip, each line of the fill falls into several pieces, and
    // the raster engine counts pieces, not lines, against its threshold.
    for (int y = middle.top(); y <= middle.bottom(); y += kFusionFrameFillLines)
        painter->fillRect(QRect(middle.left(), y, middle.width(), std::min(kFusionFrameFillLines, middle.bottom() + 1 - y)),
                          frame.middle);
    return true;
}

void FrameStyle::DrawOne(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const {
    if (element == PE_FrameGroupBox && option && painter && DrawFusionFrame(option, painter, widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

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
        DrawOne(element, option, painter, widget);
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
        DrawOne(element, option, painter, widget);
        painter->restore();
    }
    drawingInBands = false;
}

}  // namespace ombrix::gui
