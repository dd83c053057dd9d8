#pragma once
// The Edit panel: opens a source or include file in a text editor.
#include "console/Panel.h"

namespace ombrix {

class EditPanel : public Panel {
public:
    explicit EditPanel(App& app);

    Label Label4{"Label4"};
    TextBox txtFnameE{"txtFnameE"};
    Button btnBrowseE{"btnBrowseE"};
    Button btnEdit{"btnEdit"};
    Frame fraEditor{"fraEditor"};
    OptionGroup optEditWith{"optEditWith"};
    CheckBox chkHideE{"chkHideE"};

    TextBox& FileBox() override { return txtFnameE; }
    CheckBox& HideBox() override { return chkHideE; }
    std::vector<Control*> OptionControls() override;
    void Shown() override { EditPanelShown(); }

    void EditPanelShown();
    void btnEdit_Click();
    void btnBrowseE_Click();
};

}  // namespace ombrix
