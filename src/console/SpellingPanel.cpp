#include "console/SpellingPanel.h"

namespace ombrix {

SpellingPanel::SpellingPanel(App& app) : Panel("fraSample4", app) {
    Register(Label3);
    Register(txtFnameS);
    Register(btnBrowseS);
    Register(btnExtract);
    Register(fraOutputFile);
    Register(fraCodes);
    Register(fraParam);
    Register(chkLineNum);
    Register(lblCmdlineS);
    Register(txtCmdlineS);
    Register(chkHideS);
    txtFnameS.SetInitialText("mygame.omb");
    txtFnameS.onChange = [this] { BuildExtractScript(); };
    btnExtract.onClick = [this] { btnExtract_Click(); };
}

std::vector<Control*> SpellingPanel::OptionControls() { return {&fraOutputFile, &fraCodes, &fraParam, &chkLineNum}; }

void SpellingPanel::BuildExtractScript() {}
void SpellingPanel::SpellingPanelShown() {}
void SpellingPanel::btnExtract_Click() {}

}  // namespace ombrix
