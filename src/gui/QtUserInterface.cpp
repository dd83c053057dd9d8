#include "gui/QtUserInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>

#include "gui/Fonts.h"

namespace ombrix::gui {

QString QtNameFilters(const std::string& filter) {
    QStringList out;
    for (const auto& [labelText, patternText] : view::FilterPairs(filter)) {
        QString label = ToQt(labelText);
        const QString pattern = ToQt(patternText);
        QStringList globs;
        for (const QString& g : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            globs << (g.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : g.trimmed());
        const QString suffix = QLatin1Char('(') + pattern + QLatin1Char(')');
        if (label.endsWith(suffix)) label = label.left(label.size() - suffix.size()).trimmed();
        if (label.isEmpty()) label = pattern;
        // Qt selects by the last bracketed group, so the pattern goes there.
        out << label + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// --- modal dialogs -----------------------------------------------------------

FormDialog::FormDialog(Form& form, ViewHub& hub, QWidget* owner) : QDialog(owner), form_(form), hub_(hub) {
    setObjectName(QString::fromStdString(form.name()));
    setWindowTitle(ToQt(form.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFont(DialogFont());
    view_ = new FormView(form, this, hub);
    setFixedSize(view_->FormSize());
    hub_.SetWindow(&form_, this);
    hub_.Add(this);
}

FormDialog::~FormDialog() {
    hub_.Remove(this);
    hub_.SetWindow(&form_, nullptr);
    delete view_;
    view_ = nullptr;
}

void FormDialog::Refresh() {
    if (windowTitle() != ToQt(form_.caption)) setWindowTitle(ToQt(form_.caption));
    if (running_ && form_.closed()) {
        running_ = false;
        done(QDialog::Accepted);
    }
}

void FormDialog::Run() {
    hub_.Route([&] { form_.Load(); });
    if (form_.closed()) return;
    running_ = true;
    exec();
    running_ = false;
}

void FormDialog::reject() {
    // Escape: the cancel button's click, when the form has one.
    if (Button* cancel = form_.cancelButton) hub_.Route([&] { cancel->UserClick(); });
}

void FormDialog::closeEvent(QCloseEvent* event) {
    // The close box runs the form's own operation; the dialog closes when the
    // form says it has closed.
    event->ignore();
    if (running_) hub_.Route([&] { form_.CloseBox(); });
}

bool FormDialog::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    ShowFocusMark(this, e);
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        if (!active_ && running_) {
            active_ = true;
            hub_.Route([&] { form_.Activate(); });
        }
    } else if (e->type() == QEvent::WindowDeactivate) {
        // Only another window of this program makes the next activation count.
        QWidget* now = QApplication::activeWindow();
        if (now && now != this) active_ = false;
    }
    return handled;
}

int TitleBarWidth(const QString& title) {
    // Window managers draw titles in a bold face of the system's title font;
    // the icon, the buttons and the margins take about eight lines' height.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

// --- the channel ---------------------------------------------------------------

QWidget* QtUserInterface::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return mainWindow;
}

MessageAnswer QtUserInterface::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                          const std::string& title) {
    QMessageBox box(Parent());
    box.setWindowTitle(ToQt(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.setIcon(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A short message would make a box narrower than the window manager's
    // title bar needs for the title and its buttons, and the title would be
    // cut: the box is made at least that wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int answer = box.exec();
    hub_.RefreshAll();
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::string QtUserInterface::OpenFileDialog(const std::string& title, const std::string& filter,
                                            const std::string& initialName) {
    QFileDialog dialog(Parent(), ToQt(title));
    dialog.setObjectName(QStringLiteral("ombrixFileChooser"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist yet may be chosen: an output or a log that
    // the run will write.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString filters = QtNameFilters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    if (!initialName.empty()) {
        const QFileInfo info(QDir::current(), QDir::fromNativeSeparators(ToQt(initialName)));
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            if (info.absoluteDir().exists()) dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    hub_.RefreshAll();
    if (!chosen) return initialName;
    const QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    return FromQt(QDir::toNativeSeparators(path));
}

void QtUserInterface::ShowModal(Form& dialog, Form* owner) {
    QWidget* parent = owner ? hub_.WindowOf(owner) : nullptr;
    if (!parent) parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : mainWindow;
    {
        FormDialog window(dialog, hub_, parent);
        window.Run();
    }
    // The owner is the active window again.
    if (parent) parent->activateWindow();
}

}  // namespace ombrix::gui
