#include "dialogs/HelpDocuments.h"

namespace ombrix {

void OpenHelpItem(App&, HelpItem) {}

frmAbout::frmAbout(App& app) : Form("frmAbout"), app_(app) {}

}  // namespace ombrix
