#pragma once
// The program's command line: at most one file to open, or --help or
// --version. Both programs (Qt and Win32) read their arguments through this,
// after the window system has taken its own.
#include <string>
#include <vector>

namespace ombrix {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // The file names given, as typed (usually none or one; several are
    // refused once the console window is open, with a message).
    std::vector<std::string> files;
    // For Action::Error: what was wrong, for the standard error stream.
    std::string error;
};

// Reads the arguments that follow the program name. "--" ends the options:
// every argument after it is a file name, even one that starts with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help and --version print, each ending with a line end.
// `program` is the name the program was started by.
std::string HelpOutput(const std::string& program);
std::string VersionOutput();

}  // namespace ombrix
