/*
 * An event filter on the button answers the button's own shortcut event with a click and swallows
 * it, so that Qt's handling never runs.
 */
#include "gui/AccessKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>

namespace ombrix::gui {
namespace {

class ClickAtOnce : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut()) return false;
        // The focus moves before the click, so that whatever the click sets off already finds it
        // on this button.
        if (button->isCheckable() && button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

}  // namespace

void ClickAtOnceOnAccessKey(QAbstractButton* button) { button->installEventFilter(new ClickAtOnce(button)); }

}  // namespace ombrix::gui
