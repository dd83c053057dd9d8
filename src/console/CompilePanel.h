#pragma once
// The Compile panel: the compiler script, its options and the Compile action.
#include <optional>
#include <string>
#include <vector>

#include "console/Panel.h"
#include "scripts/CommandScript.h"

namespace ombrix {

class CompilePanel : public Panel {
public:
    explicit CompilePanel(App& app);

    Label Label1{"Label1"};
    TextBox txtFname{"txtFname"};
    Button btnBrowse{"btnBrowse"};
    Button btnCompile{"btnCompile"};
    CheckBox chkHideC{"chkHideC"};
    Frame fraFormat{"fraFormat"};
    CheckBox chkDebug{"chkDebug"};
    OptionGroup optFormat{"optFormat"};  // 0 normal, 2 packed
    Frame fraMsgOption{"fraMsgOption"};
    OptionGroup optEditor{"optEditor"};  // 1 my text editor, 3 Notepad
    CheckBox chkFullsource{"chkFullsource"};
    Frame fraCharset{"fraCharset"};
    OptionGroup optCharset{"optCharset"};  // 0 normal, 1 ISO, 2 Macintosh
    Frame fraIncludes{"fraIncludes"};
    ListBox lstInclude{"lstInclude"};
    Button btnModifyIncludes{"btnModifyIncludes"};
    Label lblCmdline{"lblCmdline"};
    TextBox txtCmdline{"txtCmdline"};

    TextBox& FileBox() override { return txtFname; }
    CheckBox& HideBox() override { return chkHideC; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdline, &txtCmdline}; }
    void Shown() override { CompilePanelShown(); }

    // `found` is the source that the action's checks found (empty when
    // building for the command box alone): the script then names that file.
    void BuildCompileScript(const std::string& found = {});
    void CompilePanelShown();
    void btnCompile_Click();
    void btnBrowse_Click();

    // Whether every name in the current script reaches its program unchanged
    // and harmless; otherwise the first name that does not.
    bool scriptSafe() const { return scriptSafe_; }
    const std::string& unsafeText() const { return unsafeText_; }

private:

    bool scriptSafe_ = true;
    FileNameParts parts_;  // the file name as the last build split it
    std::string unsafeText_;
    // The memory the next build of the script is made in (the script
    // before the last build, given back by the box).
    std::string scriptBuffer_;
    // What the last build found out about each include folder's name as
    // listed and its short form, by place in the list.
    struct IncludeMemo {
        NameMemo folder, shortName;
    };
    std::vector<IncludeMemo> includeMemos_;
};

// The message for a text editor that is not set or not found.
// The caption of the Edit panel's option that opens the file in the
// desktop's text viewer, where the program starts no Notepad.
inline constexpr const char* kTextViewerOption = "Desktop Text &Viewer";
// The message for an editor location that names no present file; it names
// the option that needs no editor.
std::string EditorNotFoundMessage(const Platform& platform, const std::string& editorPath);

// The Compile panel's "Modify" button: fills and shows the include-folder
// list dialog, then rebuilds the Compile script whichever button closed it.
void btnModifyIncludes_Click(App& app, CompilePanel& compile);

}  // namespace ombrix
