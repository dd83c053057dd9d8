/*
 * Stands in for the machine with maps and sets in memory, so that tests can set up files, folders,
 * drives, registry values and failures and then look at what was done. File calls turn a relative
 * path into a full one with Resolve and use the result as the key into files and times. Operations
 * that can fail ask Fails first, with an operation and usually the path as the caller wrote it,
 * and return a Failure before touching any file. Most changes call After once they are complete.
 * Processes and scripts are not run, only recorded in started.
 */
#include "FakePlatform.h"

namespace ombrix::test {

// The encoding matters only to the Windows kind; the other kind ignores it.
FakePlatform::FakePlatform(Kind kind, CodePage encoding) : kind_(kind) {
    if (kind == Kind::Windows) {
        dialect_ = std::make_unique<BatchDialect>(encoding);
        programFolder = "C:\\Apps\\Ombrix";
        currentFolder = "C:\\Apps\\Ombrix";
        drives = {"a:", "c:", "d:"};
    } else {
        dialect_ = std::make_unique<ShDialect>();
        programFolder = "/opt/ombrix";
        currentFolder = "/opt/ombrix";
        drives = {"/", "/home/author"};
    }
}

// With the Windows defaults, "a.txt" becomes "C:\Apps\Ombrix\a.txt", while "D:x" and "\x" stay as
// they are. Nothing is normalised: case, ".." and doubled separators remain, so tests must use the
// same spelling throughout.
std::string FakePlatform::Resolve(const std::string& path) const {
    if (path.empty()) return path;
    if (kind_ == Kind::Windows) {
        if (path.size() >= 2 && path[1] == ':') return path;
        if (path[0] == '\\') return path;
        return currentFolder + "\\" + path;
    }
    if (path[0] == '/') return path;
    return currentFolder + "/" + path;
}

Result<bool> FakePlatform::IsFilePresent(const std::string& path) const {
    if (Fails(FakeOp::Exists, path)) return Failure{"Device unavailable: " + path};
    std::string p = Resolve(path);
    // A hidden file counts as absent here, though ReadFile still returns its bytes.
    return files.count(p) != 0 && folders.count(p) == 0 && hidden.count(p) == 0;
}

// Lists direct children only: with "/a", "/a/b" and "/a/b/c" in folders, "/a" gives just "b". The
// path is not resolved, so it must be spelled as in folders.
std::vector<std::string> FakePlatform::SubFolders(const std::string& path) const {
    std::vector<std::string> out;
    std::string prefix = path;
    char sep = kind_ == Kind::Windows ? '\\' : '/';
    const CodePage& encoding = Dialect().Encoding();
    // The separator test goes through the code page, because the second byte of a double-byte
    // character can equal a backslash.
    if (!encoding.EndsWith(prefix, sep)) prefix += sep;
    for (const auto& f : folders) {
        if (f.size() <= prefix.size() || f.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = f.substr(prefix.size());
        if (encoding.EndsWith(rest, sep)) rest.pop_back();
        if (!rest.empty() && encoding.FirstOf(rest, sep) == std::string::npos) out.push_back(rest);
    }
    return out;
}

std::optional<std::int64_t> FakePlatform::ModificationTime(const std::string& path) const {
    auto it = times.find(Resolve(path));
    if (it == times.end()) return std::nullopt;
    return it->second;
}

Result<std::string> FakePlatform::ReadFile(const std::string& path) const {
    if (Fails(FakeOp::Read, path)) return Failure{"Input past end of file: " + path};
    auto it = files.find(Resolve(path));
    if (it == files.end()) return Failure{"File not found: " + path};
    return it->second;
}

Result<std::string> FakePlatform::ReadFileUpTo(const std::string& path, std::size_t limit) const {
    auto whole = ReadFile(path);
    if (!whole) return whole;
    // One byte beyond the limit is kept, so a caller can tell a longer file from one that just
    // fits: with a limit of 10, a file of 50 bytes gives 11.
    return whole.value().substr(0, limit + 1);
}

std::vector<std::string> FakePlatform::FileNames(const std::string& folder) const {
    std::vector<std::string> out;
    std::string prefix = folder;
    char sep = kind_ == Kind::Windows ? '\\' : '/';
    if (prefix.empty() || prefix.back() != sep) prefix += sep;
    for (const auto& [path, bytes] : files) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = path.substr(prefix.size());
        if (rest.find(sep) == std::string::npos) out.push_back(rest);
    }
    return out;
}

Status FakePlatform::WriteFile(const std::string& path, const std::string& bytes) {
    if (Fails(FakeOp::Write, path)) return Failure{"Disk full: " + path};
    files[Resolve(path)] = bytes;
    // Each write advances the clock, so a later write gets a higher time than an earlier one.
    times[Resolve(path)] = ++clock;
    After(FakeOp::Write, path);
    return {};
}

Result<std::string> FakePlatform::CreateNewFile(const std::string& folder, const std::string& stem,
                                                const std::string& extension, const std::string& bytes) {
    const char sep = kind_ == Kind::Windows ? '\\' : '/';
    std::string path;
    do {
        // created_ counts attempts over all calls. With one entry in uniqueParts, the first
        // attempt uses that entry and the second uses "2". A taken name moves on to the next part.
        std::string unique = created_ < static_cast<int>(uniqueParts.size()) ? uniqueParts[created_]
                                                                             : std::to_string(created_ + 1);
        ++created_;
        path = Resolve(folder + sep + stem + unique + extension);
    } while (files.count(path) != 0);
    // Checked after the name is chosen, so Fails sees the full path here, and a failed call has
    // still used up its part.
    if (Fails(FakeOp::Write, path)) return Failure{"Disk full: " + path};
    files[path] = bytes;
    times[path] = ++clock;
    After(FakeOp::Write, path);
    return path;
}

Status FakePlatform::RenameNoReplace(const std::string& from, const std::string& to) {
    if (Fails(FakeOp::Rename, from)) return Failure{"Path/File access error: " + from};
    auto it = files.find(Resolve(from));
    if (it == files.end()) return Failure{"File not found: " + from};
    // A target that exists as a file or folder is refused, which includes renaming a file to
    // itself.
    if (files.count(Resolve(to)) != 0 || folders.count(Resolve(to)) != 0)
        return Failure{"File already exists: " + to};
    // The bytes are copied out first, since erasing invalidates the iterator.
    std::string bytes = it->second;
    files.erase(it);
    files[Resolve(to)] = bytes;
    MoveTime(Resolve(from), Resolve(to));
    After(FakeOp::Rename, from);
    return {};
}

// Carries the time along with a renamed file. When the source has none, the target's old time is
// dropped, so it cannot pass for that of the new content.
void FakePlatform::MoveTime(const std::string& from, const std::string& to) {
    auto t = times.find(from);
    if (t == times.end()) {
        times.erase(to);
        return;
    }
    std::int64_t time = t->second;
    times.erase(t);
    times[to] = time;
}

Result<bool> FakePlatform::HoldLock(const std::string& path) {
    if (Fails(FakeOp::Lock, path)) return Failure{"Permission denied: " + path};
    // A lock held elsewhere is a successful answer of false, not a Failure. Locks are keyed by the
    // path as given.
    if (lockedElsewhere.count(path) != 0) return false;
    locks.insert(path);
    return true;
}

Status FakePlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    if (Fails(FakeOp::Replace, path)) return Failure{"Permission denied: " + path};
    // Creates the file if it is absent, and leaves its recorded time alone.
    files[Resolve(path)] = bytes;
    return {};
}

Status FakePlatform::RemoveFile(const std::string& path) {
    if (Fails(FakeOp::Remove, path)) return Failure{"Permission denied: " + path};
    if (files.erase(Resolve(path)) == 0) return Failure{"File not found: " + path};
    times.erase(Resolve(path));
    After(FakeOp::Remove, path);
    return {};
}

Status FakePlatform::RenameFile(const std::string& from, const std::string& to) {
    if (Fails(FakeOp::Rename, from)) return Failure{"Path/File access error: " + from};
    auto it = files.find(Resolve(from));
    if (it == files.end()) return Failure{"File not found: " + from};
    if (folders.count(Resolve(to)) != 0) return Failure{"Path/File access error: " + from};
    // Only the Windows kind refuses an existing file; on the other kind the rename replaces it, as
    // POSIX rename does.
    if (files.count(Resolve(to)) != 0 && kind_ == Kind::Windows) return Failure{"File already exists: " + to};
    std::string bytes = it->second;
    files.erase(it);
    files[Resolve(to)] = bytes;
    MoveTime(Resolve(from), Resolve(to));
    After(FakeOp::Rename, from);
    return {};
}

std::string FakePlatform::ShortPathName(const std::string& path) const {
    // Each query is logged, including those that find nothing.
    shortNameQueries.push_back(path);
    auto it = shortNames.find(path);
    if (it != shortNames.end()) return it->second;
    std::string p = Resolve(path);
    // Without a short form of its own, an existing path is its own short form.
    if (files.count(p) != 0 || folders.count(p) != 0) return path;
    return {};
}

Status FakePlatform::StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) {
    if (Fails(FakeOp::Start, commandLine)) return Failure{"The system cannot find the file specified."};
    started.push_back({commandLine, style, kind});
    return {};
}

Status FakePlatform::StartScript(const std::string& bytes, WindowStyle style, const std::string& title) {
    const std::string name = Dialect().ScriptFileName();
    // The number counts all earlier starts, plain processes too: after two of them the script is
    // "run3" plus the extension. The dialect's script name must contain a dot, or substr throws.
    const std::string path = DataFolder() + Dialect().Separator() + "run" + std::to_string(started.size() + 1) +
                             name.substr(name.rfind('.'));
    if (auto st = WriteFile(path, bytes); !st) return st;
    const std::string commandLine = Dialect().ScriptCommandLine(path);
    // A failed start adds nothing to started, so the next script gets the same number.
    if (Fails(FakeOp::Start, commandLine)) {
        files.erase(path);
        return Failure{"The system cannot find the file specified."};
    }
    started.push_back({commandLine, style, StartKind::Script, bytes, title});
    return {};
}

std::optional<RegistryValue> FakePlatform::ReadRegistryValue(std::uint32_t root, const std::string& key,
                                                             const std::string& valueName) const {
    // Logged before the kind is checked, so tests see attempts on either kind. The log omits the
    // root, while the registry key includes it: root 5, key "K" and value "V" are looked up as
    // "5\K|V".
    registryReads.push_back(key + "|" + valueName);
    if (kind_ != Kind::Windows) return std::nullopt;
    auto it = registry.find(std::to_string(root) + "\\" + key + "|" + valueName);
    if (it == registry.end()) return std::nullopt;
    return it->second;
}

}  // namespace ombrix::test
