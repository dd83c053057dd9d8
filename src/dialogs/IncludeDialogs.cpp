#include "dialogs/IncludeDialogs.h"

#include "console/CompilePanel.h"

namespace ombrix {

void btnModifyIncludes_Click(App&, CompilePanel& compile) { compile.BuildCompileScript(); }

}  // namespace ombrix
