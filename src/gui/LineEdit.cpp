/*
 * Finds the single colour behind a text box and paints it under the text. A visible paint with no
 * known colour queues one ReadBackdrop for the event loop, which renders the window without the
 * box and keeps the colour only if all pixels share one opaque value. Later paints fill with it
 * first, until an event such as a move or palette change makes Forget drop it and the cycle
 * restarts.
 */
#include "gui/LineEdit.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace ombrix::gui {

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {}

// Colour and opaque attribute go together: an opaque box with no colour to fill would leave its
// background unpainted.
void LineEdit::Forget() {
    if (backdrop_) {
        backdrop_.reset();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

bool LineEdit::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ScreenChangeInternal:
            Forget();
            break;
        default: break;
    }
    return QLineEdit::event(e);
}

void LineEdit::paintEvent(QPaintEvent* e) {
    // The render in ReadBackdrop reaches this box too; drawing nothing leaves only what lies
    // beneath.
    if (reading_) return;
    if (backdrop_) {
        QPainter p(this);
        p.fillRect(rect(), *backdrop_);
    } else if (!scheduled_ && isVisible()) {
        // Read once this paint is done, outside the window's painting.
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { ReadBackdrop(); });
    }
    QLineEdit::paintEvent(e);
}

void LineEdit::ReadBackdrop() {
    // Cleared before the checks, so that after a read that gives up the next paint can queue
    // another.
    scheduled_ = false;
    if (backdrop_ || !isVisible() || size().isEmpty()) return;
    // Another control that overlaps the box may change beneath it unseen.
    if (QWidget* parent = parentWidget()) {
        for (QObject* o : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (sibling && sibling != this && !sibling->isWindow() && sibling->isVisible() &&
                sibling->geometry().intersects(geometry()))
                return;
        }
    }
    // The window as drawn where the box lies, without the box itself.
    QWidget* top = window();
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 100 by 20 box at ratio 1.5 gives 150 by 30.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    reading_ = true;
    top->render(&image, QPoint(), QRegion(QRect(mapTo(top, QPoint(0, 0)), size())),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    reading_ = false;
    const QRgb first = image.pixel(0, 0);
    if (qAlpha(first) != 255) return;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first) return;
    }
    backdrop_ = QColor::fromRgb(first);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

}  // namespace ombrix::gui
