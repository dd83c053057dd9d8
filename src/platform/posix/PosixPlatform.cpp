#include "platform/posix/PosixPlatform.h"

#include <fcntl.h>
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

#include "platform/Native.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace ombrix {
namespace {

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

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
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
    if (viewer.empty() || OnPath(viewer)) return {};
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
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string full = path;
        if (full.empty() || full.back() != '/') full += '/';
        full += name;
        if (IsFolderPresent(full)) out.push_back(name);
    }
    ::closedir(dir);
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

Result<std::string> PosixPlatform::ReadFile(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Errno("Cannot open", path, errno);
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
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

std::vector<std::string> PosixPlatform::ScriptArgv(const std::vector<std::string>& words, WindowStyle style) const {
    std::string terminal = options_.terminal;
    if (terminal.empty()) {
        if (OnPath("x-terminal-emulator"))
            terminal = "x-terminal-emulator";
        else if (OnPath("xterm"))
            terminal = "xterm";
        else
            terminal = "none";
    }
    if (terminal == "none") return words;
    std::vector<std::string> argv{terminal};
    if (terminal == "xterm" && style == WindowStyle::MaximizedFocus) argv.push_back("-maximized");
    argv.push_back("-e");
    argv.insert(argv.end(), words.begin(), words.end());
    return argv;
}

Status PosixPlatform::StartProcess(const std::string& commandLine, WindowStyle style, StartKind kind) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return Failure{"There is no program to start."};
    std::vector<std::string> args = kind == StartKind::Script ? ScriptArgv(words, style) : words;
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
