#include "console/PlayPanel.h"

namespace ombrix {

PlayPanel::PlayPanel(App& app) : Panel("fraSample3", app) {
    for (int i = 0; i < 3; ++i) optPlayer.Add(i);
    Register(Label5);
    Register(txtFnameP);
    Register(btnBrowseP);
    Register(btnPlay);
    Register(fraPlayer);
    RegisterGroup(optPlayer, &fraPlayer);
    Register(fraMode);
    Register(fraRecord);
    Register(fraPlayback);
    Register(lblCmdlineP);
    Register(txtCmdlineP);
    Register(chkHideP);
    txtFnameP.SetInitialText("mygame.ocd");
    optPlayer.SetSelectedQuietly(1);
    txtFnameP.onChange = [this] { BuildPlayScript(); };
    optPlayer.onClick = [this](int) { BuildPlayScript(); };
    btnPlay.onClick = [this] { btnPlay_Click(); };
}

std::vector<Control*> PlayPanel::OptionControls() { return {&fraPlayer, &fraMode, &fraRecord, &fraPlayback}; }

void PlayPanel::BuildPlayScript() {}
void PlayPanel::btnPlay_Click() {}

}  // namespace ombrix
