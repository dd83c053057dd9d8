#pragma once
// An in-memory machine for the core's tests: files with modification times,
// short names, started processes, registry values and injected faults. Speaks
// the Windows batch dialect or the POSIX sh dialect.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptDialect.h"

namespace ombrix::test {

enum class FakeOp { Exists, Read, Write, Replace, Remove, Rename, Lock, Start };

class FakePlatform : public Platform {
public:
    enum class Kind { Windows, Posix };
    // A Windows machine writes its names in `encoding` (its ANSI code page).
    explicit FakePlatform(Kind kind = Kind::Windows, CodePage encoding = {});

    // --- what the test sets up ---
    std::string programFolder;
    std::string dataFolder;  // empty: the program folder
    std::string currentFolder;
    std::map<std::string, std::string> files;             // path -> bytes
    std::map<std::string, std::int64_t> times;            // path -> modification time
    std::set<std::string> folders;                        // paths that are folders
    std::set<std::string> hidden;                         // paths of hidden or system files
    std::map<std::string, std::string> shortNames;        // path -> short form
    std::vector<std::string> drives;                      // what Drives() gives
    std::map<std::string, RegistryValue> registry;        // "root\\key|value" -> value
    std::set<std::string> lockedElsewhere;                // lock files another program holds
    std::set<std::string> locks;                          // lock files this program holds
    std::uint64_t processId = 4242;                       // this program's process id
    std::set<std::uint64_t> running;                      // the ids of other programs that run
    // The unique parts that CreateNewFile gives, in turn ("1", "2", ... when
    // none are left).
    std::vector<std::string> uniqueParts;
    // The modification time that the next write gives its file (each write
    // advances it); a rename keeps the file's time.
    std::int64_t clock = 1000000000;
    // Runs after each file operation that changes a file (a test can act as
    // another program at that moment).
    std::function<void(FakeOp, const std::string& path)> after;
    // Faults: the n-th call (counting from 1) of an operation fails, or a
    // predicate on the path decides.
    std::function<bool(FakeOp, const std::string& path)> failWhen;

    struct Started {
        std::string commandLine;
        WindowStyle style;
        StartKind kind;
        // For a script: the bytes its run was started with, and the title.
        std::string scriptBytes;
        std::string title;
    };
    // What CanStartScripts() answers (a machine without a terminal).
    Status scriptsStart;
    // --- what the test reads back ---
    std::vector<Started> started;
    mutable std::vector<std::string> registryReads;  // "key|value" in order read
    mutable std::vector<std::string> shortNameQueries;

    void AddFile(const std::string& path, const std::string& bytes = "", std::int64_t time = 0) {
        files[path] = bytes;
        times[path] = time;
    }
    bool Has(const std::string& path) const { return files.count(path) != 0; }

    // --- Platform ---
    std::string ProgramFolder() const override { return programFolder; }
    std::string DataFolder() const override { return dataFolder.empty() ? programFolder : dataFolder; }
    std::string CurrentFolder() const override { return currentFolder; }
    Result<bool> IsFilePresent(const std::string& path) const override;
    bool IsFolderPresent(const std::string& path) const override { return folders.count(path) != 0; }
    std::vector<std::string> SubFolders(const std::string& path) const override;
    std::vector<std::string> Drives() const override { return drives; }
    std::optional<std::int64_t> ModificationTime(const std::string& path) const override;
    Result<std::string> ReadFile(const std::string& path) const override;
    Result<std::string> ReadFileUpTo(const std::string& path, std::size_t limit) const override;
    std::vector<std::string> FileNames(const std::string& folder) const override;
    Result<std::string> CreateNewFile(const std::string& folder, const std::string& stem,
                                      const std::string& extension, const std::string& bytes) override;
    Status RenameNoReplace(const std::string& from, const std::string& to) override;
    Result<bool> HoldLock(const std::string& path) override;
    std::uint64_t ProcessId() const override { return processId; }
    bool IsProcessRunning(std::uint64_t id) const override { return id == processId || running.count(id) != 0; }
    Status WriteFile(const std::string& path, const std::string& bytes) override;
    Status ReplaceFile(const std::string& path, const std::string& bytes) override;
    Status RemoveFile(const std::string& path) override;
    Status RenameFile(const std::string& from, const std::string& to) override;
    std::string ShortPathName(const std::string& path) const override;
    Status StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) override;
    Status CanStartScripts() const override { return scriptsStart; }
    // Each run's file is "run<N>" beside the program, with the script's
    // extension; it stays in `files` for the test to read.
    Status StartScript(const std::string& bytes, WindowStyle style, const std::string& title) override;
    std::optional<RegistryValue> ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                   const std::string& valueName) const override;
    const ScriptDialect& Dialect() const override { return *dialect_; }
    std::string SystemName() const override { return kind_ == Kind::Windows ? "Windows" : "Linux"; }
    // What TextViewerProblem gives (empty: the viewer is there).
    std::string textViewerProblem;
    std::string TextViewerProblem() const override { return textViewerProblem; }

private:
    bool Fails(FakeOp op, const std::string& path) const { return failWhen && failWhen(op, path); }
    void After(FakeOp op, const std::string& path) {
        if (after) after(op, path);
    }
    void MoveTime(const std::string& from, const std::string& to);
    int created_ = 0;
    // Relative names are looked up against the current folder.
    std::string Resolve(const std::string& path) const;
    Kind kind_;
    std::unique_ptr<ScriptDialect> dialect_;
};

}  // namespace ombrix::test
