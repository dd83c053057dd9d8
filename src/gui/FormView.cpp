/*
 * Builds Qt widgets for a form's controls once, then keeps them in step with the model by
 * comparing before writing. The constructor runs Build, joins the hub and does a first Refresh;
 * from then on a signal handler set up in Create changes the model inside hub_.Route, and the
 * result comes back to the screen through Refresh and RefreshControl. widgets_ links the two
 * halves, while given_, shown_ and captions_ remember what was last written, so that an unchanged
 * control costs little. CutCaptions measures the finished widgets and changes nothing.
 */
#include "gui/FormView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "gui/AccessKeys.h"
#include "gui/LineEdit.h"
#include "gui/Pictures.h"
#include "platform/Platform.h"
#include "platform/ScriptDialect.h"
#include "view/Layout.h"

namespace ombrix::gui {

// The length is passed explicitly, so a zero byte inside the text does not end it. The way back
// through FromQt can lose characters that the system's code page lacks.
QString ToQt(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }
std::string FromQt(const QString& text) { return text.toLocal8Bit().toStdString(); }

QRect ToQt(const view::PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }
// Takes width() and height() rather than right() and bottom(): QRect's right edge is left + width
// - 1, one less than the sum.
view::PixelRect FromQt(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
// The base is named in the call because this overload hides the one it inherits; unqualified, the
// function would call itself. At 96 dots per inch, 1440 twips come to 96 pixels.
QRect Twips::ToPixels(const Rect& r) const { return ToQt(view::Twips::ToPixels(r)); }
Twips Twips::OfPrimaryScreen() {
    Twips t;
    // With no screen there is no resolution to ask for, and the base's initial values stay in
    // place.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        t.dpiX = s->logicalDotsPerInchX();
        t.dpiY = s->logicalDotsPerInchY();
    }
    return t;
}

QString CaptionText(const std::string& caption) { return ToQt(caption); }

QString DrawnText(const std::string& caption) { return ToQt(view::DrawnText(caption)); }

void ShowFocusMark(QWidget* window, const QEvent* event) {
    // Qt's styles read this attribute from the window to decide whether the focus rectangle is
    // drawn, so it is set on the window and not on the focused control.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        window->setAttribute(Qt::WA_KeyboardFocusChange);
}

// --- form view ---------------------------------------------------------------

namespace {

bool TextFitsOneLine(const QWidget* w, const QString& text, int extraWidth) {
    // Measured with the widget's own font, so italics set by RefreshControl count. extraWidth is
    // the room that the control's own drawing takes beside the text.
    QFontMetrics fm(w->font());
    return fm.horizontalAdvance(text) + extraWidth <= w->width() && fm.height() <= w->height();
}

}  // namespace

// The host owns the view as a QObject child, while form and hub are held by reference and must
// outlive it. Build comes before Add and Refresh, because a refresh looks up a widget for each
// control and uses it without a null check.
FormView::FormView(Form& form, QWidget* host, ViewHub& hub) : QObject(host), form_(form), host_(host), hub_(hub) {
    Build();
    hub_.Add(this);
    Refresh();
}

// The hub keeps a plain pointer to this view, so it has to be told before the view is gone. The
// widgets are not deleted here; they belong to the host.
FormView::~FormView() { hub_.Remove(this); }

QWidget* FormView::WidgetFor(const Control* control) const {
    // Uses find, because operator[] would add a null entry for a control of another form. Callers
    // get null for a control this view has no widget for.
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second;
}

QSize FormView::FormSize() const {
    const view::PixelSize size = view::FormSize(form_, hub_.twips);
    return QSize(size.width, size.height);
}

void FormView::Build() {
    for (Control* c : form_.controls()) widgets_[c] = Create(*c);
    // Parents and places, once every widget exists.
    for (Control* c : form_.controls()) {
        QWidget* w = widgets_[c];
        QWidget* parent = c->parent ? WidgetFor(c->parent) : nullptr;
        // Moving a widget to a new parent hides it and puts it at the parent's origin, so the
        // geometry is set afterwards, in the parent's coordinates. RefreshControl later shows the
        // controls that are visible.
        w->setParent(parent ? parent : host_);
        w->setGeometry(hub_.twips.ToPixels(c->rect));
    }
    // The Tab key goes through the controls in reading order.
    QWidget* previous = nullptr;
    for (Control* c : view::TabOrder(form_)) {
        QWidget* w = widgets_[c];
        // Links neighbours pair by pair: for A, B, C the calls are (A, B) and (B, C). Qt needs
        // both widgets in the same window, which the parenting above has settled.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // A drop-down list is named by its value on this system, and by the
    // labels that name it: one that is never shown carries the name of a
    // list that has no label of its own.
    for (Control* c : form_.controls()) {
        // A drive list that does have a label gets its name from the buddy loop below, so a second
        // label here would name it twice.
        if (c->kind() != ControlKind::DriveList || view::LabelOf(form_, *c)) continue;
        const std::string name = view::AccessibleName(form_, *c);
        if (name.empty()) continue;
        auto* label = new QLabel(ToQt(name), widgets_[c]->parentWidget());
        label->setObjectName(QString::fromStdString(c->name() + ".name"));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(widgets_[c]);
        label->hide();
    }
    // A label names the control it is meant for; its access key moves there.
    for (Control* c : form_.controls()) {
        if (c->kind() != ControlKind::Label) continue;
        // Buddies have to be in place before the first Refresh: RefreshControl looks at the buddy
        // to choose how "&" is shown, and does not set the text again until the caption changes.
        if (Control* target = view::LabelTarget(form_, *c))
            static_cast<QLabel*>(widgets_[c])->setBuddy(widgets_[target]);
    }
}

// Makes the widget and connects its user signals; text, state and visibility are left to
// RefreshControl. The host is a first parent until Build sets the real one. The handlers hold
// references to the model's controls, so those must live as long as the widgets can send signals.
QWidget* FormView::Create(Control& c) {
    QWidget* w = nullptr;
    switch (c.kind()) {
        case ControlKind::Label: {
            auto* label = new QLabel(host_);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(c);
            // A read-only box becomes a QPlainTextEdit even when it has one line. The choice is
            // made once, here, and RefreshControl has to ask the widget for its class.
            if (box.multiLine || box.readOnly) {
                auto* edit = new QPlainTextEdit(host_);
                edit->setReadOnly(box.readOnly);
                // textChanged also fires when the program sets the text. The signal blocker in
                // RefreshControl is what keeps a refresh from coming back here as user input.
                connect(edit, &QPlainTextEdit::textChanged, this, [this, &box, edit] {
                    hub_.Route([&] { box.SetText(FromQt(edit->toPlainText())); });
                });
                w = edit;
            } else {
                auto* edit = new LineEdit(host_);
                // textEdited reports the user's edits and not setText, so a value written by a
                // refresh does not pass through Enter.
                connect(edit, &QLineEdit::textEdited, this,
                        [this, &box](const QString& text) { hub_.Route([&] { box.Enter(FromQt(text)); }); });
                w = edit;
            }
            break;
        }
        case ControlKind::Button: {
            auto& button = static_cast<Button&>(c);
            auto* push = new QPushButton(host_);
            connect(push, &QPushButton::clicked, this, [this, &button] { hub_.Route([&] { button.UserClick(); }); });
            ClickAtOnceOnAccessKey(push);
            w = push;
            break;
        }
        case ControlKind::CheckBox: {
            auto& box = static_cast<CheckBox&>(c);
            auto* check = new QCheckBox(host_);
            // clicked does not fire for setChecked. Qt has already flipped the mark when the
            // handler runs; the refresh that follows sets it to whatever the model decided.
            connect(check, &QCheckBox::clicked, this, [this, &box] { hub_.Route([&] { box.UserClick(); }); });
            ClickAtOnceOnAccessKey(check);
            w = check;
            break;
        }
        case ControlKind::OptionButton: {
            auto& option = static_cast<OptionButton&>(c);
            OptionGroup* group = &option.group();
            auto* radio = new QRadioButton(host_);
            // A reference to the map's slot, so that the group made for the first option is stored
            // and the later options of the same OptionGroup join it.
            QButtonGroup*& qgroup = groups_[group];
            if (!qgroup) {
                qgroup = new QButtonGroup(this);
                qgroup->setExclusive(true);
                // idClicked fires for every user click, also on the button
                // that is already selected.
                connect(qgroup, &QButtonGroup::idClicked, this,
                        [this, group](int index) { hub_.Route([&] { group->UserClick(index); }); });
            }
            // The option's index serves as the button's id, which is how idClicked can hand the
            // model an index directly. It must not be -1, for which Qt would pick an id of its
            // own.
            qgroup->addButton(radio, option.index());
            ClickAtOnceOnAccessKey(radio);
            w = radio;
            break;
        }
        case ControlKind::Frame: w = new QGroupBox(host_); break;
        case ControlKind::ListBox: {
            auto& list = static_cast<ListBox&>(c);
            auto* widget = new QListWidget(host_);
            // Also fires for changes made by code, and with row -1 when no row is current;
            // refreshes are kept out by the signal blocker.
            connect(widget, &QListWidget::currentRowChanged, this,
                    [this, &list](int row) { hub_.Route([&] { list.UserSelect(row); }); });
            w = widget;
            break;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(host_);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            w = line;
            break;
        }
        case ControlKind::DriveList: {
            auto& drives = static_cast<DriveList&>(c);
            auto* combo = new QComboBox(host_);
            connect(combo, &QComboBox::activated, this, [this, &drives](int index) {
                // The index comes from the combo box and the list from the model, so it is checked
                // against the model's present size before use.
                if (index < 0 || index >= static_cast<int>(drives.drives.size())) return;
                hub_.Route([&] { drives.SetDrive(drives.drives[static_cast<std::size_t>(index)]); });
            });
            w = combo;
            break;
        }
        case ControlKind::FolderTree: {
            auto& tree = static_cast<FolderTree&>(c);
            auto* widget = new QListWidget(host_);
            auto pick = [this, &tree](QListWidgetItem* item) {
                if (!item) return;
                // The path is copied out before routing: the refresh that follows a changed path
                // clears the list and deletes the item this pointer refers to.
                const std::string path = FromQt(item->data(Qt::UserRole).toString());
                hub_.Route([&] { tree.SetPath(path); });
            };
            connect(widget, &QListWidget::itemClicked, this, pick);
            connect(widget, &QListWidget::itemActivated, this, pick);
            w = widget;
            break;
        }
        case ControlKind::Picture: {
            auto* label = new QLabel(host_);
            // RefreshControl asks for a picture of the label's exact pixel size, so the label need
            // not stretch it.
            label->setScaledContents(false);
            w = label;
            break;
        }
    }
    w->setObjectName(QString::fromStdString(c.name()));
    return w;
}

void FormView::Refresh() {
    // What a screen reader calls a control follows from the form's captions
    // (its own, its label's, its frame's): looked up again only when one of
    // them has changed since the last refresh.
    const std::vector<Control*>& controls = form_.controls();
    // The size is compared first, which keeps the loop's index inside captions_. On the first
    // refresh of a form with controls captions_ is empty, so the names are looked up.
    namesCurrent_ = captions_.size() == controls.size();
    for (std::size_t i = 0; namesCurrent_ && i < controls.size(); ++i)
        namesCurrent_ = captions_[i].caption == controls[i]->caption &&
                        captions_[i].accessibleName == controls[i]->accessibleName;
    // One changed caption renews the names of all controls, since a control's name can come from
    // another control's caption.
    if (!namesCurrent_) {
        captions_.resize(controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i)
            captions_[i] = {controls[i]->caption, controls[i]->accessibleName};
    }
    for (Control* c : controls) RefreshControl(*c, widgets_[c]);
    // Tab stops once in an option group, at its selected option (else at its
    // first usable one); the arrow keys move within the group.
    const std::set<const Control*> stops = view::OptionTabStops(form_);
    for (const Control* c : form_.controls()) {
        if (c->kind() != ControlKind::OptionButton) continue;
        const bool stop = stops.count(c) != 0;
        QWidget* w = widgets_[c];
        // ClickFocus takes an option out of the Tab sequence yet lets the mouse focus it. The
        // policy is compared first, so an unchanged one is not set again.
        const Qt::FocusPolicy want = stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (w->focusPolicy() != want) w->setFocusPolicy(want);
    }
}

void FormView::RefreshControl(Control& c, QWidget* w) {
    // Without the blocker, setting text, rows or marks below would run the handlers from Create
    // and route the model's own values back into it as user input.
    const QSignalBlocker block(w);
    // isHidden is the widget's own flag and isVisible would also be false while the host is not
    // shown. The two sides have opposite meanings, so being equal means they disagree: hidden and
    // wanted visible, or the reverse.
    if (w->isHidden() == c.visible) w->setVisible(c.visible);
    // Asked relative to the parent, so that a control in a disabled frame is not taken for
    // disabled itself.
    if (w->isEnabledTo(w->parentWidget()) != c.enabled) w->setEnabled(c.enabled);
    Given& given = given_[&c];
    if (!given.set || given.tip != c.toolTip) {
        const QString tip = ToQt(c.toolTip);
        if (w->toolTip() != tip) w->setToolTip(tip);
        given.tip = c.toolTip;
    }
    // What a screen reader calls the control and says of it.
    if (!given.set || !namesCurrent_) {
        if (std::string name = view::AccessibleName(form_, c); !given.set || given.name != name) {
            const QString text = ToQt(name);
            if (w->accessibleName() != text) w->setAccessibleName(text);
            given.name = std::move(name);
        }
    }
    // Worked out at every refresh, because namesCurrent_ vouches only for captions and accessible
    // names.
    if (std::string description = view::AccessibleDescription(c); !given.set || given.description != description) {
        const QString text = ToQt(description);
        if (w->accessibleDescription() != text) w->setAccessibleDescription(text);
        given.description = std::move(description);
    }
    if (c.italic != w->font().italic()) {
        QFont f = w->font();
        f.setItalic(c.italic);
        w->setFont(f);
    }
    switch (c.kind()) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            if (given.set && given.caption == c.caption) break;
            // With a buddy "&" marks the access key; without one it is drawn as it is.
            QString text = label->buddy() ? CaptionText(c.caption) : DrawnText(c.caption);
            if (label->text() != text) label->setText(text);
            given.caption = c.caption;
            break;
        }
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(c);
            // Tells the two text widgets apart by class, since the control's kind is the same for
            // both.
            if (auto* line = qobject_cast<QLineEdit*>(w)) {
                const QString text = ToQt(box.text());
                // setText moves the cursor to the end and drops the undo history, so it must not
                // run when the text already agrees, as it does after ordinary typing.
                if (line->text() != text) line->setText(text);
            } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
                // A box out of view gets its text when it comes into view:
                // the command boxes are never shown, and their scripts are
                // rebuilt at every keystroke (the actions read the model).
                if (!c.visible) break;
                // A new entry has revision -1 and so matches no document: the first visible
                // refresh always goes on to compare or fill the box.
                Shown& shown = shown_[&c];
                const int revision = edit->document()->revision();
                if (revision == shown.revision && box.text() == shown.text) break;
                const QString text = ToQt(box.text());
                // The user's typing lands here: the revision has moved, say from 5 to 6, and the
                // model already holds the same text. It is recorded without setPlainText, which
                // would reset the cursor and the undo history. If the revision has not moved, the
                // model's text is what changed, and the document need not be read back.
                if (revision != shown.revision && edit->toPlainText() == text) {
                    shown.text = box.text();
                    shown.revision = revision;
                    break;
                }
                edit->setPlainText(text);
                shown.text = box.text();
                // Read again after setPlainText, which moves the revision itself; the value from
                // before would make the next refresh look like a user's edit.
                shown.revision = edit->document()->revision();
            }
            break;
        }
        case ControlKind::Button: {
            auto* push = static_cast<QPushButton*>(w);
            if (!given.set || given.caption != c.caption) {
                if (push->text() != CaptionText(c.caption)) push->setText(CaptionText(c.caption));
                given.caption = c.caption;
            }
            // A form without a default button of its own (a panel) leaves the
            // look to the window it lies in.
            if (form_.defaultButton) push->setDefault(form_.defaultButton == &c);
            break;
        }
        case ControlKind::CheckBox: {
            auto* check = static_cast<QCheckBox*>(w);
            if (!given.set || given.caption != c.caption) {
                if (check->text() != CaptionText(c.caption)) check->setText(CaptionText(c.caption));
                given.caption = c.caption;
            }
            // Set without a cached value, because Qt flips the mark on a click by itself and the
            // widget may differ from the model even if the model has not changed.
            check->setChecked(static_cast<CheckBox&>(c).ticked());
            break;
        }
        case ControlKind::OptionButton: {
            auto& option = static_cast<OptionButton&>(c);
            auto* radio = static_cast<QRadioButton*>(w);
            if (!given.set || given.caption != c.caption) {
                if (radio->text() != CaptionText(c.caption)) radio->setText(CaptionText(c.caption));
                given.caption = c.caption;
            }
            if (radio->isChecked() != option.selected()) {
                // An exclusive group will not clear its checked button.
                QButtonGroup* g = groups_[&option.group()];
                // The blocker on the radio button does not silence its group, which sends signals
                // of its own.
                const QSignalBlocker groupBlock(g);
                // With exclusivity off, each button is set on its own. If the selection goes from
                // A to B and B is refreshed first, both are checked until A's turn comes, later in
                // the same refresh.
                g->setExclusive(false);
                radio->setChecked(option.selected());
                g->setExclusive(true);
            }
            break;
        }
        case ControlKind::Frame: {
            auto* box = static_cast<QGroupBox*>(w);
            if (!given.set || given.caption != c.caption) {
                if (box->title() != CaptionText(c.caption)) box->setTitle(CaptionText(c.caption));
                given.caption = c.caption;
            }
            break;
        }
        case ControlKind::ListBox: {
            auto& list = static_cast<ListBox&>(c);
            auto* widget = static_cast<QListWidget*>(w);
            if (!given.set || given.items != list.items) {
                // The rows are compared before being replaced, because clearing the list would
                // lose its current row and scroll position.
                bool same = widget->count() == static_cast<int>(list.items.size());
                for (int i = 0; same && i < widget->count(); ++i)
                    same = widget->item(i)->text() == ToQt(list.items[static_cast<std::size_t>(i)]);
                if (!same) {
                    widget->clear();
                    for (const auto& item : list.items) widget->addItem(ToQt(item));
                }
                given.items = list.items;
            }
            // A selection past the end becomes no selection: with 3 rows, 2 is the last that is
            // kept and 3 gives -1. It is worked out after the rows are filled, as it depends on
            // their count.
            const int row = list.selected < widget->count() ? list.selected : -1;
            if (widget->currentRow() != row) widget->setCurrentRow(row);
            break;
        }
        case ControlKind::DriveList: {
            auto& drives = static_cast<DriveList&>(c);
            auto* combo = static_cast<QComboBox*>(w);
            QStringList items;
            for (const auto& d : drives.drives) items << ToQt(d);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            // indexOf gives -1 for a drive that is not in the list, and the combo box then shows
            // no choice.
            combo->setCurrentIndex(static_cast<int>(items.indexOf(ToQt(drives.drive))));
            break;
        }
        case ControlKind::FolderTree: FillFolderTree(static_cast<FolderTree&>(c), w); break;
        case ControlKind::Picture: {
            // Drawn for the screen's device pixels, so that a scaled screen
            // shows the larger picture rather than a blown-up small one.
            auto* label = static_cast<QLabel*>(w);
            const qreal ratio = w->devicePixelRatioF();
            // A 32 by 32 label at a ratio of 1.5 needs 48 by 48 pixels; with the ratio set on the
            // pixmap, it is laid out as 32 by 32 again. A label without a picture has a pixmap of
            // size zero, so it gets one as soon as it has a size.
            const QSize pixels = (QSizeF(w->size()) * ratio).toSize();
            if (!pixels.isEmpty() && (label->pixmap().size() != pixels || label->pixmap().devicePixelRatio() != ratio)) {
                QPixmap picture = PictureFor(static_cast<Picture&>(c).image, pixels);
                picture.setDevicePixelRatio(ratio);
                label->setPixmap(picture);
            }
            break;
        }
        case ControlKind::Line: break;
    }
    // Set last, since the tests above read it to know that this is the control's first refresh and
    // the empty cached texts mean nothing yet.
    given.set = true;
}

void FormView::FillFolderTree(FolderTree& tree, QWidget* w) {
    auto* widget = static_cast<QListWidget*>(w);
    const QString current = ToQt(tree.path);
    // The property holds the path the rows were built for. While it is unchanged a filled list is
    // kept, with its scroll position; an empty list is tried again at each refresh.
    if (widget->property("ombrixPath").toString() == current && widget->count() > 0) return;
    widget->setProperty("ombrixPath", current);
    widget->clear();
    // Comes after the clear, so that an empty path leaves no rows of the former folder behind.
    if (tree.path.empty()) return;
    char sep = '/';
    bool drives = false;
    if (hub_.platform) {
        sep = hub_.platform->Dialect().Separator();
        drives = hub_.platform->Dialect().HasDrives();
    }
    const QStyle* style = widget->style();
    int currentRow = -1;
    for (const auto& row : view::FolderRows(tree.path, sep, drives, hub_.platform)) {
        const auto icon = row.ancestor ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
        // Giving the list as parent appends the item and hands over its ownership, so the rows
        // stay in the order of FolderRows.
        auto* item = new QListWidgetItem(style->standardIcon(icon),
                                         ToQt(view::IndentedName(row)), widget);
        item->setData(Qt::UserRole, ToQt(row.path));
        // A screen reader reads the folder's name and how deep it lies, not
        // the blanks that indent it.
        item->setData(Qt::AccessibleTextRole, ToQt(row.name));
        item->setData(Qt::AccessibleDescriptionRole, ToQt(view::LevelText(row)));
        // Counts the open folders, so the result is the row of the last one as long as they
        // precede the others: 3 ancestors followed by 4 subfolders give row 2.
        if (row.ancestor) ++currentRow;
    }
    if (currentRow >= 0) widget->setCurrentRow(currentRow);
}

std::vector<std::string> FormView::CutCaptions() const {
    std::vector<std::string> cut;
    for (const Control* c : form_.controls()) {
        QWidget* w = WidgetFor(c);
        // Controls without a size are not laid out yet and are not checked.
        if (c->caption.empty() || !w || !w->isVisibleTo(host_) || c->rect.width <= 0 || c->rect.height <= 0)
            continue;
        // The access-key marks are taken out first, as they use no width on the screen.
        const QString text = DrawnText(c->caption);
        const QFontMetrics fm(w->font());
        bool fits = true;
        switch (c->kind()) {
            case ControlKind::Label: {
                // The great height leaves the wrapping to the width alone. The width is still
                // checked afterwards, because a single word longer than the label cannot be
                // wrapped between words.
                const QRect br = fm.boundingRect(QRect(0, 0, w->width(), 100000), Qt::TextWordWrap, text);
                fits = br.width() <= w->width() && br.height() <= w->height();
                break;
            }
            // The 6 pixels are kept free of text: a button 75 pixels wide fits a caption of up to
            // 69.
            case ControlKind::Button: fits = TextFitsOneLine(w, text, 6); break;
            case ControlKind::CheckBox:
            case ControlKind::OptionButton: {
                const QStyle* s = w->style();
                // The mark and its gap depend on the style, so they are asked for. With a 13 pixel
                // mark and a 6 pixel gap, the 2 added below make 21, and a box 100 pixels wide
                // leaves 79 for its caption.
                const int indicator = c->kind() == ControlKind::CheckBox
                                          ? s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                                                s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w)
                                          : s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                                                s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
                fits = TextFitsOneLine(w, text, indicator + 2);
                break;
            }
            // Only the width counts here, as the frame's height belongs to its contents. A frame
            // 120 pixels wide takes a title of up to 104.
            case ControlKind::Frame: fits = fm.horizontalAdvance(text) + 16 <= w->width(); break;
            default: break;
        }
        if (!fits) cut.push_back(c->name());
    }
    return cut;
}

}  // namespace ombrix::gui
