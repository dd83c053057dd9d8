#pragma once
// The Compile panel: the compiler script, its options and the Compile action.
#include "console/Panel.h"

namespace ombrix {

class CompilePanel : public Panel {
public:
    explicit CompilePanel(App& app);

    Label Label1{"Label1"};
    TextBox txtFname{"txtFname"};
    Button btnBrowse{"btnBrowse"};
    Button btnCompile{"btnCompile"};
    Frame fraIncludes{"fraIncludes"};
    ListBox lstInclude{"lstInclude"};
    Button btnModifyIncludes{"btnModifyIncludes"};
    Frame fraFormat{"fraFormat"};
    Frame fraMsgOption{"fraMsgOption"};
    Frame fraCharset{"fraCharset"};
    Label lblCmdline{"lblCmdline"};
    TextBox txtCmdline{"txtCmdline"};
    CheckBox chkHideC{"chkHideC"};

    TextBox& FileBox() override { return txtFname; }
    CheckBox& HideBox() override { return chkHideC; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdline, &txtCmdline}; }
    void Shown() override { CompilePanelShown(); }
    void BuildScript() override { BuildCompileScript(); }
    Button& ActionButton() override { return btnCompile; }

    void BuildCompileScript();
    void CompilePanelShown();
    void btnCompile_Click();
    void btnBrowse_Click();
};

}  // namespace ombrix
