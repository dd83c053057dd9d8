#include "console/EditPanel.h"

namespace ombrix {

EditPanel::EditPanel(App& app) : Panel("fraSample1", app) {
    optEditWith.Add(0);
    optEditWith.Add(1);
    Register(Label4);
    Register(txtFnameE);
    Register(btnBrowseE);
    Register(btnEdit);
    Register(fraEditor);
    RegisterGroup(optEditWith, &fraEditor);
    Register(chkHideE);
    txtFnameE.SetInitialText("mygame.omb");
    optEditWith.SetSelectedQuietly(0);
    btnEdit.onClick = [this] { btnEdit_Click(); };
    btnBrowseE.onClick = [this] { btnBrowseE_Click(); };
}

std::vector<Control*> EditPanel::OptionControls() { return {&fraEditor}; }

void EditPanel::EditPanelShown() {}
void EditPanel::btnEdit_Click() {}
void EditPanel::btnBrowseE_Click() {}

}  // namespace ombrix
