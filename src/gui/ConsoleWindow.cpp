#include "gui/ConsoleWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "gui/Fonts.h"
#include "view/ConsoleBars.h"
#include "view/Layout.h"

namespace ombrix::gui {

namespace {

// The date and time as written for the status bar.
class WrittenClock : public view::Clock {
public:
    WrittenClock(const std::string& date, const std::string& time) : date_(date), time_(time) {}
    std::string ShortDate() const override { return date_; }
    std::string ShortTime() const override { return time_; }

private:
    const std::string& date_;
    const std::string& time_;
};

}  // namespace

std::vector<std::string> DraggedFiles(const QMimeData* data) {
    std::vector<std::string> out;
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        out.push_back(url.toLocalFile().toLocal8Bit().toStdString());
    }
    return out;
}

int KeyCodeOf(int qtKey) {
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) return kKeyTab;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return kKeyBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyEnter;
        case Qt::Key_Shift: return kKeyShift;
        case Qt::Key_Control: return kKeyCtrl;
        case Qt::Key_Alt: return kKeyAlt;
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_Space: return kKeySpace;
        case Qt::Key_PageUp: return kKeyPageUp;
        case Qt::Key_PageDown: return kKeyPageDown;
        case Qt::Key_End: return kKeyEnd;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Insert: return kKeyInsert;
        case Qt::Key_Delete: return kKeyDelete;
        default: return 0;
    }
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers, int qtKey) {
    int shift = 0;
    if ((modifiers & Qt::ShiftModifier) || qtKey == Qt::Key_Backtab) shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= kAltMask;
    return shift;
}

ConsoleWindow::ConsoleWindow(frmConsole& model, ViewHub& hub, GeometryStore& store)
    : model_(model), hub_(hub), store_(store), stored_(model.geometry, hub.twips) {
    setObjectName(QStringLiteral("frmConsole"));
    setWindowTitle(ToQt(model.caption));
    setFont(DialogFont());
    const Twips& t = hub_.twips;

    BuildMenus();
    BuildStatusBar();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    const int statusHeight = statusBar()->sizeHint().height();
    const view::ConsoleLayout layout = view::LayConsole(model_, t, statusHeight);
    client->setMinimumSize(layout.client.width, layout.client.height);
    setCentralWidget(client);

    // The tab strip fills the client area; the panels lie over it.
    tabs_ = new QTabWidget(client);
    tabs_->setObjectName(QStringLiteral("tbsOptions"));
    tabs_->setGeometry(ToQt(layout.tabStrip));
    tabs_->setFocusPolicy(Qt::TabFocus);
    tabs_->setAccessibleName(QString::fromLatin1(view::kTabStripName));
    for (const Tab& tab : model_.tbsOptions.tabs) {
        const int i = tabs_->addTab(new QWidget, ToQt(tab.caption));
        tabs_->setTabToolTip(i, ToQt(tab.toolTip));
        // A screen reader reads the tab's name without the blanks that pad it.
        tabs_->tabBar()->setAccessibleTabName(i, ToQt(view::Trimmed(view::DrawnText(tab.caption))));
    }
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { hub_.Route([&] { model_.tbsOptions.Select(index + 1); }); });
    connect(tabs_, &QTabWidget::tabBarClicked, this, [this](int index) {
        // The click comes before the change of selection it may make.
        if (view::ClickSelectsAgain(model_.tbsOptions, index, false))
            hub_.Route([&] { model_.tbsOptions.Select(index + 1); });
    });

    auto panels = model_.panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        Panel& panel = *panels[i];
        auto* container = new QWidget(client);
        container->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        auto* frame = new QGroupBox(container);  // the captionless panel frame
        frame->setObjectName(QString::fromStdString(panel.name()));
        frames_[i] = frame;
        const view::PanelPlace place = view::PlacePanel(panel, layout, t);
        frame->setGeometry(ToQt(place.frame));
        container->setGeometry(ToQt(place.container));
        container->raise();
        containers_[i] = container;
        hub_.SetWindow(&panel, this);
    }

    // A file dropped anywhere on the window goes to the panel in view; the
    // text boxes take no drops of their own.
    setAcceptDrops(true);

    hub_.SetWindow(&model_, this);
    hub_.Add(this);
    qApp->installEventFilter(this);
    // The first refresh comes once the form has loaded (Form_Load selects
    // the panel to show): only that panel's controls are made then.
}

ConsoleWindow::~ConsoleWindow() {
    qApp->removeEventFilter(this);
    hub_.Remove(this);
    hub_.SetWindow(&model_, nullptr);
    for (Panel* p : model_.panels()) hub_.SetWindow(p, nullptr);
}

void ConsoleWindow::BuildMenus() {
    for (const view::MenuBar::Title& title : menus_.titles()) {
        QMenu* qmenu = menuBar()->addMenu(ToQt(title.menu->caption));
        qmenu->setObjectName(QString::fromStdString(title.menu->name));
        for (const view::MenuBar::Entry& entry : title.entries) {
            QAction* action = entry.separator() ? qmenu->addSeparator() : qmenu->addAction(ToQt(entry.item->caption));
            action->setObjectName(QString::fromStdString(entry.item->name));
            if (!entry.separator()) {
                const int command = entry.command;
                connect(action, &QAction::triggered, this, [this, command] { hub_.Route([&] { menus_.Choose(command); }); });
                commands_.push_back(action);
            }
            actions_[entry.item->name] = action;
        }
    }
}

void ConsoleWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setAccessibleName(QString::fromLatin1(view::kStatusBarName));
    bar->setSizeGripEnabled(true);
    for (std::size_t i = 0; i < status_.size(); ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("sbStatusBar(%1)").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        status_[i] = label;
        if (view::StatusPanelFills(static_cast<int>(i)))
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
    }
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] { UpdateClock(); });
    clock_.start();
    UpdateClock();
}

void ConsoleWindow::UpdateClock() {
    // Written again once a second at most: every refresh (each keystroke)
    // comes here, and the local time costs a look at the system's time zone.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != clockWritten_.second) {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale;
        clockWritten_.second = second;
        clockWritten_.date = FromQt(locale.toString(now.date(), QLocale::ShortFormat));
        clockWritten_.time = FromQt(locale.toString(now.time(), QLocale::ShortFormat));
    }
    const WrittenClock clock(clockWritten_.date, clockWritten_.time);
    const auto texts = view::StatusTexts(model_.sbStatusBar, clock);
    for (std::size_t i = 0; i < status_.size(); ++i) {
        const QString text = ToQt(texts[i]);
        if (status_[i]->text() != text) status_[i]->setText(text);
    }
}

FormView& ConsoleWindow::panelView(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (!views_[i]) {
        // A panel's controls are made when it first comes into view.
        views_[i] = std::make_unique<FormView>(*model_.panels()[i], frames_[i], hub_);
        // A focused button takes Enter itself, as the buttons of a dialog do.
        for (auto* button : frames_[i]->findChildren<QPushButton*>()) button->setAutoDefault(true);
        UpdateDefaultButton();
    }
    return *views_[i];
}

void ConsoleWindow::UpdateDefaultButton() {
    // The default button's look follows whether Enter would click it.
    if (!model_.defaultButton) return;
    for (const auto& view : views_)
        if (view)
            if (auto* push = qobject_cast<QPushButton*>(view->WidgetFor(model_.defaultButton)))
                push->setDefault(model_.DefaultButtonReady());
}

void ConsoleWindow::Refresh() {
    {
        const QSignalBlocker block(tabs_);
        const int index = model_.tbsOptions.selected() - 1;
        if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    }
    for (std::size_t i = 0; i < containers_.size(); ++i) {
        const Container& c = model_.picOptions[i];
        if (c.inView) panelView(static_cast<int>(i));
        if (containers_[i]->isHidden() == c.inView) containers_[i]->setVisible(c.inView);
        containers_[i]->setEnabled(c.enabled);
    }
    menus_.EachState([this](int command, bool enabled) {
        QAction* a = commands_[static_cast<std::size_t>(command)];
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    });
    UpdateDefaultButton();
    UpdateClock();
    if (model_.closed() && !closing_) {
        closing_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void ConsoleWindow::ApplyGeometry() {
    const Twips& t = hub_.twips;
    const Rect& g = model_.geometry;
    QSize extra(0, 0);
    if (isVisible()) extra = frameGeometry().size() - geometry().size();
    const QSize minimumOuter = minimumSizeHint().expandedTo(minimumSize()) + extra;
    std::vector<view::PixelRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(FromQt(primary->availableGeometry()));
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens.push_back(FromQt(s->availableGeometry()));
    stored_ = view::StoredGeometry(g, t);
    const QRect outer =
        ToQt(view::PlaceOnScreen(stored_.asked(), minimumOuter.width(), minimumOuter.height(), screens));
    // The stored size is the outer one, frame included; the window's own
    // size leaves the frame out.
    resize(outer.size() - extra);
    move(outer.topLeft());
    stored_.SetPlaced(FromQt(outer));
    // A window manager puts its frame around the window only some time
    // after it is shown; until then the frame's size is unknown.
    placedWithFrame_ = extra.width() > 0 || extra.height() > 0;
}

bool ConsoleWindow::event(QEvent* e) {
    const bool handled = QMainWindow::event(e);
    // The focused control shows its focus mark from the start, not only
    // after the first key.
    ShowFocusMark(this, e);
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !placedWithFrame_ && isVisible() &&
        !isMinimized() && !isMaximized() && frameGeometry().size() != geometry().size()) {
        // The frame has come: place the window again so that its outer size
        // is the stored one.
        placedWithFrame_ = true;
        ApplyGeometry();
    }
    return handled;
}

Rect ConsoleWindow::GeometryTwips() const {
    return stored_.ToStore(FromQt(frameGeometry()));
}

bool ConsoleWindow::HandleDrag(QEvent* event) {
    const int panel = model_.tbsOptions.selected() - 1;
    QWidget* modal = QApplication::activeModalWidget();
    const bool blocked = modal && modal != this;
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // Checked once as the drag comes in; the cursor shows a refusal.
            dragTaken_ = !blocked && model_.CheckDrop(panel, DraggedFiles(drag->mimeData())).ok();
            [[fallthrough]];
        }
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dragTaken_ && !blocked && (drag->possibleActions() & Qt::CopyAction)) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::DragLeave:
            dragTaken_ = false;
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> names = DraggedFiles(drop->mimeData());
            const bool taken = !blocked && model_.CheckDrop(panel, names).ok();
            dragTaken_ = false;
            if (!taken) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The box is set once the drop has ended, outside the drag's
            // own event handling (a message, should the file have gone in
            // the meantime, must not hold up the program it came from).
            QTimer::singleShot(0, this, [this, panel, names] {
                hub_.Route([&] { model_.DropFiles(panel, names); });
            });
            return true;
        }
        default: return false;
    }
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop: return HandleDrag(event);
        case QEvent::KeyPress: break;
        default: return false;
    }
    // A key that its first receiver leaves alone travels on to the parents;
    // the window sees it once, at the first receiver.
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != this) first = this;
    if (widget != first) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = KeyCodeOf(key->key());
    const int shift = ShiftStateOf(key->modifiers(), key->key());
    // The window sees every key first, as its key handler expects.
    hub_.Route([&] { model_.Form_KeyDown(code, shift); });
    if (code == kKeyTab && (shift & kCtrlMask)) return true;  // no second move by any widget
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && !menuBar()->actions().isEmpty()) {
        // F10 opens the menu bar at its first menu, as Alt does.
        menuBar()->setActiveAction(menuBar()->actions().first());
        return true;
    }
    if (code == kKeyEnter && (shift & (kCtrlMask | kAltMask)) == 0) {
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QPushButton*>(focus)) return false;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(focus); edit && !edit->isReadOnly()) return false;
        if (model_.DefaultButtonReady()) {
            hub_.Route([&] { model_.PressEnter(); });
            return true;
        }
    }
    return false;
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        // Other windows of the program that are still open go first, the
        // most recent first.
        const auto tops = QApplication::topLevelWidgets();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            QWidget* w = *it;
            if (w != this && w->isVisible() && w->isWindow()) w->close();
        }
        const bool minimised = isMinimized();
        const Rect geometry = GeometryTwips();
        hub_.Route([&] { model_.Form_Unload(store_, minimised, geometry); });
    }
    event->accept();
    if (onClosed) onClosed();
}

}  // namespace ombrix::gui
