#pragma once
// The user-interface channel of the Windows program: Windows' message boxes,
// its open-file dialog and modal dialogs rendered from their forms.
#include <functional>
#include <memory>
#include <string>

#include "app/UserInterface.h"
#include "win32gui/FormView.h"
#include "win32gui/Windows.h"

namespace ombrix::win32 {

// "Label|pattern|Label|pattern" as the open-file dialog's filter: each label
// and pattern ended by a NUL, the whole ended by one more.
std::string FilterText(const std::string& filter);

// A form shown as a modal dialog over its owner.
class DialogWindow : public Window, public view::Refreshable {
public:
    DialogWindow(Form& form, Hub& hub, HWND owner);
    ~DialogWindow() override;
    void Refresh() override;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    FormView& view() { return *view_; }

private:
    Form& form_;
    Hub& hub_;
    std::unique_ptr<FormView> view_;
    FocusKeeper focus_;
    bool active_ = false;
};

class Win32UserInterface : public UserInterface {
public:
    explicit Win32UserInterface(Hub& hub) : hub_(hub) {}

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override;
    std::string OpenFileDialog(const std::string& title, const std::string& filter,
                               const std::string& initialName) override;
    void ShowModal(Form& dialog, Form* owner) override;

    // The window that message boxes and dialogs open over when no window of
    // the program is active.
    HWND mainWindow = nullptr;
    // Runs the program's message loop until `done` says so.
    std::function<void(const std::function<bool()>& done)> runUntil;

private:
    HWND Parent() const;
    Hub& hub_;
};

}  // namespace ombrix::win32
