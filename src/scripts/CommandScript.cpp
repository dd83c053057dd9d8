#include "scripts/CommandScript.h"

#include <cctype>

namespace ombrix {
namespace {

struct Split {
    std::string drive, folder, base;
};

Split SplitSteps(const std::string& text, const ScriptDialect& dialect) {
    Split s;
    std::string rest = text;
    if (dialect.HasDrives() && text.size() >= 2 && text[1] == ':') {
        s.drive = text.substr(0, 2);
        rest = text.substr(2);
    }
    std::string name = rest;
    std::size_t p = rest.rfind(dialect.Separator());
    if (p != std::string::npos) {
        s.folder = rest.substr(0, p + 1);
        name = rest.substr(p + 1);
    }
    std::size_t q = name.rfind('.');
    s.base = q != std::string::npos ? name.substr(0, q) : name;
    return s;
}

}  // namespace

FileNameParts SplitFileName(const std::string& text, const Platform& platform) {
    const ScriptDialect& dialect = platform.Dialect();
    Split s = SplitSteps(text, dialect);
    FileNameParts parts;
    parts.Drive = s.drive;
    parts.Folder = s.folder;
    parts.BaseName = s.base;
    parts.Stem = s.drive + s.folder + s.base;
    if (s.base.size() > 8) {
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

std::string ScriptPreamble(const FileNameParts& parts, const ScriptDialect& dialect, const std::string& currentFolder) {
    ScriptBuilder b(dialect);
    b.Preamble(parts, currentFolder);
    return b.text();
}

std::string FoundScriptBaseName(const FileNameParts& parts, const std::string& found, const Platform& platform) {
    if (parts.BaseName.size() <= 8) return parts.BaseName;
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
