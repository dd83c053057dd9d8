/*
 * Sorts the arguments into file names and one action in a single pass from left to right, and
 * builds the texts for help and version. The first option that changes the action from Run fixes
 * it; later ones leave it alone, though the pass goes on and still collects file names. Nothing is
 * printed and the number of files is not checked here, so the caller acts on the result.
 */
#include "app/CommandLine.h"

namespace ombrix {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    // True until the first "--"; a second one is then an ordinary file name.
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            // The first of --help and --version wins; nothing else is looked at.
            if (out.action == CommandLine::Action::Run) out.action = CommandLine::Action::Help;
        } else if (options && (arg == "--version" || arg == "-v")) {
            if (out.action == CommandLine::Action::Run) out.action = CommandLine::Action::Version;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // "-x --help" gives Error, while "--help -x" gives Help and no error text.
            if (out.action == CommandLine::Action::Run) {
                out.action = CommandLine::Action::Error;
                out.error = "unknown option " + arg;
            }
        } else {
            // A lone "-" and an empty argument also land here.
            out.files.push_back(arg);
        }
    }
    return out;
}

std::string HelpOutput(const std::string& program) {
    return "Usage: " + program +
           " [FILE]\n"
           "The Ombril Design Environment: edit, compile, play and spell-check Ombril games.\n"
           "\n"
           "FILE is put into the panels that use it, as if chosen there with Browse:\n"
           "  a source file (.omb, .ombril)  Edit, Compile and Spelling; the Compile panel is shown\n"
           "  an include file (.i)           Edit; the Edit panel is shown\n"
           "  a game file (.ocd)             Play; the Play panel is shown\n"
           "A file can also be dropped on a panel.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "  --             every argument after it is a file name\n";
}

std::string VersionOutput() {
    return "ombrix (The Ombril Design Environment) " + std::to_string(OMBRIX_VERSION_MAJOR) + "." +
           std::to_string(OMBRIX_VERSION_MINOR) + "." + std::to_string(OMBRIX_VERSION_PATCH) + "\n";
}

}  // namespace ombrix
