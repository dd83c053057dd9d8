#pragma once
// A user-interface channel for tests: records every message and chooser, and
// answers from scripted queues.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/UserInterface.h"
#include "forms/Controls.h"

namespace ombrix::test {

class RecordingUi : public UserInterface {
public:
    struct Shown {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
        std::string title;
    };
    struct Chooser {
        std::string title, filter, initialName;
    };

    std::vector<Shown> messages;
    std::vector<Chooser> choosers;
    std::vector<std::string> dialogs;  // names of the forms shown modally

    // Answers to Yes/No questions (Yes when the queue is empty).
    std::deque<MessageAnswer> answers;
    // Results of the file chooser; an empty queue cancels (gives the initial name).
    std::deque<std::string> chosenFiles;
    // What the user does in a modal dialog; runs while it is "shown". When no
    // action is queued, the dialog is closed by its close box.
    std::deque<std::function<void(Form&)>> dialogActions;

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::string& title) override {
        messages.push_back({text, buttons, icon, title});
        if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        if (answers.empty()) return MessageAnswer::Yes;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    std::string OpenFileDialog(const std::string& title, const std::string& filter,
                               const std::string& initialName) override {
        choosers.push_back({title, filter, initialName});
        if (chosenFiles.empty()) return initialName;
        auto f = chosenFiles.front();
        chosenFiles.pop_front();
        return f;
    }

    void ShowModal(Form& dialog, Form*) override {
        dialogs.push_back(dialog.name());
        dialog.Load();
        dialog.Activate();
        if (dialogActions.empty()) {
            dialog.CloseBox();
            return;
        }
        auto action = dialogActions.front();
        dialogActions.pop_front();
        action(dialog);
        if (!dialog.closed()) dialog.CloseBox();
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.text);
        return out;
    }
};

}  // namespace ombrix::test
