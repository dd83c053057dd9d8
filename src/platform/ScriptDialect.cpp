#include "platform/ScriptDialect.h"

#include <cstring>

namespace ombrix {
namespace {

std::string DoublePercent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

bool IsControl(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace

std::string BatchDialect::QuotePath(const std::string& path) const {
    return "\"" + DoublePercent(path) + "\"";
}

namespace {

// A Windows program's argument parsing reads backslashes before a double
// quote as escapes: doubling the trailing ones keeps them and ends the
// argument at the closing quote.
std::string DoubleTrailingBackslashes(const std::string& path) {
    std::size_t n = 0;
    while (n < path.size() && path[path.size() - 1 - n] == '\\') ++n;
    return path + std::string(n, '\\');
}

}  // namespace

std::string BatchDialect::QuoteArgument(const std::string& path) const {
    return "\"" + DoubleTrailingBackslashes(path) + "\"";
}

std::string BatchDialect::QuoteScriptArgument(const std::string& path) const {
    return QuotePath(DoubleTrailingBackslashes(path));
}

std::string BatchDialect::BareWord(const std::string& word) const {
    bool quote = false;
    for (char c : word) {
        if (c == ' ' || c == '\t' || std::strchr("&|<>^()%!;,=", c) != nullptr) {
            quote = true;
            break;
        }
    }
    return quote ? QuotePath(word) : word;
}

std::string BatchDialect::ScriptCommandLine(const std::string& scriptPath) const {
    return "\"" + scriptPath + "\"";
}

std::string BatchDialect::ChangeFolder(const std::string& folder, const std::string&) const {
    if (folder.empty()) return {};
    return "cd " + QuotePath(folder) + LineEnd();
}

char BatchDialect::UnsafeCharacter(const std::string& text) const {
    // A double quote would end the quoting that keeps a name in one piece;
    // control characters (line ends above all) would split a script line.
    for (char c : text) {
        if (c == '"' || IsControl(c)) return c == '\0' ? '\x01' : c;
    }
    return '\0';
}

std::string ShDialect::QuotePath(const std::string& path) const {
    std::string out = "'";
    for (char c : path) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}

std::string ShDialect::BareWord(const std::string& word) const {
    for (char c : word) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     std::strchr("._-+/:@,=", c) != nullptr;
        if (!plain || c == '\0') return QuotePath(word);
    }
    return word;
}

std::string ShDialect::ScriptCommandLine(const std::string& scriptPath) const {
    return "sh " + QuotePath(scriptPath);
}

std::string ShDialect::ChangeFolder(const std::string& folder, const std::string& currentFolder) const {
    std::string target;
    if (!folder.empty() && folder[0] == '/')
        target = folder;
    else if (!currentFolder.empty())
        target = currentFolder + (currentFolder.back() == '/' ? "" : "/") + folder;
    else if (!folder.empty())
        target = "./" + folder;
    if (target.empty()) return {};
    return "unset CDPATH\ncd -- " + QuotePath(target) + " || { printf '%s\\n' " +
           QuotePath("Cannot change to the folder " + target + ".") + "; " + WaitForEnter() + "; exit 1; }\n";
}

std::string ShDialect::KeepStatus(const std::string& name) const { return "ombrix_" + name + "=$?\n"; }

std::string ShDialect::RunEnd(const std::vector<StatusReport>& reports) const {
    std::string out = "echo\n";
    for (const auto& r : reports) {
        const std::string status = "\"$ombrix_" + r.name + "\"";
        if (r.onlyWhenFailed) out += "[ " + status + " = 0 ] || ";
        out += "printf '%s finished with exit status %s.\\n' " + QuotePath(r.what) + " " + status + "\n";
    }
    return out + WaitForEnter() + "\n";
}

std::string ShDialect::WaitForEnter() const {
    return "printf '%s' 'Press Enter to close this window.'; read ombrix_key";
}

std::string ShDialect::PauseLine() const {
    return "printf '%s' 'Press Enter to continue . . . '; read ombrix_key";
}

char ShDialect::UnsafeCharacter(const std::string& text) const {
    // Quoting passes every byte but these: NUL cannot be in a name at all, and
    // line ends would split a script line.
    for (char c : text) {
        if (c == '\0') return '\x01';
        if (c == '\r' || c == '\n') return c;
    }
    return '\0';
}

}  // namespace ombrix
