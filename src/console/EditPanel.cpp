/*
 * Lays out the Edit panel and starts the user's text editor or the system's text viewer on the
 * named file. The constructor places and registers the controls, then sets their starting state
 * and handlers. A click on Edit reads the file name, the chosen option and the editor path afresh,
 * and stops at the first check that fails. Only after that does one command line, put together by
 * a ScriptBuilder, go to the platform.
 */
#include "console/EditPanel.h"

#include "console/CompilePanel.h"
#include "scripts/CommandScript.h"

namespace ombrix {
EditPanel::EditPanel(App& app) : Panel("fraSample1", app) {
    // Positions in twips within the panel, or within the frame.
    Label4.Design("Ombril source code file", "", {120, 120, 3000, 255});
    txtFnameE.Design("", "Name of source code file you wish to create or edit", {120, 400, 3900, 285});
    btnBrowseE.Design("&Browse", "open a file-browse dialog box to select desired source code file",
          {4140, 355, 1100, 375});
    btnEdit.Design("&Edit", "Open the specified file in text editor program", {5340, 355, 1140, 375});
    const bool windows = app.platform.StartsWindowsPrograms();
    fraEditor.Design("Text Editor",
          windows ? "Edit file with text editor program (if set in Settings) or Windows' Notepad editor"
                  : "Edit file with text editor program (if set in Settings) or the desktop's text viewer",
          {120, 1200, 3900, 960});
    optEditWith.Add(0).Design("&My Text Editor", "edit the file with the text editor program specified in Settings",
          {150, 300, 3500, 255});
    optEditWith.Add(1).Design(windows ? "Windows &Notepad" : kTextViewerOption,
          windows ? "Use Windows Notepad rather than editor specified in Settings"
                  : "Use the desktop's text viewer rather than editor specified in Settings",
          {150, 600, 3500, 255});

    Register(Label4);
    Register(txtFnameE);
    Register(btnBrowseE);
    Register(btnEdit);
    Register(chkHideE);
    Register(fraEditor);
    RegisterGroup(optEditWith, &fraEditor);

    // The design state: options hidden behind a ticked Hide Options box.
    txtFnameE.SetInitialText("mygame.omb");
    DesignHideBox({120, 840, 2000, 255});
    optEditWith.SetSelectedQuietly(0);
    btnEdit.onClick = [this] { btnEdit_Click(); };
    btnBrowseE.onClick = [this] { btnBrowseE_Click(); };
}

std::vector<Control*> EditPanel::OptionControls() { return {&fraEditor}; }

// 0 and 1 are the places the options got from Add in the constructor; btnEdit_Click tests the same
// numbers, so all three change together.
void EditPanel::EditPanelShown() { OfferEditorOption(optEditWith, 0, 1); }

void EditPanel::btnEdit_Click() {
    Platform& platform = app_.platform;
    const std::string editor = app_.settings.EditorPath;
    const std::string name = txtFnameE.text();
    const bool useEditor = !optEditWith.IsSelected(1);

    if (optEditWith.IsSelected(0)) {
        if (!ProgramPresent(editor)) {
            app_.ui.Message(EditorNotFoundMessage(platform, editor));
            return;
        }
    } else if (!useEditor && !TextViewerReady()) {
        return;
    }

    // The file name reaches the editor as its one argument, unchanged; a name
    // that cannot be passed that way is refused.
    const ScriptDialect& dialect = platform.Dialect();
    ScriptBuilder b(dialect);
    if (useEditor) {
        b.Check(editor);
        b.Check(name);
        // NotASwitch works on the bare name and QuoteArgument on its result, so the quotes enclose
        // the name as finally passed. The other order would hand NotASwitch a name that may
        // already start with a quote.
        b.Raw(dialect.QuoteArgument(editor)).Raw(" ").Raw(dialect.QuoteArgument(dialect.NotASwitch(name)));
    } else {
        // The viewer's command comes from the dialect, not from a setting, so only the file name
        // is checked.
        b.Check(name);
        b.Raw(dialect.TextViewer()).Raw(dialect.TextViewerArgument(name));
    }
    // The text is built even when a check failed, so this test must stay ahead of StartProcess.
    if (!b.safe()) {
        app_.ui.Message(UnsafeNameMessage(b.unsafeText()));
        return;
    }

    Status started = platform.StartProcess(b.text(), WindowStyle::NormalFocus, StartKind::Program);
    if (!started) app_.ui.Message(started.description(), MessageIcon::Exclamation);
}

void EditPanel::btnBrowseE_Click() {
    Browse("Select source code file", "Source File (*.omb)|*.omb|Included Source File (*.i)|*.i|All Files (*.*)|*.*",
           txtFnameE);
}

}  // namespace ombrix
