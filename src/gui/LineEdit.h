#pragma once
// A one-line text box that paints what lies beneath it itself where that is
// one colour throughout (as it is inside a panel or a frame in most styles).
// Such a box counts as opaque, so that a change of its text (each keystroke)
// or its blinking text cursor repaints the box alone instead of every
// widget under it, down to the window: the pixels stay the same, the
// colour is read from the window as drawn without the box. It is read
// again a moment after the box is next painted, whenever the box or what
// lies beneath it may have changed its look (moved, resized, shown, its
// window activated, another palette or style, a parent enabled or not).
#include <QColor>
#include <QLineEdit>
#include <optional>

namespace ombrix::gui {

class LineEdit : public QLineEdit {
public:
    explicit LineEdit(QWidget* parent = nullptr);
    // The colour beneath the box, when it is known to be one colour.
    std::optional<QColor> backdrop() const { return backdrop_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Forget();
    void ReadBackdrop();

    std::optional<QColor> backdrop_;
    bool reading_ = false;    // the window is being drawn without the box
    bool scheduled_ = false;  // a read of the backdrop is waiting
};

}  // namespace ombrix::gui
