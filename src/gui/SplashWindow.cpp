/*
 * Shows a splash form as a fixed-size window and turns user input into calls on the form model.
 * The constructor builds the widgets through a FormView, then registers with the hub and with the
 * application's event stream. Clicks, keys and the close box reach the model through the hub's
 * Route(), and the window hides itself only when Refresh() finds the model closed.
 */
#include "gui/SplashWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "gui/Fonts.h"

namespace ombrix::gui {

SplashWindow::SplashWindow(frmSplash& model, ViewHub& hub) : model_(model), hub_(hub) {
    setObjectName(QStringLiteral("frmSplash"));
    // The window has no title text: a screen reader names it after the program.
    setAccessibleName(QString::fromLatin1(kAppTitle));
    // A fixed dialog-style window without title text, minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    // Closing must not delete the object, whose destructor still has to unregister it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(back);
    setAutoFillBackground(true);
    setFont(DialogFont());

    // Has to exist before the WidgetFor() calls below and before the event filters are installed,
    // since eventFilter() reads it.
    view_ = std::make_unique<FormView>(model_, this, hub_);
    setFixedSize(view_->FormSize());

    // The frame in the system's window colour.
    auto* frame = static_cast<QGroupBox*>(view_->WidgetFor(&model_.Frame1));
    // Starting from the application's palette keeps the frame from inheriting the navy set on this
    // window.
    QPalette framePalette = QApplication::palette();
    framePalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    frame->setPalette(framePalette);
    frame->setAutoFillBackground(true);
    frame->installEventFilter(this);

    QFont product = FontFrom(font(), SerifFamilies(), 21.75);
    product.setStyleHint(QFont::Serif);
    product.setItalic(true);
    view_->WidgetFor(&model_.lblProductName)->setFont(product);
    QFont plain = font();
    plain.setPointSizeF(9.75);
    view_->WidgetFor(&model_.Label1)->setFont(plain);
    view_->WidgetFor(&model_.lblVersion)->setFont(plain);
    // Clicks on the labels and the logo land on the frame they sit on.
    for (const Control* c : {static_cast<const Control*>(&model_.lblProductName), static_cast<const Control*>(&model_.Label1),
                             static_cast<const Control*>(&model_.lblVersion), static_cast<const Control*>(&model_.imgLogo)})
        view_->WidgetFor(c)->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    hub_.SetWindow(&model_, this);
    hub_.Add(this);
    qApp->installEventFilter(this);
    Refresh();
}

SplashWindow::~SplashWindow() {
    // Unregistering comes first, while view_ still exists; members are destroyed after this body.
    qApp->removeEventFilter(this);
    hub_.Remove(this);
    hub_.SetWindow(&model_, nullptr);
}

void SplashWindow::Refresh() {
    if (model_.closed() && !closing_) {
        // Set before hide(), whose events pass through eventFilter() at once and are then ignored.
        closing_ = true;
        hide();
        // A closed splash never comes back: its controls need no refreshing
        // at every later operation.
        hub_.Remove(view_.get());
    }
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) ShowFocusMark(this, event);
    // The application-wide filter also sees objects that are not widgets, for which the cast below
    // would be invalid.
    if (closing_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonRelease && watched == view_->WidgetFor(&model_.Frame1)) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            hub_.Route([&] { model_.Frame1_Click(); });
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && widget->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A character key; Tab still moves the focus.
        if (!text.isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            const QByteArray bytes = text.toLocal8Bit();
            // Only the first byte is passed on, unsigned: "A" gives 65, and Ctrl+Space, whose text
            // is a NUL, gives 63 ("?").
            const int ascii = bytes.isEmpty() || bytes[0] == 0 ? '?' : static_cast<unsigned char>(bytes[0]);
            hub_.Route([&] { model_.Form_KeyPress(ascii); });
            return true;
        }
    }
    return false;
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    // A model that is already closed is not told again; the event is accepted whatever CloseBox()
    // does.
    if (!model_.closed()) hub_.Route([&] { model_.CloseBox(); });
    event->accept();
}

}  // namespace ombrix::gui
