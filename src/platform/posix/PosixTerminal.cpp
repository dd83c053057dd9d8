#include "platform/posix/PosixPlatform.h"

#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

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

}  // namespace ombrix
