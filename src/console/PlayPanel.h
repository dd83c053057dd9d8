#pragma once
// The Play panel: player, debug, recording and replay options, the player
// script and the Play action.
#include "console/Panel.h"

namespace ombrix {

class PlayPanel : public Panel {
public:
    explicit PlayPanel(App& app);

    Label Label5{"Label5"};
    TextBox txtFnameP{"txtFnameP"};
    Button btnBrowseP{"btnBrowseP"};
    Button btnPlay{"btnPlay"};
    Frame fraPlayer{"fraPlayer"};
    OptionGroup optPlayer{"optPlayer"};
    Frame fraMode{"fraMode"};
    Frame fraRecord{"fraRecord"};
    Frame fraPlayback{"fraPlayback"};
    Label lblCmdlineP{"lblCmdlineP"};
    TextBox txtCmdlineP{"txtCmdlineP"};
    CheckBox chkHideP{"chkHideP"};

    TextBox& FileBox() override { return txtFnameP; }
    CheckBox& HideBox() override { return chkHideP; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdlineP, &txtCmdlineP}; }
    void BuildScript() override { BuildPlayScript(); }
    Button& ActionButton() override { return btnPlay; }

    void BuildPlayScript();
    void btnPlay_Click();
};

}  // namespace ombrix
