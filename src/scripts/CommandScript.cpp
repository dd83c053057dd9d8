#include "scripts/CommandScript.h"

#include <cctype>
#include <string_view>

namespace ombrix {
namespace {

struct Split {
    std::string drive, folder, base;
};

Split SplitSteps(const std::string& text, const ScriptDialect& dialect) {
    // Views into `text`; only the three parts are copied.
    Split s;
    // Every search steps by the characters of the system's code page: in a
    // double-byte code page the second byte of a character can be "\".
    const CodePage& encoding = dialect.Encoding();
    std::string_view rest = text;
    if (dialect.HasDrives() && rest.size() >= 2 && encoding.CharSize(rest, 0) == 1 && rest[1] == ':') {
        s.drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    std::string_view name = rest;
    const std::size_t p = encoding.LastOf(rest, dialect.Separator());
    if (p != std::string_view::npos) {
        s.folder = rest.substr(0, p + 1);
        name = rest.substr(p + 1);
    }
    s.base = name.substr(0, encoding.LastOf(name, '.'));
    return s;
}

}  // namespace

bool IsLongBaseName(const std::string& baseName, const ScriptDialect& dialect) {
    // Characters, not bytes: a base name of five Japanese characters is
    // ten bytes and still short.
    return dialect.Encoding().HasMoreCharactersThan(baseName, 8);
}

FileNameParts SplitFileName(const std::string& text, const Platform& platform) {
    const ScriptDialect& dialect = platform.Dialect();
    Split s = SplitSteps(text, dialect);
    FileNameParts parts;
    parts.Drive = s.drive;
    parts.Folder = s.folder;
    parts.BaseName = s.base;
    parts.Stem = s.drive + s.folder + s.base;
    if (IsLongBaseName(s.base, dialect)) {
        std::string shortName = platform.ShortPathName(text);
        parts.ScriptBaseName = shortName.empty() ? std::string() : SplitSteps(shortName, dialect).base;
    } else {
        parts.ScriptBaseName = s.base;
    }
    return parts;
}

ScriptBuilder& ScriptBuilder::Preamble(const FileNameParts& parts, const std::string& currentFolder) {
    if (!parts.Drive.empty()) {
        // A drive is a letter and a colon; anything else in front of the
        // colon would be run as a command.
        if (!std::isalpha(static_cast<unsigned char>(parts.Drive[0])) && !hasUnsafe_) {
            hasUnsafe_ = true;
            unsafe_ = parts.Drive;
        }
        Raw(parts.Drive).EndLine();
    }
    if (!parts.Folder.empty() || dialect_.AlwaysChangesFolder()) {
        Check(parts.Folder);
        Check(currentFolder);
        Raw(dialect_.ChangeFolder(parts.Folder, currentFolder));
    }
    return *this;
}

namespace {
// Whether `quoted` is `name` between two characters, none of it rewritten.
bool QuotesPlainly(const std::string& quoted, const std::string& name) {
    return quoted.size() == name.size() + 2 && quoted.compare(1, name.size(), name) == 0;
}
}  // namespace

bool ScriptBuilder::Knows(const NameMemo& memo, const std::string& name) const {
    if (memo.dialect_ != &dialect_) return false;
    return memo.plain_ ? QuotesPlainly(memo.quoted_, name) : memo.name_ == name;
}

const NameMemo& ScriptBuilder::Learn(const std::string& name, NameMemo& memo, bool quoted) const {
    if (!Knows(memo, name)) {
        memo.dialect_ = &dialect_;
        memo.quoted_.clear();
        memo.hasQuoted_ = quoted;
        memo.unsafe_ = quoted ? AppendQuoted(memo.quoted_, name) : dialect_.UnsafeCharacter(name);
        memo.plain_ = quoted && QuotesPlainly(memo.quoted_, name);
        if (memo.plain_)
            memo.name_.clear();
        else
            memo.name_ = name;
    } else if (quoted && !memo.hasQuoted_) {
        AppendQuoted(memo.quoted_, name);
        memo.hasQuoted_ = true;
    }
    return memo;
}

ScriptBuilder& ScriptBuilder::QuotedArgument(const std::string& path, NameMemo& memo) {
    const NameMemo& known = Learn(path, memo, true);
    text_ += known.quoted_;
    if (known.unsafe_ != '\0') Unsafe(path);
    return *this;
}

void ScriptBuilder::Check(const std::string& text, NameMemo& memo) {
    if (!hasUnsafe_ && Learn(text, memo, false).unsafe_ != '\0') Unsafe(text);
}

std::string ScriptPreamble(const FileNameParts& parts, const ScriptDialect& dialect, const std::string& currentFolder) {
    ScriptBuilder b(dialect);
    b.Preamble(parts, currentFolder);
    return b.text();
}

std::string FoundScriptBaseName(const FileNameParts& parts, const std::string& found, const Platform& platform) {
    if (!IsLongBaseName(parts.BaseName, platform.Dialect())) return parts.BaseName;
    const std::string shortName = platform.ShortPathName(found);
    return shortName.empty() ? std::string() : SplitSteps(shortName, platform.Dialect()).base;
}

std::string RunTitle(const std::string& action, const std::string& baseName) {
    return "Ombrix \xe2\x80\x93 " + action + (baseName.empty() ? "" : " " + baseName);
}

std::string UnsafeNameMessage(const std::string& text) {
    return "The name \"" + text +
           "\" holds a character that cannot be passed safely to the program. Please rename the file or "
           "folder, or choose another name.";
}

std::string ScriptFilePath(const Platform& platform) {
    const ScriptDialect& dialect = platform.Dialect();
    std::string path = platform.DataFolder();
    path += dialect.Separator();
    path += dialect.ScriptFileName();
    return path;
}

Status RunCommandScript(Platform& platform, const std::string& script, const std::vector<std::string>& extras,
                        WindowStyle style, const std::string& title) {
    const ScriptDialect& dialect = platform.Dialect();
    std::string bytes = script + dialect.LineEnd();
    for (const auto& piece : extras) bytes += piece + dialect.LineEnd();
    auto fileBytes = platform.ScriptFileBytes(bytes);
    if (!fileBytes) return fileBytes.status();
    // What could not run is refused before anything is written.
    if (auto st = platform.CanStartScripts(); !st) return st;
    // The script file beside the program holds the last run's text; it is
    // replaced as a whole (a new file renamed over the name), so that
    // nothing planted under its name is followed. The interpreter runs a
    // file of this run's own.
    if (auto st = platform.ReplaceFile(ScriptFilePath(platform), fileBytes.value()); !st) return st;
    return platform.StartScript(fileBytes.value(), style, title);
}

}  // namespace ombrix

namespace ombrix {

bool IsDesktopOpener(const ScriptDialect& dialect, const std::string& program) {
    const std::string viewer = dialect.TextViewer().substr(0, dialect.TextViewer().find(' '));
    const std::size_t slash = dialect.Encoding().LastOf(program, dialect.Separator());
    return !viewer.empty() && program.substr(slash == std::string::npos ? 0 : slash + 1) == viewer;
}

}  // namespace ombrix
