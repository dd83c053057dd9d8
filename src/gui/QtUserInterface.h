#pragma once
// The user-interface channel of the program: Qt message boxes, the Qt file
// chooser and modal dialogs rendered from their forms.
#include <QDialog>
#include <QString>
#include <string>

#include "app/UserInterface.h"
#include "gui/FormView.h"

namespace ombrix::gui {

// "Label|pattern|Label|pattern" as a Qt name filter list ("Label (pattern);;…").
// A label that already ends with its pattern in brackets keeps it once; "*.*"
// (every file) becomes "*"; several patterns split by ";" stay together.
QString QtNameFilters(const std::string& filter);
// How wide a window must be for a window manager to show `title` whole in
// its title bar, beside the frame's icon and buttons.
int TitleBarWidth(const QString& title);

// A form shown as a modal dialog.
class FormDialog : public QDialog, public Refreshable {
public:
    FormDialog(Form& form, ViewHub& hub, QWidget* owner);
    ~FormDialog() override;
    void Refresh() override;
    FormView& view() { return *view_; }
    // Runs the form's Load(), shows it modally and returns once it has closed.
    void Run();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    Form& form_;
    ViewHub& hub_;
    FormView* view_ = nullptr;
    bool active_ = false;
    bool running_ = false;
};

class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(ViewHub& hub) : hub_(hub) {}

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override;
    std::string OpenFileDialog(const std::string& title, const std::string& filter,
                               const std::string& initialName) override;
    void ShowModal(Form& dialog, Form* owner) override;

    // The window that message boxes and choosers open over.
    QWidget* mainWindow = nullptr;

private:
    QWidget* Parent() const;
    ViewHub& hub_;
};

}  // namespace ombrix::gui
