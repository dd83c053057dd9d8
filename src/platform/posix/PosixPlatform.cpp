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

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace ombrix {
namespace {

// How often taking the lock starts again when its file was removed (by the
// program that held it, as it ended) between opening and locking it.
constexpr int kLockAttempts = 20;

Failure Errno(const std::string& what, const std::string& path, int err) {
    return Failure{what + " '" + path + "': " + std::strerror(err)};
}

std::string Dirname(const std::string& path) {
    auto p = path.rfind('/');
    if (p == std::string::npos) return ".";
    if (p == 0) return "/";
    return path.substr(0, p);
}

std::string Basename(const std::string& path) {
    auto p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Calls `each` with the name and the full path of every entry of `folder`
// but "." and "..".
template <class Each>
void ForEachEntry(const std::string& folder, Each each) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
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
    if (n <= 0) return {};
    buf.resize(static_cast<std::size_t>(n));
    return buf;
#endif
}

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

void SyncFolder(const std::string& path) {
    int fd = ::open(Dirname(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A program on the PATH: its full path, or empty.
std::string FindOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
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
      dialect_("open -t ")
#else
      dialect_("xdg-open ")
#endif
{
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

std::string PosixPlatform::DataFolder() const {
    if (::access(programFolder_.c_str(), W_OK) == 0) return programFolder_;
    std::string folder;
    if (options_.userFolder) {
        folder = *options_.userFolder;
    } else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        folder = std::string(config) + "/ombrix";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.config/ombrix";
    } else {
        return programFolder_;
    }
    // Create the folder and its parents as needed.
    for (std::size_t p = 1; p <= folder.size(); ++p) {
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
        if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG || err == ELOOP) return false;
        return Errno("Cannot look up", path, err);
    }
    if (!S_ISREG(st.st_mode)) return false;
    std::string name = Basename(path);
    return !(name.empty() || name[0] == '.');
}

bool PosixPlatform::IsFolderPresent(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixPlatform::SubFolders(const std::string& path) const {
    std::vector<std::string> out;
    ForEachEntry(path, [&](const std::string& name, const std::string& full) {
        if (IsFolderPresent(full)) out.push_back(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> PosixPlatform::Drives() const {
    std::vector<std::string> out{"/"};
    if (const char* home = std::getenv("HOME"); home && *home && std::string(home) != "/") out.push_back(home);
    return out;
}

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
        return Errno("Cannot read", path, S_ISREG(st.st_mode) ? err : EINVAL);
    }
    return ReadOpenFile(fd, path, limit);
}

std::vector<std::string> PosixPlatform::FileNames(const std::string& folder) const {
    std::vector<std::string> out;
    ForEachEntry(folder, [&](const std::string& name, const std::string& full) {
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        out.push_back(name);
    });
    std::sort(out.begin(), out.end());
    return out;
}

Status PosixPlatform::WriteFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("Cannot create", path, errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return Errno("Cannot write", path, err);
    }
    if (::close(fd) != 0) return Errno("Cannot write", path, errno);
    return {};
}

Status PosixPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string pattern = Dirname(path) + "/.ombrix-new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return Errno("Cannot create", path, errno);
    std::string tmp = name.data();
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Errno("Cannot write", path, err);
    }
    ::close(fd);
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
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string unique;
        std::uint64_t bits = random();
        for (int i = 0; i < 8; ++i, bits /= 36) unique += kDigits[bits % 36];
        path = folder + "/" + stem + unique + extension;
        // Only a name that nothing has: no file, no link, no pipe.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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

Status PosixPlatform::RenameNoReplace(const std::string& from, const std::string& to) {
    // A hard link is made only under a free name; then the old name goes.
    if (::link(from.c_str(), to.c_str()) != 0) return Errno("Cannot rename", from, errno);
    if (::unlink(from.c_str()) != 0) {
        int err = errno;
        ::unlink(to.c_str());
        return Errno("Cannot rename", from, err);
    }
    SyncFolder(to);
    return {};
}

Result<bool> PosixPlatform::HoldLock(const std::string& path) {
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
    if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    // A process that runs under another user cannot be signalled, but runs.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

Status PosixPlatform::RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Errno("Cannot delete", path, errno);
    SyncFolder(path);
    return {};
}

Status PosixPlatform::RenameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("Cannot rename", from, errno);
    SyncFolder(to);
    return {};
}

std::string PosixPlatform::ShortPathName(const std::string& path) const {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return path;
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
            for (++i; i < line.size() && line[i] != '\''; ++i) word += line[i];
        } else if (c == '"') {
            inWord = true;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1])) ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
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

namespace {


// Whether a D-Bus session bus can be reached (the terminals that are only a
// client of a terminal server need one).
bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        std::string bus = std::string(runtime) + "/bus";
        if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return true;
    }
    return false;
}

const char* const kNoTerminal =
    "No terminal program was found to run the script in. Please install one, for example xterm "
    "(sudo apt-get install xterm), or make x-terminal-emulator name the terminal you use.";

bool Among(const std::string& kind, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
        if (kind == k) return true;
    return false;
}

// Scripts of earlier runs whose shell never came to read them (a terminal
// that failed after it started) are removed after this long; a shell opens
// its script within moments of its start, and removes it then.
constexpr std::int64_t kStaleRunSeconds = 600;

}  // namespace

bool PosixPlatform::IsPlainPath(const std::string& path) {
    if (path.empty()) return false;
    for (char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

Result<PosixPlatform::Terminal> PosixPlatform::ChooseTerminal() const {
    if (options_.terminal == "none") return Terminal{"", "none"};
    std::string found;
    if (!options_.terminal.empty()) {
        found = FindOnPath(options_.terminal);
        if (found.empty()) return Failure{kNoTerminal};
    } else {
        found = FindOnPath("x-terminal-emulator");
        if (found.empty()) found = FindOnPath("xterm");
        if (found.empty()) return Failure{kNoTerminal};
    }
    // The alternative names the real terminal through links; Debian's
    // ".wrapper" scripts stand between it and its own options.
    Terminal terminal{found, Basename(found)};
    if (char* real = ::realpath(found.c_str(), nullptr)) {
        std::string path = real;
        std::free(real);
        terminal = {path, Basename(path)};
        const std::string suffix = ".wrapper";
        if (terminal.kind.size() > suffix.size() &&
            terminal.kind.compare(terminal.kind.size() - suffix.size(), suffix.size(), suffix) == 0) {
            std::string unwrapped = path.substr(0, path.size() - suffix.size());
            if (::access(unwrapped.c_str(), X_OK) == 0)
                terminal = {unwrapped, terminal.kind.substr(0, terminal.kind.size() - suffix.size())};
        }
    }
    // These are clients of a terminal server reached over the session bus:
    // without one they fail after they have started, and nothing shows.
    if (Among(terminal.kind, {"gnome-terminal", "mate-terminal"}) && !HasSessionBus()) {
        std::string xterm = FindOnPath("xterm");
        if (xterm.empty())
            return Failure{terminal.kind +
                           " cannot open a window without a D-Bus session bus. Please install xterm "
                           "(sudo apt-get install xterm), or start Ombrix in a desktop session."};
        terminal = {xterm, "xterm"};
    }
    return terminal;
}

std::vector<std::string> PosixPlatform::TerminalArgv(const Terminal& terminal, const std::string& scriptPath,
                                                     WindowStyle style, const std::string& title) {
    const std::string& kind = terminal.kind;
    const bool maximize = style == WindowStyle::MaximizedFocus;
    const std::vector<std::string> run{"sh", scriptPath};
    if (kind == "none") return run;
    std::vector<std::string> argv{terminal.program};
    auto add = [&argv](std::initializer_list<std::string> words) { argv.insert(argv.end(), words); };
    auto addRun = [&argv, &run] { argv.insert(argv.end(), run.begin(), run.end()); };
    if (Among(kind, {"xterm", "uxterm", "lxterm", "koi8rxterm"})) {
        if (!title.empty()) add({"-T", title});
        if (maximize) add({"-maximized"});
        add({"-e"});
        addRun();
    } else if (kind == "gnome-terminal") {
        if (!title.empty()) add({"--title=" + title});
        if (maximize) add({"--maximize"});
        add({"--wait", "--"});
        addRun();
    } else if (Among(kind, {"mate-terminal", "xfce4-terminal", "tilix"})) {
        if (!title.empty()) add({"--title=" + title});
        if (maximize) add({"--maximize"});
        add({"-x"});
        addRun();
    } else if (kind == "terminator") {
        if (!title.empty()) add({"--title=" + title});
        if (maximize) add({"-m"});
        add({"-x"});
        addRun();
    } else if (kind == "kitty") {
        if (!title.empty()) add({"--title=" + title});
        if (maximize) add({"--start-as=maximized"});
        addRun();
    } else if (kind == "alacritty") {
        if (!title.empty()) add({"--title", title});
        if (maximize) add({"-o", "window.startup_mode=Maximized"});
        add({"-e"});
        addRun();
    } else if (kind == "lxterminal") {
        if (!title.empty()) add({"--title=" + title});
        add({"-e"});
        addRun();
    } else if (Among(kind, {"urxvt", "rxvt-unicode", "urxvtc", "rxvt"})) {
        if (!title.empty()) add({"-title", title});
        add({"-e"});
        addRun();
    } else if (Among(kind, {"st", "stterm"})) {
        if (!title.empty()) add({"-t", title});
        add({"-e"});
        addRun();
    } else if (Among(kind, {"sakura", "terminology"})) {
        // These read their command as one text and split it themselves
        // (terminology through sh -c): only a plain path passes unchanged.
        if (!IsPlainPath(scriptPath)) return {};
        if (kind == "terminology" && !title.empty()) add({"--title=" + title});
        if (maximize) add({kind == "sakura" ? "--maximize" : "--maximized"});
        add({"-e", "sh " + scriptPath});
    } else {
        // konsole, qterminal and any other: the form every
        // x-terminal-emulator takes.
        add({"-e"});
        addRun();
    }
    return argv;
}

std::vector<std::string> PosixPlatform::ScriptArgv(const std::vector<std::string>& words, WindowStyle style,
                                                   const std::string& title) const {
    auto terminal = ChooseTerminal();
    if (!terminal || words.size() != 2 || words[0] != "sh") {
        if (!terminal || terminal.value().kind == "none") return words;
        std::vector<std::string> argv{terminal.value().program, "-e"};
        argv.insert(argv.end(), words.begin(), words.end());
        return argv;
    }
    return TerminalArgv(terminal.value(), words[1], style, title);
}

Status PosixPlatform::CanStartScripts() const { return ChooseTerminal().status(); }

Result<std::string> PosixPlatform::RunFolder() const {
    if (options_.runFolder) return *options_.runFolder;
    if (!runFolder_.empty()) return runFolder_;
    const std::string uid = std::to_string(::getuid());
    auto usable = [](const std::string& folder) {
        // Ours alone: a folder (not a link to one), owned by this user,
        // closed to everyone else.
        ::mkdir(folder.c_str(), 0700);
        struct stat st {};
        return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
               (st.st_mode & 077) == 0;
    };
    std::vector<std::string> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        candidates.push_back(std::string(runtime) + "/ombrix");
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') candidates.push_back(std::string(tmp) + "/ombrix-" + uid);
    candidates.push_back("/tmp/ombrix-" + uid);
    for (const auto& folder : candidates) {
        if (IsPlainPath(folder) && usable(folder)) {
            runFolder_ = folder;
            return runFolder_;
        }
    }
    // Someone else holds those names: a folder of this program's own.
    std::string pattern = "/tmp/ombrix-" + uid + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return Errno("Cannot create", pattern, errno);
    runFolder_ = name.data();
    return runFolder_;
}

Status PosixPlatform::StartScript(const std::string& bytes, WindowStyle style, const std::string& title) {
    auto terminal = ChooseTerminal();
    if (!terminal) return terminal.status();
    auto folder = RunFolder();
    if (!folder) return folder.status();

    // Earlier runs' scripts that no shell ever read.
    if (DIR* dir = ::opendir(folder.value().c_str())) {
        const auto now = static_cast<std::int64_t>(::time(nullptr));
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name.rfind("run-", 0) != 0 || name.size() < 3 || name.compare(name.size() - 3, 3, ".sh") != 0) continue;
            std::string path = folder.value() + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleRunSeconds)
                ::unlink(path.c_str());
        }
        ::closedir(dir);
    }

    // A new file of this run's own (created exclusively, never through
    // something planted under its name). Its first line removes it once the
    // shell has it open: the shell reads on from the file it holds.
    std::string pattern = folder.value() + "/run-XXXXXX.sh";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemps(name.data(), 3);
    if (fd < 0) return Errno("Cannot create", pattern, errno);
    const std::string path = name.data();
    const std::string text = "rm -f -- " + dialect_.QuotePath(path) + "\n" + bytes;
    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Errno("Cannot write", path, err);
    }
    ::close(fd);

    std::vector<std::string> argv = TerminalArgv(terminal.value(), path, style, title);
    if (argv.empty()) {
        ::unlink(path.c_str());
        return Failure{"The terminal " + terminal.value().kind + " cannot be given the script's folder " +
                       folder.value() + " (it splits its command at blanks and special characters)."};
    }
    Status started = Spawn(std::move(argv));
    if (!started) ::unlink(path.c_str());
    return started;
}

Status PosixPlatform::StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return Failure{"There is no program to start."};
    if (kind == StartKind::Script) {
        if (auto st = CanStartScripts(); !st) return st;
        return Spawn(ScriptArgv(words, style));
    }
    return Spawn(std::move(words));
}

Status PosixPlatform::Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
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
            int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) {
                ::dup2(null, 0);
                if (null != 0) ::close(null);
            }
            ::execvp(argv[0], argv.data());
            int err = errno;
            ssize_t ignored = ::write(pipefd[1], &err, sizeof err);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipefd[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = ::read(pipefd[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(pipefd[0]);
    if (n == static_cast<ssize_t>(sizeof err)) return Failure{"Cannot start " + args[0] + ": " + std::strerror(err)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failure{"Cannot start " + args[0]};
    return {};
}

std::optional<RegistryValue> PosixPlatform::ReadRegistryValue(std::uint32_t, const std::string&,
                                                               const std::string&) const {
    return std::nullopt;
}

}  // namespace ombrix
