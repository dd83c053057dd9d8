#include "platform/posix/PosixPlatform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "platform/posix/PosixSupport.h"

// The terminal that runs a script, how each kind of terminal is told to run
// it, and the start of a script from a file of its run's own.
namespace ombrix {

using posix::Basename;
using posix::Errno;
using posix::FindOnPath;
using posix::WriteAll;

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

std::string Dirname(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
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
    if (runFolder_.empty()) {
        auto folder = UserRunFolder();
        if (!folder) return folder;
        runFolder_ = folder.value();
    }
    return runFolder_;
}

Result<std::string> PosixPlatform::UserRunFolder() {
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
    for (const auto& folder : candidates)
        if (IsPlainPath(folder) && usable(folder)) return folder;
    // Someone else holds those names: a folder of this program's own.
    std::string pattern = "/tmp/ombrix-" + uid + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return Errno("Cannot create", pattern, errno);
    return std::string(name.data());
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
    // shell has it open (the shell reads on from the file it holds) and
    // leaves the mark that tells this program that the terminal ran it.
    std::string pattern = folder.value() + "/run-XXXXXX.sh";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemps(name.data(), 3);
    if (fd < 0) return Errno("Cannot create", pattern, errno);
    const std::string path = name.data();
    const std::string stem = path.substr(0, path.size() - 3);
    const std::string text =
        "rm -f -- " + dialect_.QuotePath(path) + "; : >" + dialect_.QuotePath(stem + ".ran") + "\n" + bytes;
    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Errno("Cannot write", path, err);
    }
    ::close(fd);

    // The chosen terminal, and xterm when that one fails before it runs the
    // script (a terminal that cannot start on this machine).
    std::vector<Terminal> terminals{terminal.value()};
    if (terminal.value().kind != "none" && terminal.value().kind != "xterm") {
        const std::string xterm = FindOnPath("xterm");
        if (!xterm.empty()) terminals.push_back({xterm, "xterm"});
    }
    std::string failures;  // what went wrong with each terminal tried, in words
    for (std::size_t i = 0; i < terminals.size(); ++i) {
        if (i > 0) {
            // The script again, for the next terminal, under the same new
            // name: the one that failed may still be there, and must not run
            // it later (it was removed).
            int again = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (again < 0) break;
            const bool written = WriteAll(again, text);
            ::close(again);
            if (!written) break;
        }
        const std::string failed = RunInTerminal(terminals[i], path, style, title);
        if (failed.empty()) {
            if (!failures.empty()) startNotice_ = failures + " The script runs in " + terminals[i].kind + " instead.";
            return {};
        }
        ::unlink(path.c_str());
        failures += (failures.empty() ? "" : " ") + failed;
    }
    ::unlink(path.c_str());
    if (terminals.size() == 1 && terminals[0].kind != "xterm" && terminals[0].kind != "none")
        failures += " No other terminal is there to run it: please install xterm (sudo apt-get install xterm).";
    return Failure{failures};
}

std::string PosixPlatform::TakeStartNotice() { return std::exchange(startNotice_, {}); }

std::string PosixPlatform::RunInTerminal(const Terminal& terminal, const std::string& path, WindowStyle style,
                                         const std::string& title) {
    std::vector<std::string> argv = TerminalArgv(terminal, path, style, title);
    const std::string stem = path.substr(0, path.size() - 3);
    if (argv.empty())
        return "The terminal " + terminal.kind + " cannot be given the script's folder " + Dirname(path) +
               " (it splits its command at blanks and special characters).";
    const std::string marker = stem + ".ran";
    const std::string errors = stem + ".err";
    const TerminalStart start = StartWatched(argv, marker, errors, kTerminalSeconds);
    // The last line of what the terminal said on its error output.
    std::string lastLine;
    {
        std::ifstream in(errors, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (const auto text = line.find_first_not_of(" \t\r"); text != std::string::npos) {
                lastLine = line.substr(text);
                lastLine.erase(lastLine.find_last_not_of(" \t\r") + 1);
            }
    }
    ::unlink(errors.c_str());
    ::unlink(marker.c_str());
    const std::string who = "The terminal " + terminal.kind;
    std::string what;
    switch (start.kind) {
    case TerminalStart::Ran: return {};
    case TerminalStart::NotStarted: return "Cannot start " + terminal.program + ": " + std::strerror(start.code) + ".";
    case TerminalStart::Exited:
        what = start.code == 0 ? who + " ended without running the script"
                               : who + " ended with exit status " + std::to_string(start.code) +
                                     " before it ran the script";
        break;
    case TerminalStart::Signalled:
        what = who + " was ended by signal " + std::to_string(start.code) + " (" + ::strsignal(start.code) +
               ") before it ran the script";
        break;
    case TerminalStart::Silent:
        what = who + " did not run the script within " + std::to_string(kTerminalSeconds) + " seconds";
        break;
    }
    if (lastLine.empty()) return what + ".";
    const bool ends = std::strchr(".!?", lastLine.back()) != nullptr;
    return what + ": " + lastLine + (ends ? "" : ".");
}

PosixPlatform::TerminalStart PosixPlatform::StartWatched(const std::vector<std::string>& args, const std::string& marker,
                                                         const std::string& errorFile, int seconds) {
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);
    const char* markerPath = marker.c_str();
    const char* errorPath = errorFile.c_str();

    // The watcher (a child that starts the terminal as its own child and
    // then leaves it) sends one report down this pipe; only calls that are
    // safe after a fork are made there.
    int pipefd[2];
    if (::pipe(pipefd) != 0) return {TerminalStart::NotStarted, errno};
    ::fcntl(pipefd[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(pipefd[1], F_SETFD, FD_CLOEXEC);
    const pid_t watcher = ::fork();
    if (watcher < 0) {
        const int err = errno;
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        return {TerminalStart::NotStarted, err};
    }
    if (watcher == 0) {
        ::close(pipefd[0]);
        ::setsid();
        auto report = [&](TerminalStart::Kind kind, int code) {
            const int record[2] = {static_cast<int>(kind), code};
            ssize_t ignored = ::write(pipefd[1], record, sizeof record);
            (void)ignored;
        };
        const pid_t terminal = ::fork();
        if (terminal == 0) {
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0 && null != 0) {
                ::dup2(null, 0);
                ::close(null);
            }
            const int err = ::open(errorPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (err >= 0) ::dup2(err, 2);
            ::execvp(argv[0], argv.data());
            report(TerminalStart::NotStarted, errno);
            ::_exit(127);
        }
        if (terminal < 0) {
            report(TerminalStart::NotStarted, errno);
            ::_exit(1);
        }
        timespec start{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        bool ended = false;
        int status = 0;
        for (;;) {
            if (::access(markerPath, F_OK) == 0) {
                report(TerminalStart::Ran, 0);
                break;
            }
            if (!ended && ::waitpid(terminal, &status, WNOHANG) == terminal) {
                ended = true;
                // A short script can run to its end between the look for
                // the mark and this one: it ran, whatever its status.
                if (::access(markerPath, F_OK) == 0) {
                    report(TerminalStart::Ran, 0);
                    break;
                }
                if (WIFSIGNALED(status)) {
                    report(TerminalStart::Signalled, WTERMSIG(status));
                    break;
                }
                if (WEXITSTATUS(status) != 0) {
                    report(TerminalStart::Exited, WEXITSTATUS(status));
                    break;
                }
            }
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec - start.tv_sec >= seconds) {
                report(ended ? TerminalStart::Exited : TerminalStart::Silent, 0);
                break;
            }
            const timespec pause{0, 20 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        ::_exit(0);
    }
    ::close(pipefd[1]);
    int record[2] = {static_cast<int>(TerminalStart::NotStarted), ECHILD};
    ssize_t n;
    while ((n = ::read(pipefd[0], record, sizeof record)) < 0 && errno == EINTR) {
    }
    ::close(pipefd[0]);
    while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof record)) return {TerminalStart::NotStarted, ECHILD};
    return {static_cast<TerminalStart::Kind>(record[0]), record[1]};
}

}  // namespace ombrix
