#pragma once
// The Spelling panel: extracts the game's player text from a source file into
// a text file for spell checking, and can open that file in a word processor.
#include <optional>
#include <string>

#include "console/Panel.h"
#include "scripts/CommandScript.h"

namespace ombrix {

// The extractor switches chosen on the panel. Each is empty or begins with a
// blank. They start empty and only the clicks of their controls set them, so
// the script carries no formatting or parameter switch until one is clicked.
struct ExtractOptions {
    std::string OverwriteSwitch;    // " -OO" while chkOverwrite is ticked
    std::string FormatCodesSwitch;  // the switch of the optCodes button clicked
    std::string ParamCodesSwitch;   // the switch of the optParam button clicked
    std::string LineNumberSwitch;   // " -NL" while chkLineNum is ticked

    bool operator==(const ExtractOptions&) const = default;
};

// The text that ends both output-exists messages.
inline constexpr const char* OverwriteHint =
    "If you wish to overwrite it tick the 'Overwrite existing output file' option and then click the Extract "
    "button again.";

class SpellingPanel : public Panel {
public:
    explicit SpellingPanel(App& app);

    Label Label3{"Label3"};
    TextBox txtFnameS{"txtFnameS"};
    Button btnBrowseS{"btnBrowseS"};
    Button btnExtract{"btnExtract"};
    Frame fraOutputFile{"fraOutputFile"};
    CheckBox chkOutputfile{"chkOutputfile"};
    Label lblDefaultFilename{"lblDefaultFilename"};
    TextBox txtFnameO{"txtFnameO"};
    Button btnBrowseO{"btnBrowseO"};
    Label lblDefname{"lblDefname"};
    CheckBox chkOverwrite{"chkOverwrite"};
    CheckBox chkAutoOpen{"chkAutoOpen"};
    Frame fraCodes{"fraCodes"};
    OptionGroup optCodes{"optCodes"};
    Frame fraParam{"fraParam"};
    OptionGroup optParam{"optParam"};
    CheckBox chkLineNum{"chkLineNum"};
    Label lblCmdlineS{"lblCmdlineS"};
    TextBox txtCmdlineS{"txtCmdlineS"};
    CheckBox chkHideS{"chkHideS"};

    TextBox& FileBox() override { return txtFnameS; }
    CheckBox& HideBox() override { return chkHideS; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdlineS, &txtCmdlineS}; }
    void Shown() override { SpellingPanelShown(); }

    // Rebuilds the script in txtCmdlineS from the source name, the options
    // and the program locations, and keeps the source name's parts.
    // `found` is the source that the action's checks found (empty when
    // building for the command box alone): the script then names that file.
    void BuildExtractScript(const std::string& found = {});
    // The adjustment made each time the panel comes into view.
    void SpellingPanelShown();
    void btnExtract_Click();
    void btnBrowseS_Click();
    void btnBrowseO_Click();

    void txtFnameS_Change();
    void txtFnameO_Change();
    void chkOutputfile_Click();
    void chkOverwrite_Click();
    void chkLineNum_Click();
    void chkAutoOpen_Click();
    void optCodes_Click(int Index);
    void optParam_Click(int Index);

    const ExtractOptions& options() const { return options_; }
    // The parts of the source name as the last build split them.
    // Whether the last built script passes every name safely, and the first
    // name that it could not.
    bool scriptSafe() const { return scriptSafe_; }
    const std::string& unsafeText() const { return unsafeText_; }

private:
    // The default output name: the script's base name with ".txt".
    std::string DefaultOutputName() const { return parts_.ScriptBaseName + ".txt"; }
    // Shows an OK-only message with the application title.
    void Say(const std::string& text) { app_.ui.Message(text); }

    ExtractOptions options_;
    FileNameParts parts_;
    bool scriptSafe_ = true;
    std::string unsafeText_;
    // The memory the next build of the script is made in (the script
    // before the last build, given back by the box).
    std::string scriptBuffer_;
};

}  // namespace ombrix
