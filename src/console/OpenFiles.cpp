// Opening files in the console from outside the window: a file named on the
// command line, and a file dropped on a panel.
#include <algorithm>
#include <cctype>

#include "console/Console.h"

namespace ombrix {
namespace {

bool IsSeparator(char ch, const ScriptDialect& dialect) {
    // Where there are drives, "/" separates as well as the system's own character; elsewhere only
    // the latter does.
    return ch == dialect.Separator() || (dialect.HasDrives() && ch == '/');
}

// Whether the last character of `text` is a separator (in a double-byte code
// page the last byte can be the second byte of a character).
bool EndsWithSeparator(const std::string& text, const ScriptDialect& dialect) {
    const CodePage& encoding = dialect.Encoding();
    return encoding.EndsWith(text, dialect.Separator()) || (dialect.HasDrives() && encoding.EndsWith(text, '/'));
}

// The length of the root at the start of `path` ("/", "C:\\", "\\\\"), 0 for a
// relative path. `driveOnly` is set for a drive without a separator ("C:x").
std::size_t RootLength(const std::string& path, const ScriptDialect& dialect, bool& driveOnly) {
    driveOnly = false;
    if (dialect.HasDrives()) {
        // Two leading separators are tested first, or a network name such as "\\server\share"
        // would fall through to the single-separator case and lose one of them.
        if (path.size() >= 2 && IsSeparator(path[0], dialect) && IsSeparator(path[1], dialect)) return 2;
        if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
            if (path.size() >= 3 && IsSeparator(path[2], dialect)) return 3;
            driveOnly = true;
            return 2;
        }
    }
    return !path.empty() && IsSeparator(path[0], dialect) ? 1 : 0;
}

std::string Join(const std::string& folder, const std::string& relative, const ScriptDialect& dialect) {
    if (folder.empty()) return relative;
    // A folder that is a root already ends in its separator: "C:\" and "a.omb" give "C:\a.omb"
    // with no second one.
    if (EndsWithSeparator(folder, dialect)) return folder + relative;
    return folder + dialect.Separator() + relative;
}

}  // namespace

// Turns the name into a rooted path first, in a way that depends on the root it has, then rebuilds
// it step by step. With "C:\Work" as the current folder, "sub/.\a.omb" becomes
// "C:\Work\sub/.\a.omb" and then "C:\Work\sub\a.omb". With an empty `current` a plain relative
// name stays relative.
std::string AbsoluteFileName(const std::string& name, const std::string& current, const ScriptDialect& dialect) {
    std::string path = name;
    bool driveOnly = false;
    std::size_t root = RootLength(path, dialect, driveOnly);
    if (driveOnly) {
        // "C:game.omb": in the current folder when that is on the same drive,
        // else in the drive's root.
        bool currentDriveOnly = false;
        // A root of 3 means `current` starts with a drive and a separator, so current[0] can be
        // read. For "C:game.omb", the folder "C:\Work" gives "C:\Work\game.omb" and "D:\Work"
        // gives "C:\game.omb".
        const bool sameDrive = RootLength(current, dialect, currentDriveOnly) == 3 &&
                               std::tolower(static_cast<unsigned char>(current[0])) ==
                                   std::tolower(static_cast<unsigned char>(path[0]));
        path = sameDrive ? Join(current, path.substr(2), dialect) : path.substr(0, 2) + dialect.Separator() + path.substr(2);
    } else if (root == 0) {
        path = Join(current, path, dialect);
    } else if (root == 1 && dialect.HasDrives() && current.size() >= 2 && current[1] == ':') {
        path = current.substr(0, 2) + path;  // rooted on the current folder's drive
    }
    // The path may have gained a longer root: "a.omb" had 0 and "C:\Work\a.omb" has 3. The loop
    // below starts after it, so the root's separators are not taken for empty steps.
    root = RootLength(path, dialect, driveOnly);

    std::string out = path.substr(0, root);
    for (char& ch : out)
        if (IsSeparator(ch, dialect)) ch = dialect.Separator();
    std::string step;
    // An empty step comes from doubled or trailing separators and is dropped like ".", which turns
    // "a//b/" into "a/b". No separator is added after a root such as "/", which already ends in
    // one.
    auto flush = [&] {
        if (!step.empty() && step != ".") {
            if (!out.empty() && !EndsWithSeparator(out, dialect)) out += dialect.Separator();
            out += step;
        }
        step.clear();
    };
    const CodePage& encoding = dialect.Encoding();
    // Goes by whole characters: the second byte of a two-byte character can equal "\", and taken
    // alone it would cut the name in two. The size must be at least 1 for the loop to end.
    for (std::size_t i = root; i < path.size();) {
        const std::size_t size = encoding.CharSize(path, i);
        if (size == 1 && IsSeparator(path[i], dialect))
            flush();
        else
            step.append(path, i, size);
        i += size;
    }
    flush();
    return out;
}

namespace {

const char* kSourceKinds = "a source file (.omb, .ombril)";

// What a panel takes, as a phrase for its refusal message.
const char* PanelTakes(int panelIndex) {
    switch (panelIndex) {
        case 0: return "a source file (.omb, .ombril) or an include file (.i)";
        case 2: return "a game file (.ocd)";
        default: return kSourceKinds;
    }
}

const char* PanelName(int panelIndex) {
    static const char* const names[] = {"Edit", "Compile", "Play", "Spelling"};
    return names[std::clamp(panelIndex, 0, 3)];
}

// Must agree with PanelTakes, which words the same rule for the refusal message.
bool PanelUses(int panelIndex, FileKind kind) {
    switch (panelIndex) {
        case 0: return kind == FileKind::Source || kind == FileKind::Include;
        case 1:
        case 3: return kind == FileKind::Source;
        case 2: return kind == FileKind::Game;
        default: return false;
    }
}

}  // namespace

FileKind FileKindOf(const std::string& name, const ScriptDialect& dialect) {
    const CodePage& encoding = dialect.Encoding();
    std::size_t start = 0;
    // The callback returns false each time so that the search goes on to the end, leaving `start`
    // after the last separator. Dots in folder names then do not count: "a.omb/game" has no
    // extension.
    encoding.Find(name, [&](std::size_t at, std::size_t size) {
        if (size == 1 && IsSeparator(name[at], dialect)) start = at + 1;
        return false;
    });
    const std::string base = name.substr(start);
    const auto dot = encoding.LastOf(base, '.');
    // A dot in first place makes a name without an extension, so ".omb" alone is Other.
    if (dot == std::string::npos || dot == 0) return FileKind::Other;
    std::string extension = base.substr(dot);
    if (dialect.HasDrives()) extension = encoding.AsciiLower(extension);
    if (extension == ".omb" || extension == ".ombril") return FileKind::Source;
    if (extension == ".i") return FileKind::Include;
    if (extension == ".ocd") return FileKind::Game;
    return FileKind::Other;
}

FileToOpen frmConsole::CheckFile(const std::string& name, const std::string& current) {
    const Platform& platform = app.platform;
    const ScriptDialect& dialect = platform.Dialect();
    FileToOpen out;
    // An empty name is kept empty, since joining it to the current folder would yield that folder
    // and hide the missing name.
    out.name = name.empty() ? name : AbsoluteFileName(name, current.empty() ? platform.CurrentFolder() : current, dialect);
    out.kind = FileKindOf(out.name, dialect);
    if (out.name.empty()) {
        out.refusal = "No file name was given.";
        return out;
    }
    if (platform.IsFolderPresent(out.name)) {
        out.refusal = "\"" + out.name + "\" is a folder, not a file.";
        return out;
    }
    // Three outcomes: the check itself failed and brings its own description, the file is absent,
    // or it is present and `refusal` stays empty, which is what ok() tests.
    Result<bool> present = platform.IsFilePresent(out.name);
    if (!present) {
        out.refusal = present.description();
        out.icon = MessageIcon::Exclamation;
    } else if (!present.value()) {
        out.refusal = "File \"" + out.name + "\" not found.";
    }
    return out;
}

void frmConsole::OpenCommandLineFiles(const std::vector<std::string>& names, const std::string& current) {
    if (names.empty()) return;
    if (names.size() > 1) {
        app.ui.Message("Ombrix opens one file at a time: none of the " + std::to_string(names.size()) +
                       " files named on the command line was opened.");
        return;
    }
    FileToOpen file = CheckFile(names.front(), current);
    if (file.ok() && file.kind == FileKind::Other)
        file.refusal = "Cannot open \"" + file.name +
                       "\": Ombrix opens Ombril source files (.omb, .ombril), include files (.i) and game "
                       "files (.ocd).";
    if (!file.ok()) {
        app.ui.Message(file.refusal, file.icon);
        return;
    }
    switch (file.kind) {
        case FileKind::Source:
            edit.txtFnameE.SetText(file.name);
            compile.txtFname.SetText(file.name);
            spelling.txtFnameS.SetText(file.name);
            // The boxes are set before the tab is selected because Select runs the panel's Shown,
            // which then finds the new name.
            tbsOptions.Select(2);
            break;
        case FileKind::Include:
            edit.txtFnameE.SetText(file.name);
            tbsOptions.Select(1);
            break;
        case FileKind::Game:
            play.txtFnameP.SetText(file.name);
            tbsOptions.Select(3);
            break;
        case FileKind::Other: break;
    }
}

FileToOpen frmConsole::CheckDrop(int panelIndex, const std::vector<std::string>& names) {
    FileToOpen file;
    if (panelIndex < 0 || panelIndex >= static_cast<int>(panels().size())) {
        file.refusal = "Nothing can be dropped here.";
        return file;
    }
    if (names.size() != 1) {
        file.refusal = names.empty() ? "Only a file can be dropped on a panel."
                                     : "Drop one file at a time: the " + std::string(PanelName(panelIndex)) +
                                           " panel takes " + PanelTakes(panelIndex) + ".";
        return file;
    }
    file = CheckFile(names.front());
    if (file.ok() && !PanelUses(panelIndex, file.kind))
        file.refusal = "The " + std::string(PanelName(panelIndex)) + " panel takes " + PanelTakes(panelIndex) +
                       ", not \"" + file.name + "\".";
    return file;
}

bool frmConsole::DropFiles(int panelIndex, const std::vector<std::string>& names) {
    // Checks anew rather than relying on an earlier CheckDrop, as the file can vanish between the
    // two. An accepted result also means the index is in range, which the array access below
    // needs.
    const FileToOpen file = CheckDrop(panelIndex, names);
    if (!file.ok()) {
        app.ui.Message(file.refusal, file.icon);
        return false;
    }
    panels()[static_cast<std::size_t>(panelIndex)]->FileBox().SetText(file.name);
    return true;
}

}  // namespace ombrix
