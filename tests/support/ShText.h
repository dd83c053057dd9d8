#pragma once
// The fixed pieces of sh scripts, spelled out once for the tests that read
// whole scripts.
#include <string>

namespace ombrix::test {

// The preamble's change to `target` (an absolute folder as it is quoted).
inline std::string ShCd(const std::string& quotedTarget, const std::string& plainTarget) {
    return "unset CDPATH\ncd -- " + quotedTarget + " || { printf '%s\\n' 'Cannot change to the folder " + plainTarget +
           ".'; printf '%s' 'Press Enter to close this window.'; read ombrix_key; exit 1; }\n";
}
// The same for a folder name without a quote in it.
inline std::string ShCd(const std::string& target) { return ShCd("'" + target + "'", target); }

// The end of a run with one program's status and, optionally, a viewer's
// status shown only when it failed.
inline std::string ShRunEnd(const std::string& what, const std::string& name, const std::string& viewerWhat = {},
                            const std::string& viewerName = {}) {
    std::string out = "echo\nprintf '%s finished with exit status %s.\\n' '" + what + "' \"$ombrix_" + name + "\"\n";
    if (!viewerWhat.empty())
        out += "[ \"$ombrix_" + viewerName + "\" = 0 ] || printf '%s finished with exit status %s.\\n' '" + viewerWhat +
               "' \"$ombrix_" + viewerName + "\"\n";
    return out + "printf '%s' 'Press Enter to close this window.'; read ombrix_key\n";
}

}  // namespace ombrix::test
