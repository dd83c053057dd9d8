/*
 * Does the program's work with files, folders, locks and other processes through plain POSIX
 * calls. A call that fails mostly becomes a Failure whose text Errno builds from the operation,
 * the path and the saved errno, while the simple questions answer false or empty instead. New
 * content goes through WriteAll and fsync before success is reported, and renames and removals are
 * followed by SyncFolder so that the folder entry reaches the disk too. HoldLock keeps its
 * descriptors in locks_ until the destructor removes the files and closes them. StartProcess
 * splits a line into words and Spawn runs them detached, reporting only whether the start
 * succeeded.
 */
#include "platform/posix/PosixPlatform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <random>

#include "platform/Native.h"
#include "platform/posix/PosixSupport.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace ombrix {

namespace posix {

// The error number is passed in because a close or unlink made while cleaning up may change errno,
// so callers save it first. With "Cannot open", "/a" and ENOENT the text is: Cannot open '/a': No
// such file or directory.
Failure Errno(const std::string& what, const std::string& path, int err) {
    return Failure{what + " '" + path + "': " + std::strerror(err)};
}

// "/a/b" gives "b", a path without a slash is its own name, and "/a/" gives an empty name.
std::string Basename(const std::string& path) {
    auto p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// One write may take only part of the bytes, so `done` moves on by what was taken and the rest is
// offered again. On false, errno is still that of the failed write, and callers read it straight
// away.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A program on the PATH: its full path, or empty.
std::string FindOnPath(const std::string& program) {
    // A program given with a slash is not searched for, which is also how execvp treats it in
    // Spawn.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string all = path;
    std::size_t start = 0;
    // The end itself is included so that a colon at the end gives one last empty part. An empty
    // part means the current folder: "/bin:" is tried as "/bin" and then as ".".
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        // (Built by appending: GCC 12 warns wrongly about "dir + '/' + program".)
        std::string candidate = end > start ? all.substr(start, end - start) : std::string(".");
        candidate += '/';
        candidate += program;
        struct stat st {};
        // Folders usually carry the execute bit as well, so access alone would accept a folder of
        // that name.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace posix

using posix::Basename;
using posix::Errno;
using posix::FindOnPath;
using posix::WriteAll;

namespace {

// How often taking the lock starts again when its file was removed (by the
// program that held it, as it ended) between opening and locking it.
constexpr int kLockAttempts = 20;

// The result can be opened as a folder even for short paths: "a/b" gives "a", "/a" gives "/", and
// "a" gives ".".
std::string Dirname(const std::string& path) {
    auto p = path.rfind('/');
    if (p == std::string::npos) return ".";
    if (p == 0) return "/";
    return path.substr(0, p);
}

// Calls `each` with the name and the full path of every entry of `folder`
// but "." and "..".
template <class Each>
void ForEachEntry(const std::string& folder, Each each) {
    // A folder that cannot be opened looks the same as an empty one: `each` is not called and no
    // error is passed on.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // A slash is added only where the folder has none at its end, so "/" and "etc" give
        // "/etc", not "//etc".
        each(name, folder + (folder.empty() || folder.back() != '/' ? "/" : "") + name);
    }
    ::closedir(dir);
}

std::string ExecutablePath() {
#ifdef __APPLE__
    char buf[PATH_MAX];
    uint32_t size = sizeof buf;
    if (_NSGetExecutablePath(buf, &size) == 0) {
        char real[PATH_MAX];
        if (realpath(buf, real)) return real;
        return buf;
    }
    return {};
#else
    std::string buf(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink writes no terminator and returns the length, so the buffer is cut to that length
    // below.
    if (n <= 0) return {};
    buf.resize(static_cast<std::size_t>(n));
    return buf;
#endif
}

// Syncing a file does not make its name last through a crash; the folder that holds the entry has
// to be synced as well. A failure here is not reported, since the rename or removal has already
// taken place.
void SyncFolder(const std::string& path) {
    int fd = ::open(Dirname(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string PosixPlatform::SystemName() const {
#ifdef __APPLE__
    return "macOS";
#else
    return "Linux";
#endif
}

std::string PosixPlatform::TextViewerProblem() const {
    const std::string& line = dialect_.TextViewer();
    // The program is what stands before the first space: "xdg-open " gives "xdg-open", and a line
    // without a space is taken whole. An empty viewer counts as no problem.
    const std::string viewer = line.substr(0, line.find(' '));
    if (viewer.empty() || !FindOnPath(viewer).empty()) return {};
#ifdef __APPLE__
    const std::string install = "Please install it";
#else
    const std::string install = "Please install it (on Debian: the xdg-utils package)";
#endif
    return "The text viewer \"" + viewer + "\" was not found on the program search path. " + install +
           ", or choose your own text editor on the panel (its location is set in Settings > Other Programs).";
}

std::unique_ptr<Platform> MakeNativePlatform() { return std::make_unique<PosixPlatform>(); }

PosixPlatform::PosixPlatform(Options options)
    : options_(std::move(options)),
#ifdef __APPLE__
      dialect_("open -t ", -1)
#else
      dialect_("xdg-open ")
#endif
{
    // Settled once, so later calls do not depend on the executable staying where it was. When its
    // path cannot be had, Dirname of the empty path gives ".".
    programFolder_ = options_.programFolder ? *options_.programFolder : Dirname(ExecutablePath());
}

PosixPlatform::~PosixPlatform() {
    // The lock files go with this program, removed while they are still
    // held, so that nothing is left beside the settings.
    for (const auto& [path, fd] : locks_) {
        ::unlink(path.c_str());
        ::close(fd);
    }
}

std::string PosixPlatform::ProgramFolder() const { return programFolder_; }

// Only the beginning of the path counts, and the slash at the end of each root keeps similar names
// apart: "/usr/lib/x" matches, "/usrlocal/x" and a bare "/usr" do not.
bool PosixPlatform::IsSystemInstall(const std::string& folder) const {
    for (const char* root : {"/usr/", "/opt/"})
        if (folder.rfind(root, 0) == 0) return true;
    return false;
}

// Making a real file takes in whatever could stop one, a read-only mount included. mkstemp writes
// the chosen name over the X's in `probe`, so the unlink removes exactly the file that was made.
bool PosixPlatform::CanMakeFilesIn(const std::string& folder) const {
    if (folder.empty()) return false;
    std::string probe = folder + "/.ombrix-probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string PosixPlatform::UserFolder() const {
    std::string folder;
    if (options_.userFolder) {
        folder = *options_.userFolder;
    } else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        folder = std::string(config) + "/ombrix";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.config/ombrix";
    } else {
        return {};
    }
    // Create the folder and its parents as needed.
    for (std::size_t p = 1; p <= folder.size(); ++p) {
        // For "/a/b" this makes "/a" at position 2 and "/a/b" at position 4; starting at 1 skips
        // the root. Results are ignored because folders that exist already fail with EEXIST, so
        // the returned path is no promise that the folder could be made.
        if (p == folder.size() || folder[p] == '/') ::mkdir(folder.substr(0, p).c_str(), 0755);
    }
    return folder;
}

std::string PosixPlatform::CurrentFolder() const {
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size())) return ".";
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

Result<bool> PosixPlatform::IsFilePresent(const std::string& path) const {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        // These errors settle that no file can be reached under the name. Others, such as a folder
        // that may not be searched, leave the question open and are returned as a Failure rather
        // than as "absent".
        if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG || err == ELOOP) return false;
        return Errno("Cannot look up", path, err);
    }
    if (!S_ISREG(st.st_mode)) return false;
    std::string name = Basename(path);
    // A hidden file, whose name begins with a dot, counts as not present.
    return !(name.empty() || name[0] == '.');
}

bool PosixPlatform::IsFolderPresent(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixPlatform::SubFolders(const std::string& path) const {
    std::vector<std::string> out;
    ForEachEntry(path, [&](const std::string& name, const std::string& full) {
        // The check follows links, so a link to a folder is listed here as a folder.
        if (IsFolderPresent(full)) out.push_back(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> PosixPlatform::Drives() const {
    std::vector<std::string> out{"/"};
    // A home folder of "/" would otherwise be listed twice.
    if (const char* home = std::getenv("HOME"); home && *home && std::string(home) != "/") out.push_back(home);
    return out;
}

// Nanoseconds since the epoch, so that two changes within one second can be told apart: 5 s and 20
// ns give 5000000020.
std::optional<std::int64_t> PosixPlatform::ModificationTime(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
#ifdef __APPLE__
    return static_cast<std::int64_t>(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

// The rest of an open file, at most `limit` bytes and one more (so that a
// caller can tell a longer file); closes the file.
static Result<std::string> ReadOpenFile(int fd, const std::string& path, std::size_t limit) {
    std::string out;
    char buf[65536];
    while (out.size() <= limit) {
        // With a limit of 100 the first read asks for 101 bytes. If all of them come, the size
        // passes the limit, the loop ends and the caller sees that the file is longer; after 60
        // bytes the next read asks for 41.
        std::size_t want = std::min(sizeof buf, limit - out.size() + 1);
        ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Errno("Cannot read", path, err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

Result<std::string> PosixPlatform::ReadFile(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Errno("Cannot open", path, errno);
    // One below the largest value, because ReadOpenFile adds 1 to the limit. With the largest
    // value itself the sum would wrap to 0, the first read would ask for nothing, and each file
    // would look empty.
    return ReadOpenFile(fd, path, std::numeric_limits<std::size_t>::max() - 1);
}

Result<std::string> PosixPlatform::ReadFileUpTo(const std::string& path, std::size_t limit) const {
    // Not blocking on open: a pipe planted under the name would otherwise
    // wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Errno("Cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = errno;
        ::close(fd);
        // For a folder, pipe or device fstat succeeds and sets no errno, so EINVAL stands in.
        return Errno("Cannot read", path, S_ISREG(st.st_mode) ? err : EINVAL);
    }
    return ReadOpenFile(fd, path, limit);
}

std::vector<std::string> PosixPlatform::FileNames(const std::string& folder) const {
    std::vector<std::string> out;
    ForEachEntry(folder, [&](const std::string& name, const std::string& full) {
        struct stat st {};
        // Links are not followed here, so a link to a folder is listed among the files, and
        // SubFolders lists it too. An entry whose lstat fails is kept in the list.
        if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        out.push_back(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

Status PosixPlatform::WriteFile(const std::string& path, const std::string& bytes) {
    // The old content is gone as soon as the file is opened, so a failure later on leaves a
    // partial file. ReplaceFile keeps the old file until the new one is complete.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("Cannot create", path, errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return Errno("Cannot write", path, err);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0) return Errno("Cannot write", path, errno);
    return {};
}

Status PosixPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    // The new file is made in the same folder because rename works only within one file system.
    std::string pattern = Dirname(path) + "/.ombrix-new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return Errno("Cannot create", path, errno);
    // mkstemp gives access to the owner alone; the mode set next is the one WriteFile asks for,
    // without the umask.
    std::string tmp = name.data();
    ::fchmod(fd, 0644);
    // The bytes must be on the disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Errno("Cannot write", path, err);
    }
    ::close(fd);
    // The rename swaps the files in one step: whoever opens `path` finds the whole old content or
    // the whole new one. A link at `path` is itself replaced, not the file it points to.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return Errno("Cannot replace", path, err);
    }
    SyncFolder(path);
    return {};
}

Result<std::string> PosixPlatform::CreateNewFile(const std::string& folder, const std::string& stem,
                                                 const std::string& extension, const std::string& bytes) {
    // One generator serves all calls. The process number is mixed in so that two programs started
    // together differ even where random_device repeats itself.
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string unique;
        std::uint64_t bits = random();
        // Eight base-36 digits, the lowest first: a value of 37 gives "1", then "1", then six
        // zeros, "11000000".
        for (int i = 0; i < 8; ++i, bits /= 36) unique += kDigits[bits % 36];
        path = folder + "/" + stem + unique + extension;
        // Only a name that nothing has: no file, no link, no pipe.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; a missing folder or a refused access would fail
        // the same way with the next name.
        if (fd < 0 && errno != EEXIST) return Errno("Cannot create", path, errno);
    }
    if (fd < 0) return Errno("Cannot create", path, EEXIST);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Errno("Cannot write", path, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(path.c_str());
        return Errno("Cannot write", path, err);
    }
    return path;
}

// A plain rename would silently replace a file at `to`, while link fails with EEXIST. Both names
// stand for the same file until the old one is removed.
Status PosixPlatform::RenameNoReplace(const std::string& from, const std::string& to) {
    // A hard link is made only under a free name; then the old name goes.
    if (::link(from.c_str(), to.c_str()) != 0) return Errno("Cannot rename", from, errno);
    if (::unlink(from.c_str()) != 0) {
        // Taking back the new name leaves the file under its old name alone, as before the call.
        int err = errno;
        ::unlink(to.c_str());
        return Errno("Cannot rename", from, err);
    }
    SyncFolder(to);
    return {};
}

// True when this program holds the lock, false when another one does, and a Failure when that
// cannot be found out.
Result<bool> PosixPlatform::HoldLock(const std::string& path) {
    // A second open of the same file would have its own claim to the lock, and flock would refuse
    // it because of the first, so a lock held here would look like another program's.
    if (locks_.count(path) != 0) return true;
    // The program that holds the lock removes its file as it ends, while it
    // still holds it; a program that opened that file just before must not
    // count the lock of a removed file, so it tries again with the new one.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return Errno("Cannot open", path, errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Errno("Cannot lock", path, EINVAL);
        }
        // The lock belongs to the open descriptor and ends with it: when the
        // program ends, however it ends, the system lets go of it.
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) return false;
            return Errno("Cannot lock", path, err);
        }
        struct stat now {};
        // The name must still lead to the very file that was locked. If the holder removed it
        // between the open and the flock, the name is missing or has a new inode, and a lock on
        // the old file would keep nobody out.
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            locks_[path] = fd;
            return true;
        }
        ::close(fd);
    }
    return Errno("Cannot lock", path, EAGAIN);
}

std::uint64_t PosixPlatform::ProcessId() const { return static_cast<std::uint64_t>(::getpid()); }

bool PosixPlatform::IsProcessRunning(std::uint64_t id) const {
    // To kill, 0 means the caller's whole process group, and a number too large for pid_t could
    // turn negative and mean a group as well.
    if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    // A process that runs under another user cannot be signalled, but runs.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

Status PosixPlatform::RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Errno("Cannot delete", path, errno);
    SyncFolder(path);
    return {};
}

// An existing file at `to` is replaced, unlike in RenameNoReplace.
Status PosixPlatform::RenameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("Cannot rename", from, errno);
    SyncFolder(to);
    return {};
}

std::string PosixPlatform::ShortPathName(const std::string& path) const {
    return paths_.Exists(path) ? path : std::string();
}

Platform::ShortForm PosixPlatform::ShortPathForm(const std::string& path, std::string&) const {
    // No short names here: an existing path is its own.
    return paths_.Exists(path) ? ShortForm::Same : ShortForm::Missing;
}

std::vector<std::string> PosixPlatform::SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            inWord = true;
            // Nothing is special between single quotes. A quote that is not closed runs to the end
            // of the line.
            for (++i; i < line.size() && line[i] != '\''; ++i) word += line[i];
        } else if (c == '"') {
            inWord = true;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Only a quote, backslash, dollar or backtick loses the backslash before it; in
                // "a\nb" both the backslash and the n stay.
                if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1])) ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            // The next character is taken as it is, even a blank or a quote. A backslash that ends
            // the line has nothing to protect and is kept as an ordinary character below.
            inWord = true;
            word += line[++i];
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The window style matters only for scripts; another program is started from its words alone.
Status PosixPlatform::StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return Failure{"There is no program to start."};
    if (kind == StartKind::Script) {
        if (auto st = CanStartScripts(); !st) return st;
        return Spawn(ScriptArgv(words, style));
    }
    return Spawn(std::move(words));
}

// Returns once the program has been started or has failed to start, without waiting for it to end.
Status PosixPlatform::Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers lead into `args`, which must not change until the exec. The list is built
    // before the fork because a child of a program with several threads may not safely allocate
    // memory.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A pipe that closes on exec tells whether the program could be started.
    int pipefd[2];
    if (::pipe(pipefd) != 0) return Failure{std::string("Cannot start: ") + std::strerror(errno)};
    ::fcntl(pipefd[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(pipefd[1], F_SETFD, FD_CLOEXEC);
    pid_t child = ::fork();
    if (child < 0) {
        int err = errno;
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        return Failure{std::string("Cannot start: ") + std::strerror(err)};
    }
    if (child == 0) {
        // The child starts the program in a session of its own and leaves at
        // once, so that nothing waits for the program and no zombie stays.
        ::close(pipefd[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The program reads an empty input instead of taking keystrokes from this program's
            // terminal; its output and error streams stay as inherited.
            int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) {
                ::dup2(null, 0);
                // If descriptor 0 was closed before, open returns 0 itself, and closing it would
                // take the input away again.
                if (null != 0) ::close(null);
            }
            ::execvp(argv[0], argv.data());
            // execvp returns only when it failed, so the error number is sent through the pipe to
            // the waiting parent.
            int err = errno;
            ssize_t ignored = ::write(pipefd[1], &err, sizeof err);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipefd[1]);
    int status = 0;
    // This wait is short, as the child leaves right after its own fork, and it collects the child
    // so that no zombie stays.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    // The parent has closed its own writing end above, or this read would not end. A successful
    // exec closes the last copy and the read gives 0 bytes; a failed one delivers a whole error
    // number.
    while ((n = ::read(pipefd[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(pipefd[0]);
    if (n == static_cast<ssize_t>(sizeof err)) return Failure{"Cannot start " + args[0] + ": " + std::strerror(err)};
    // The child leaves with 1 when the second fork failed; then no error number came through the
    // pipe and the text can name no cause.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failure{"Cannot start " + args[0]};
    return {};
}

// There is no registry here, so whatever is asked for has no value.
std::optional<RegistryValue> PosixPlatform::ReadRegistryValue(std::uint32_t, const std::string&,
                                                               const std::string&) const {
    return std::nullopt;
}

}  // namespace ombrix
