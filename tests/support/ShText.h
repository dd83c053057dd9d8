#pragma once
// The fixed pieces of sh scripts, spelled out once for the tests that read
// whole scripts.
#include <string>

#include "platform/ScriptDialect.h"

namespace ombrix::test {

// The preamble's change to `target` (an absolute folder as it is quoted).
inline std::string ShCd(const std::string& quotedTarget, const std::string& plainTarget) {
    return "unset CDPATH\ncd -- " + quotedTarget + " || { printf '%s\\n' 'Cannot change to the folder " + plainTarget +
           ".'; printf '%s' 'Press Enter to close this window.'; read ombrix_key; exit 1; }\n";
}
// The same for a folder name without a quote in it.
inline std::string ShCd(const std::string& target) { return ShCd("'" + target + "'", target); }

// A status said at once, right after its program.
inline std::string ShReport(const std::string& what, const std::string& name) {
    return "echo\nprintf '%s finished with exit status %s.\\n' '" + what + "' \"$ombrix_" + name + "\"\n";
}

// The wait for Enter that ends every run.
inline std::string ShWait() { return "printf '%s' 'Press Enter to close this window.'; read ombrix_key\n"; }

// The end of a run with one program's status.
inline std::string ShRunEnd(const std::string& what, const std::string& name) {
    return ShReport(what, name) + ShWait();
}

// The opening of a file that the run made, named `word` in the script, by
// `command` (the opening line less its line end): only when the file is
// there, else `missing` is said. Through the desktop's opener (`desktop`)
// it runs apart from the window, its status 3 said as `noProgram` and any
// other failure as the status of `what`; an editor runs in the window.
inline std::string ShOpen(const std::string& word, const std::string& command, bool desktop, const std::string& what,
                          const std::string& name, const std::string& missing, const std::string& noProgram = {}) {
    const std::string status = "\"$ombrix_" + name + "\"";
    const std::string failed = "printf '%s finished with exit status %s.\\n' '" + what + "' " + status;
    std::string out = "if [ -f " + word + " ]; then\n  ";
    if (desktop) {
        out += "( trap 'ombrix_late=1' USR1; nohup " + command + " </dev/null >/dev/null 2>&1; ombrix_" + name +
               "=$?; [ -z \"$ombrix_late\" ] || echo; if [ " + status +
               " = 3 ]; then printf '%s\\n' " + ShDialect{}.QuotePath(noProgram) + "; elif [ " + status + " != 0 ]; then " + failed +
               "; fi ) &\n"
               "  ombrix_wait=0; while kill -0 \"$!\" 2>/dev/null && [ \"$ombrix_wait\" -lt 20 ]; do sleep 0.1; "
               "ombrix_wait=$((ombrix_wait + 1)); done\n"
               "  ! kill -0 \"$!\" 2>/dev/null || kill -USR1 \"$!\" 2>/dev/null\n";
    } else {
        out += command + "\n  ombrix_" + name + "=$?\n  [ " + status + " = 0 ] || " + failed + "\n";
    }
    return out + "else\n  printf '%s\\n' " + ShDialect{}.QuotePath(missing) + "\nfi\n";
}

// The Compile script's opening of the listing `listing` (`word` in the
// script) by `command`.
inline std::string ShOpenListing(const std::string& word, const std::string& listing, const std::string& command,
                                 bool desktop) {
    return ShOpen(word, command, desktop, "The viewer", "viewer", "The compiler made no listing " + listing + ".",
                  "The desktop has no program that opens " + listing +
                      ". Please set your text editor in Settings > Other Programs and select \"Use my text Editor\".");
}

}  // namespace ombrix::test
