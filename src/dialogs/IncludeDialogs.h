#pragma once
// The include-folder search list: frmIncludeList and frmIncludeAdd.
#include "app/App.h"
#include "console/Controls.h"

namespace ombrix {

class CompilePanel;

// The Compile panel's "Modify" button: fills and shows the list dialog, then
// rebuilds the Compile script whichever button closed it.
void btnModifyIncludes_Click(App& app, CompilePanel& compile);

}  // namespace ombrix
