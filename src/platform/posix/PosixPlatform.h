#pragma once
// Linux and macOS.
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"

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
    };
    PosixPlatform() : PosixPlatform(Options{}) {}
    explicit PosixPlatform(Options options);

    std::string ProgramFolder() const override;
    std::string DataFolder() const override;
    std::string CurrentFolder() const override;
    Result<bool> IsFilePresent(const std::string& path) const override;
    bool IsFolderPresent(const std::string& path) const override;
    std::vector<std::string> SubFolders(const std::string& path) const override;
    std::vector<std::string> Drives() const override;
    std::optional<std::int64_t> ModificationTime(const std::string& path) const override;
    Result<std::string> ReadFile(const std::string& path) const override;
    Status WriteFile(const std::string& path, const std::string& bytes) override;
    Status ReplaceFile(const std::string& path, const std::string& bytes) override;
    Status RemoveFile(const std::string& path) override;
    Status RenameFile(const std::string& from, const std::string& to) override;
    std::string ShortPathName(const std::string& path) const override;
    Status StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) override;
    std::optional<RegistryValue> ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                   const std::string& valueName) const override;
    const ScriptDialect& Dialect() const override { return dialect_; }

    // The words of a command line, as sh would split and unquote them
    // (single and double quotes, backslash escapes; no expansion).
    static std::vector<std::string> SplitCommandLine(const std::string& commandLine);
    // The argument vector that starts a script file: in a terminal window
    // when one is found.
    std::vector<std::string> ScriptArgv(const std::vector<std::string>& words, WindowStyle style) const;

private:
    Options options_;
    std::string programFolder_;
    ShDialect dialect_;
};

}  // namespace ombrix
