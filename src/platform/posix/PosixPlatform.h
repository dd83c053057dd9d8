#pragma once
// Linux and macOS.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"
#include "platform/posix/PathWatch.h"

namespace ombrix {

class PosixPlatform : public Platform {
public:
    struct Options {
        // Overrides the folder of the running program (tests).
        std::optional<std::string> programFolder;
        // The terminal that runs scripts: empty to look for one on the PATH
        // (x-terminal-emulator, then xterm), "none" to run sh without a window.
        std::string terminal;
        // Overrides the user's own configuration folder (tests).
        std::optional<std::string> userFolder;
        // Overrides the private folder that holds each run's script (tests).
        std::optional<std::string> runFolder;
    };
    PosixPlatform() : PosixPlatform(Options{}) {}
    explicit PosixPlatform(Options options);
    ~PosixPlatform() override;
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    std::string ProgramFolder() const override;
    bool CanMakeFilesIn(const std::string& folder) const override;
    // Under /usr or /opt: the package's own folders (and /usr/local's).
    bool IsSystemInstall(const std::string& folder) const override;
    // $XDG_CONFIG_HOME/ombrix, else ~/.config/ombrix.
    std::string UserFolder() const override;
    std::string CurrentFolder() const override;
    Result<bool> IsFilePresent(const std::string& path) const override;
    bool IsFolderPresent(const std::string& path) const override;
    std::vector<std::string> SubFolders(const std::string& path) const override;
    std::vector<std::string> Drives() const override;
    std::optional<std::int64_t> ModificationTime(const std::string& path) const override;
    Result<std::string> ReadFile(const std::string& path) const override;
    Result<std::string> ReadFileUpTo(const std::string& path, std::size_t limit) const override;
    std::vector<std::string> FileNames(const std::string& folder) const override;
    Status WriteFile(const std::string& path, const std::string& bytes) override;
    Status ReplaceFile(const std::string& path, const std::string& bytes) override;
    Status RemoveFile(const std::string& path) override;
    Status RenameFile(const std::string& from, const std::string& to) override;
    Result<std::string> CreateNewFile(const std::string& folder, const std::string& stem,
                                      const std::string& extension, const std::string& bytes) override;
    Status RenameNoReplace(const std::string& from, const std::string& to) override;
    Result<bool> HoldLock(const std::string& path) override;
    std::uint64_t ProcessId() const override;
    bool IsProcessRunning(std::uint64_t id) const override;
    std::string ShortPathName(const std::string& path) const override;
    ShortForm ShortPathForm(const std::string& path, std::string& shortName) const override;
    Status StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) override;
    Status CanStartScripts() const override;
    Status StartScript(const std::string& bytes, WindowStyle style, const std::string& title) override;
    std::optional<RegistryValue> ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                   const std::string& valueName) const override;
    const ScriptDialect& Dialect() const override { return dialect_; }
    std::string SystemName() const override;
    std::string TextViewerProblem() const override;

    // The words of a command line, as sh would split and unquote them
    // (single and double quotes, backslash escapes; no expansion).
    static std::vector<std::string> SplitCommandLine(const std::string& commandLine);
    // The argument vector that starts a script file: in a terminal window
    // when one is found.
    std::vector<std::string> ScriptArgv(const std::vector<std::string>& words, WindowStyle style,
                                        const std::string& title = {}) const;

    // The terminal that runs scripts: the program to start and the kind of
    // terminal it is (the name of the real program behind x-terminal-emulator,
    // less Debian's ".wrapper"), or the kind "none" to run sh without a window.
    struct Terminal {
        std::string program;
        std::string kind;
    };
    Result<Terminal> ChooseTerminal() const;
    // How a terminal of `kind` runs `sh scriptPath` with the window style and
    // title, in that terminal's own form. Terminals that read their command
    // as one text to split need a script path without blanks or characters
    // that a shell acts on; `scriptPath` is refused (empty result) otherwise.
    static std::vector<std::string> TerminalArgv(const Terminal& terminal, const std::string& scriptPath,
                                                 WindowStyle style, const std::string& title);
    // Whether a path holds only A-Za-z0-9 and "/._-".
    static bool IsPlainPath(const std::string& path);
    // The folder that holds each run's script: private to the user, with a
    // plain path (under $XDG_RUNTIME_DIR, else the temporary folder).
    Result<std::string> RunFolder() const;
    // That folder as this user's programs find it: $XDG_RUNTIME_DIR/ombrix,
    // else one in the temporary folder (made when missing). The same for
    // every program of the user, unless another user holds those names.
    static Result<std::string> UserRunFolder();

    std::string TakeStartNotice() override;

    // How a terminal's first moments went: it ran the script (the script's
    // first line made `marker`), or it failed before that.
    struct TerminalStart {
        enum Kind { Ran, Exited, Signalled, Silent, NotStarted } kind = Ran;
        int code = 0;  // the exit status, the signal, or the errno of the start
    };
    // Starts `argv` detached from this process, its error output going to
    // `errorFile`, and watches it for up to `seconds`: until `marker` is
    // there, or the terminal ends with a failure (one that ends with status 0
    // may have handed the script to a terminal server, which still makes the
    // marker), or the time is over. The window waits meanwhile.
    static TerminalStart StartWatched(const std::vector<std::string>& argv, const std::string& marker,
                                      const std::string& errorFile, int seconds);
    // How long a terminal may take to run the script before another is tried.
    static constexpr int kTerminalSeconds = 5;

private:
    // Starts an argument vector detached from this process.
    Status Spawn(std::vector<std::string> args);
    // Runs the script file `path` in `terminal`, watched; the empty text when
    // it ran, else what went wrong, in words.
    std::string RunInTerminal(const Terminal& terminal, const std::string& path, WindowStyle style,
                              const std::string& title);

    Options options_;
    std::string programFolder_;
    // The lock files held, and their open descriptors (kept open until the
    // program ends).
    std::map<std::string, int> locks_;
    ShDialect dialect_;
    mutable std::string runFolder_;  // found at the first run
    std::string startNotice_;        // what the last start has to say
    // Which paths exist, for the short names asked at every keystroke.
    mutable posix::PathWatch paths_;
};

}  // namespace ombrix
