#pragma once
// What the console window needs of each of its four panels.
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "forms/Controls.h"
#include "platform/ScriptDialect.h"
#include "scripts/CommandScript.h"

namespace ombrix {

class Panel : public Form {
public:
    Panel(std::string name, App& app) : Form(std::move(name)), app_(app) {}

    // The panel's file-name box and Hide Options box.
    virtual TextBox& FileBox() = 0;
    virtual CheckBox& HideBox() = 0;
    // The option controls that Hide Options shows and hides.
    virtual std::vector<Control*> OptionControls() = 0;
    // The command label and box, hidden with the options and never shown.
    virtual std::vector<Control*> CommandControls() { return {}; }
    // The on-show adjustment run each time the panel comes into view.
    virtual void Shown() {}

    App& app() { return app_; }

protected:
    // The Hide Options box at `place`, ticked, with the option controls and
    // the command label and box out of view: the state every panel opens in,
    // until start-up applies the saved Hide Options value.
    void DesignHideBox(Rect place) {
        CheckBox& box = HideBox();
        box.Design("H&ide Options", "Remove the options from view (but options remain as set)", place);
        box.SetInitialTicked(true);
        for (Control* c : OptionControls()) c->visible = false;
        for (Control* c : CommandControls()) c->visible = false;
    }
    // The option that uses the user's own text editor can only be chosen
    // while an editor location is set; without one, `otherIndex` is
    // selected instead.
    void OfferEditorOption(OptionGroup& group, int editorIndex, int otherIndex) {
        const bool editorSet = !app_.settings.EditorPath.empty();
        group[editorIndex].enabled = editorSet;
        if (!editorSet) group.Select(otherIndex);
    }
    // Whether an ordinary file is present. A lookup that fails for any reason
    // counts as not found, so every panel answers a missing or unreachable
    // file with its own not-found message and advice.
    bool Present(const std::string& path) {
        const Result<bool> found = app_.platform.IsFilePresent(path);
        return found.ok() && found.value();
    }
    // Whether a program location names a present file. An empty location is
    // not looked up.
    bool ProgramPresent(const std::string& path) { return !path.empty() && Present(path); }
    // The source file of a stem: stem + ".omb", else stem + ".ombril". When
    // neither is present the not-found message is shown and nullopt comes
    // back.
    std::optional<std::string> FindSource(const std::string& stem) {
        for (const char* extension : {".omb", ".ombril"})
            if (Present(stem + extension)) return stem + extension;
        app_.ui.Message("Ombril source code file \"" + stem + ".omb(ril)\" not found");
        return std::nullopt;
    }
    // Whether the viewer that opens text files (what "notepad" names in a
    // script) can be started; when it cannot, says what is missing and what
    // to install or set.
    bool TextViewerReady() {
        const std::string problem = app_.platform.TextViewerProblem();
        if (problem.empty()) return true;
        app_.ui.Message(problem);
        return false;
    }
    // A name as the panel's script uses it after changing to `folder` (drive
    // and folder, ending in a separator): a relative name is taken there.
    std::string InScriptFolder(const std::string& folder, const std::string& name) const {
        const ScriptDialect& d = app_.platform.Dialect();
        const bool absolute =
            !name.empty() && (name[0] == d.Separator() || (d.HasDrives() && name.size() >= 2 && name[1] == ':'));
        return absolute ? name : folder + name;
    }
    // What the start of a run has to say: why it failed, or what went wrong
    // on the way although the script runs (a terminal that was replaced).
    void SayRun(const Status& run) {
        if (!run) {
            app_.ui.Message(run.description(), MessageIcon::Exclamation);
        } else if (const std::string notice = app_.platform.TakeStartNotice(); !notice.empty()) {
            app_.ui.Message(notice, MessageIcon::Exclamation);
        }
    }
    // The file chooser for a box: a chosen (non-empty) name becomes the box's
    // text, which runs its change operation; a cancel gives back the initial
    // name, so nothing changes. The file-name box, which is saved in the
    // settings, takes no name with a line break.
    void Browse(const std::string& title, const std::string& filter, TextBox& box) {
        std::string chosen = app_.ui.OpenFileDialog(title, filter, box.text());
        if (chosen.empty()) return;
        if (&box == &FileBox() && !AcceptSettingsText(app_.ui, chosen)) return;
        box.SetText(chosen);
    }
    // The same, opening at `initialName` instead of the box's text: a cancel
    // (which gives `initialName` back) leaves the box as it is.
    void BrowseFrom(const std::string& title, const std::string& filter, TextBox& box, const std::string& initialName) {
        std::string chosen = app_.ui.OpenFileDialog(title, filter, initialName);
        if (!chosen.empty() && chosen != initialName) box.SetText(chosen);
    }

    App& app_;
};

}  // namespace ombrix
