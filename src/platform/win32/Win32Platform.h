#pragma once
// Windows, through the ANSI ("A") functions of the Win32 API: every text is in
// the system's 8-bit code page, as the settings and batch files are.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"

namespace ombrix {

class Win32Platform : public Platform {
public:
    struct Options {
        // Overrides the folder of the running program (tests).
        std::optional<std::string> programFolder;
        // Overrides the user's own folder for the program's files (tests).
        std::optional<std::string> userFolder;
        // The command interpreter that runs the scripts: the system's own
        // cmd.exe, unless a test brings a stand-in.
        std::optional<std::string> interpreter;
    };
    Win32Platform() : Win32Platform(Options{}) {}
    explicit Win32Platform(Options options);
    // Removes the script files of the runs that have ended, and lets go of
    // the locks held.
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    std::string ProgramFolder() const override;
    bool CanMakeFilesIn(const std::string& folder) const override;
    // %APPDATA%\Ombrix: the roaming application data folder's "Ombrix".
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
    Result<std::string> ScriptFileBytes(const std::string& text) const override;
    Status RemoveFile(const std::string& path) override;
    Status RenameFile(const std::string& from, const std::string& to) override;
    Result<std::string> CreateNewFile(const std::string& folder, const std::string& stem,
                                      const std::string& extension, const std::string& bytes) override;
    Status RenameNoReplace(const std::string& from, const std::string& to) override;
    Result<bool> HoldLock(const std::string& path) override;
    std::uint64_t ProcessId() const override;
    bool IsProcessRunning(std::uint64_t id) const override;
    std::string ShortPathName(const std::string& path) const override;
    Status StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) override;
    Status StartScript(const std::string& bytes, WindowStyle style, const std::string& title) override;
    // The command line that starts the batch file `scriptPath`.
    std::string ScriptStartLine(const std::string& scriptPath) const;
    // The script files of runs started here whose interpreter still runs.
    std::vector<std::string> RunningScriptFiles();
    std::optional<RegistryValue> ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                   const std::string& valueName) const override;
    const ScriptDialect& Dialect() const override { return dialect_; }
    std::string SystemName() const override { return "Windows"; }

    // The folder of a full file name: everything before its last backslash
    // (a character of its own in `encoding`, by default the system's code
    // page); a drive's root keeps its backslash ("C:\").
    static std::string FolderOf(const std::string& fileName);
    static std::string FolderOf(const std::string& fileName, const CodePage& encoding);
    // The characters of the system's ANSI code page, which every name here
    // is written in: which bytes begin a character of two.
    static CodePage SystemEncoding();
    // The system's own description of an error code, without the line end.
    static std::string SystemMessage(unsigned long error);

private:
    Status Start(const std::string& commandLine, WindowStyle style, StartKind kind, void** process);
    // Removes the files of ended runs, and of older runs' files left behind.
    void RemoveEndedRuns();

    std::string interpreter_;
    std::string programFolder_;
    std::optional<std::string> userFolder_;
    BatchDialect dialect_;
    // The lock files held, and their handles (kept open until the program ends).
    std::map<std::string, void*> locks_;
    // Each started script's interpreter and its file.
    struct Run {
        void* process;
        std::string path;
    };
    std::vector<Run> runs_;
    unsigned runCount_ = 0;
};

}  // namespace ombrix
