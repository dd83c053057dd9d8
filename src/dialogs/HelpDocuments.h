#pragma once
// The Help menu's documents and the About box (frmAbout).
#include <string>

#include "app/App.h"
#include "console/Controls.h"

namespace ombrix {

enum class HelpItem { Start, Contents, Tutorial, Manual, ManPDF, Example, Library, PFE, Beta };

// Runs the Help menu item's operation: checks its viewer and opens its document.
void OpenHelpItem(App& app, HelpItem item);

class frmAbout : public Form {
public:
    explicit frmAbout(App& app);

private:
    App& app_;
};

}  // namespace ombrix
