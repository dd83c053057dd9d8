#include "dialogs/SettingsDialogs.h"

namespace ombrix {

frmSettings::frmSettings(App& app) : Form("frmSettings"), app_(app) {}
frmSettings2::frmSettings2(App& app) : Form("frmSettings2"), app_(app) {}

}  // namespace ombrix
