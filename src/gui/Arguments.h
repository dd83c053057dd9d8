#pragma once
// The program's arguments as the program itself reads them, before the
// window system is reached: Qt's own options (and their values) are left
// out, so that a wrong argument is answered without a display.
#include <string>
#include <vector>

namespace ombrix::gui {

// The arguments after the program name, less the options that Qt takes for
// itself ("-platform offscreen", "-style=Fusion", "--reverse", ...). Every
// argument after "--" is kept as it is.
std::vector<std::string> ProgramArguments(const std::vector<std::string>& args);

}  // namespace ombrix::gui
