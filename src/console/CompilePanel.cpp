#include "console/CompilePanel.h"

#include "dialogs/IncludeDialogs.h"

namespace ombrix {

CompilePanel::CompilePanel(App& app) : Panel("fraSample2", app) {
    Register(Label1);
    Register(txtFname);
    Register(btnBrowse);
    Register(btnCompile);
    Register(fraIncludes);
    Register(lstInclude, &fraIncludes);
    Register(btnModifyIncludes, &fraIncludes);
    Register(fraFormat);
    Register(fraMsgOption);
    Register(fraCharset);
    Register(lblCmdline);
    Register(txtCmdline);
    Register(chkHideC);
    txtFname.SetInitialText("mygame.omb");
    txtFname.onChange = [this] { BuildCompileScript(); };
    btnCompile.onClick = [this] { btnCompile_Click(); };
    btnBrowse.onClick = [this] { btnBrowse_Click(); };
    btnModifyIncludes.onClick = [this] { btnModifyIncludes_Click(app_, *this); };
}

std::vector<Control*> CompilePanel::OptionControls() { return {&fraIncludes, &fraFormat, &fraMsgOption, &fraCharset}; }

void CompilePanel::BuildCompileScript() {}
void CompilePanel::CompilePanelShown() {}
void CompilePanel::btnCompile_Click() {}
void CompilePanel::btnBrowse_Click() {}

}  // namespace ombrix
