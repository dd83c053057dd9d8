#pragma once
// Everything that reaches the user goes through this interface: message boxes,
// the open-file chooser and modal dialogs. The gui implements it with Qt; the
// tests implement it with a recorder that gives scripted answers.
#include <string>

namespace ombrix {

class Form;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No };

// The application title: main window caption, splash product name, title of
// every message box that names none of its own, and the application name under
// which the window geometry is stored.
inline constexpr const char* kAppTitle = "The Ombril Design Environment";

class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                     const std::string& title) = 0;

    // The open-file chooser. `filter` is "Label|pattern|Label|pattern…". Gives
    // the chosen file's full path, or `initialName` unchanged when cancelled.
    virtual std::string OpenFileDialog(const std::string& title, const std::string& filter,
                                       const std::string& initialName) = 0;

    // Show a dialog modally over `owner` (nullptr: over the main window):
    // runs its Load(), shows it, runs Activate() whenever it becomes the
    // active window, and returns once the dialog has closed itself
    // (Form::closed()). The close box runs Form::CloseBox().
    virtual void ShowModal(Form& dialog, Form* owner) = 0;

    // Convenience: an OK-only message with the application title.
    void Message(const std::string& text, MessageIcon icon = MessageIcon::None) {
        MessageBox(text, MessageButtons::Ok, icon, kAppTitle);
    }
};

}  // namespace ombrix
