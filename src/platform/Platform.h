#pragma once
// The machine as the core sees it: files, short names, the program folder,
// process start, the registry and the script dialect. One implementation per
// operating system (posix/, win32/); tests bring a fake.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace ombrix {

class ScriptDialect;

// Window style codes as the process start understands them.
enum class WindowStyle : int { NormalFocus = 1, MaximizedFocus = 3 };

// What is started: an ordinary program, or a command script that runs in the
// command interpreter (in a console or terminal window of its own).
enum class StartKind { Program, Script };

// A registry value as read: its type code and its raw bytes (at most 1024).
struct RegistryValue {
    std::uint32_t type = 0;
    std::string data;
};

constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;

class Platform {
public:
    virtual ~Platform() = default;

    // The folder that holds the running program, without a trailing separator
    // (unless it is a root, which some systems report with one).
    virtual std::string ProgramFolder() const = 0;
    // The folder that holds the settings file and the script file: the
    // program's own folder when this program can make files there, else the
    // user's own folder for it (UserFolder), as in an install that only an
    // administrator may change. Decided by trying, never from the folder's
    // name, except where the system names the folders of its installs for
    // all users (IsSystemInstall): those are never written, whoever runs the
    // program. Without a user's folder it stays the program's folder.
    virtual std::string DataFolder() const;
    // Whether `folder` is where the system installs programs for all its
    // users (on Linux: under /usr or /opt), so that even an administrator
    // who could write there keeps the program's files in a folder of his own.
    virtual bool IsSystemInstall(const std::string& /*folder*/) const { return false; }
    // Whether this program can make a file in `folder`: a new file made there
    // and removed again (an access check alone can be wrong: a folder
    // mounted read-only, a share, an access list).
    virtual bool CanMakeFilesIn(const std::string& folder) const { return !folder.empty(); }
    // The user's own folder for this program's files, made when it is not
    // there yet; the empty text when the system gives the user none.
    virtual std::string UserFolder() const { return {}; }
    // The process's current folder (relative names are looked up against it).
    virtual std::string CurrentFolder() const = 0;

    // Presence of an ordinary file: not a folder, not hidden, not a system file.
    // A lookup that cannot be made is a failure with its own description.
    virtual Result<bool> IsFilePresent(const std::string& path) const = 0;
    // Presence of a folder (for the folder tree).
    virtual bool IsFolderPresent(const std::string& path) const = 0;
    // The folders directly inside `path`, names only, sorted.
    virtual std::vector<std::string> SubFolders(const std::string& path) const = 0;
    // The drives to pick from: "c:" style names on Windows; on POSIX the
    // file system's root "/" and the user's home folder.
    virtual std::vector<std::string> Drives() const = 0;
    // Last modification time in a unit that orders correctly; nullopt if unknown.
    virtual std::optional<std::int64_t> ModificationTime(const std::string& path) const = 0;

    // The whole file as bytes.
    virtual Result<std::string> ReadFile(const std::string& path) const = 0;
    // The file's first bytes, at most `limit` + 1 of them, so that a caller
    // can tell a file longer than `limit` without reading it all. Only an
    // ordinary file is read: anything else (a pipe, a device) is a failure
    // and never makes the caller wait.
    virtual Result<std::string> ReadFileUpTo(const std::string& path, std::size_t limit) const = 0;
    // The names of the entries directly inside `folder` that are not
    // folders, sorted; empty when the folder cannot be listed.
    virtual std::vector<std::string> FileNames(const std::string& folder) const = 0;
    // Create or truncate, write all bytes, flush them to the disk, close.
    virtual Status WriteFile(const std::string& path, const std::string& bytes) = 0;
    // Replace `path` atomically by a file holding `bytes` (a new file renamed
    // over the old one), so that a reader of the old file keeps its own text.
    virtual Status ReplaceFile(const std::string& path, const std::string& bytes) = 0;
    // The bytes of a command script file for `text` (in the system's 8-bit
    // code page). Where the command interpreter reads scripts in a code page
    // of its own, the text is converted; a character that code page lacks is
    // a failure, since the interpreter would read another name.
    virtual Result<std::string> ScriptFileBytes(const std::string& text) const { return text; }
    // Creates a file in `folder` that is new, ordinary and ours alone: named
    // `stem`, a part that no file there has yet, and `extension`; never a
    // name that already exists (nor a link planted there). Writes all bytes,
    // flushes them to the disk and closes it. Gives the new file's path.
    virtual Result<std::string> CreateNewFile(const std::string& folder, const std::string& stem,
                                              const std::string& extension, const std::string& bytes) = 0;
    virtual Status RemoveFile(const std::string& path) = 0;
    virtual Status RenameFile(const std::string& from, const std::string& to) = 0;
    // Renames only while `to` does not exist: an existing `to` stays as it
    // is and the rename fails.
    virtual Status RenameNoReplace(const std::string& from, const std::string& to) = 0;
    // Takes the lock file `path` for as long as this program runs (the system
    // lets go of it when the program ends, however it ends). true: this
    // program holds it (also when it already did); false: another program
    // holds it. A failure: the lock cannot be taken here at all.
    virtual Result<bool> HoldLock(const std::string& path) = 0;

    // This program's process id, and whether a process of that id runs on
    // this machine (false only when it surely does not).
    virtual std::uint64_t ProcessId() const = 0;
    virtual bool IsProcessRunning(std::uint64_t id) const = 0;

    // The short (8.3) form of an existing path; the empty text when it does not
    // exist. Systems without short names give the path itself when it exists.
    virtual std::string ShortPathName(const std::string& path) const = 0;
    // The same answer for a caller that names a path by its short form and
    // only needs the short form when it differs: whether the path is missing,
    // is its own short form (always so on systems without short names), or
    // has another one, which is then put in `shortName`. A long path that is
    // its own short form is not copied (scripts rebuilt at every keystroke
    // ask this of each include folder).
    enum class ShortForm { Missing, Same, Other };
    virtual ShortForm ShortPathForm(const std::string& path, std::string& shortName) const;

    // Start a command line as a new process and never wait for it.
    virtual Status StartProcess(const std::string& commandLine, WindowStyle style,
                                StartKind kind = StartKind::Program) = 0;

    // Whether command scripts can be started at all (on POSIX: a terminal
    // to run them in); the failure says what to install.
    virtual Status CanStartScripts() const { return {}; }
    // Starts the bytes of a command script in the command interpreter, in a
    // console or terminal window of its own, and never waits. Each start runs
    // a file of its own, made anew for it (never a name that something else
    // could have planted) and removed once the run no longer needs it, so
    // that a start that follows at once never changes what this one runs.
    // `title` says what runs, for a window that takes a title.
    virtual Status StartScript(const std::string& bytes, WindowStyle style, const std::string& title) = 0;
    // What the last StartScript has to say although the script runs (a
    // terminal that failed and another that runs it instead), once; the
    // empty text when there is nothing.
    virtual std::string TakeStartNotice() { return {}; }

    // Read one registry value (root, key, value name). nullopt when the key
    // cannot be opened or the value cannot be read; systems without a
    // registry always give nullopt.
    virtual std::optional<RegistryValue> ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                           const std::string& valueName) const = 0;

    virtual const ScriptDialect& Dialect() const = 0;

    // The operating system's name as the program shows it ("Windows", "Linux").
    virtual std::string SystemName() const = 0;
    // Whether the program starts Windows' own programs (Notepad, the system
    // information tool) and so names them; elsewhere the texts name what it
    // starts there instead.
    bool StartsWindowsPrograms() const { return SystemName() == "Windows"; }
    // Whether the viewer that opens text files from scripts and command lines
    // (the dialect's TextViewer) can be started: the empty text when it can,
    // else a message that says what is missing and what to install or set.
    virtual std::string TextViewerProblem() const { return {}; }
};

}  // namespace ombrix
