#pragma once
// The program-locations dialog (frmSettings) and the other-programs dialog
// (frmSettings2).
#include "app/App.h"
#include "console/Controls.h"

namespace ombrix {

class frmSettings : public Form {
public:
    explicit frmSettings(App& app);

private:
    App& app_;
};

class frmSettings2 : public Form {
public:
    explicit frmSettings2(App& app);

private:
    App& app_;
};

}  // namespace ombrix
