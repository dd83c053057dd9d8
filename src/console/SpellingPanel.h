#pragma once
// The Spelling panel: extracts the game's text for spell checking.
#include "console/Panel.h"

namespace ombrix {

class SpellingPanel : public Panel {
public:
    explicit SpellingPanel(App& app);

    Label Label3{"Label3"};
    TextBox txtFnameS{"txtFnameS"};
    Button btnBrowseS{"btnBrowseS"};
    Button btnExtract{"btnExtract"};
    Frame fraOutputFile{"fraOutputFile"};
    Frame fraCodes{"fraCodes"};
    Frame fraParam{"fraParam"};
    CheckBox chkLineNum{"chkLineNum"};
    Label lblCmdlineS{"lblCmdlineS"};
    TextBox txtCmdlineS{"txtCmdlineS"};
    CheckBox chkHideS{"chkHideS"};

    TextBox& FileBox() override { return txtFnameS; }
    CheckBox& HideBox() override { return chkHideS; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdlineS, &txtCmdlineS}; }
    void Shown() override { SpellingPanelShown(); }
    void BuildScript() override { BuildExtractScript(); }
    Button& ActionButton() override { return btnExtract; }

    void BuildExtractScript();
    void SpellingPanelShown();
    void btnExtract_Click();
};

}  // namespace ombrix
