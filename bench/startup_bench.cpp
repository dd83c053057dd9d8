// Start-up of the program against a minimal Qt Widgets program with the same
// two windows, in two phases: (a) from exec until the splash's first frame is
// painted, and (b) from the key that dismisses the splash until the main
// window's first frame is painted; and the peak memory of the process. Over
// many interleaved runs, offscreen and (given a display with a window
// manager) on a real X server.
//
//   ombrix_startup_bench PROGRAM MINIMAL [RUNS [DISPLAY]]
//
// PROGRAM is copied into a temporary program folder with a valid settings
// file, so that nothing stops it on the way. Both programs write the moments
// of the three events on the steady clock to their standard output
// (OMBRIX_BENCH_STARTUP, gui/FirstPaint.h). On the display the harness types
// the key itself, with xdotool, once the splash has painted, as a user
// would; offscreen, where nothing can type, the program posts it to its own
// window. The moments are taken in the program, not when this harness reads
// a line: the kernel wakes a reader of a pipe on the writer's processor, so
// that the harness would see a line late.
//
// Each round runs both programs on each window system, one right after the
// other (the order turning from round to round), so that a busy moment of
// the machine falls on both; the ratio of each such pair is kept, and their
// least, median and largest are reported besides the ratio of the medians.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Settings.h"

extern char** environ;

namespace {

struct Run {
    double splashMs = 0;   // exec to the splash's first frame
    double consoleMs = 0;  // the key to the main window's first frame
    long maxRssKiB = 0;
};

struct Failure {
    std::string what;
};

// Runs `argv` with `env` and waits for it; true when it ended with status 0.
bool RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The moment on the line "WHAT NANOSECONDS" of the program's output, on the
// steady clock (which every process of the machine shares).
std::chrono::steady_clock::time_point Moment(const std::string& out, const std::string& what,
                                             const std::string& program) {
    std::istringstream lines(out);
    std::string name;
    long long ns = 0;
    while (lines >> name >> ns)
        if (name == what) return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
    throw Failure{program + " did not report \"" + what + "\" (output \"" + out + "\")"};
}

// Starts `program` with `env`; once it reports the splash painted, types the
// key with `key` (unless it is empty), then waits for its end.
Run RunOnce(const std::string& program, const std::vector<std::string>& env, const std::vector<std::string>& key) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure{"pipe failed"};
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw Failure{"fork failed"};
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    // The key is typed once the splash has painted, and again each second
    // until the program has it: the window manager may give the new window
    // the focus only after its first paint, and a key typed before goes to
    // no window. The phase is timed from the key that reaches the program.
    bool splashed = false;
    int typed = 0;
    bool timedOut = false;
    auto lastOutput = std::chrono::steady_clock::now();
    char buf[256];
    for (;;) {
        const bool waitingForKey = !key.empty() && splashed && out.find("dismiss ") == std::string::npos;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, waitingForKey ? 1000 : 30000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && waitingForKey && typed < 30) {
            if (!RunCommand(key, env)) break;
            ++typed;
            continue;
        }
        if (ready == 0 || std::chrono::steady_clock::now() - lastOutput > std::chrono::seconds(30)) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lastOutput = std::chrono::steady_clock::now();
        out.append(buf, static_cast<std::size_t>(n));
        if (!splashed && out.find("splash ") != std::string::npos && out.find('\n') != std::string::npos) {
            splashed = true;
            if (!key.empty()) {
                if (!RunCommand(key, env)) break;
                ++typed;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (timedOut) throw Failure{program + " did not end within 30 s of its last output (\"" + out + "\")"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Failure{program + " ended with status " + std::to_string(status) + " (output \"" + out + "\")"};
    const auto splash = Moment(out, "splash", program);
    const auto dismiss = Moment(out, "dismiss", program);
    const auto console = Moment(out, "console", program);
    if (splash < start || dismiss < splash || console < dismiss)
        throw Failure{program + " reported its moments out of order (output \"" + out + "\")"};
    using Ms = std::chrono::duration<double, std::milli>;
    return {Ms(splash - start).count(), Ms(console - dismiss).count(), usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one phase on one window system.
struct Phase {
    std::vector<double> tProgram, tMinimal, ratio;
    void Add(double program, double minimal) {
        tProgram.push_back(program);
        tMinimal.push_back(minimal);
        ratio.push_back(program / minimal);
    }
    void Print(const std::string& k) const {
        const auto [rmin, rmax] = std::minmax_element(ratio.begin(), ratio.end());
        std::printf("%s.ombrix.median_ms %.2f\n", k.c_str(), Median(tProgram));
        std::printf("%s.minimal.median_ms %.2f\n", k.c_str(), Median(tMinimal));
        std::printf("%s.ratio.min %.3f\n", k.c_str(), *rmin);
        std::printf("%s.ratio.median %.3f\n", k.c_str(), Median(ratio));
        std::printf("%s.ratio.max %.3f\n", k.c_str(), *rmax);
        std::printf("%s.ratio_of_medians %.3f\n", k.c_str(), Median(tProgram) / Median(tMinimal));
    }
};

// The figures of one window system.
struct Series {
    std::string name;  // "offscreen" or "openbox"
    std::vector<std::string> env;
    std::vector<std::string> key;  // the command that types the key, or none
    Phase splash, console;
    std::vector<long> mProgram, mMinimal;
};

void Print(const Series& s) {
    s.splash.Print("startup." + s.name + ".splash");
    s.console.Print("startup." + s.name + ".console");
    const std::string m = "memory." + s.name;
    std::printf("%s.ombrix.median_kib %ld\n", m.c_str(), Median(s.mProgram));
    std::printf("%s.minimal.median_kib %ld\n", m.c_str(), Median(s.mMinimal));
    std::printf("%s.ratio %.3f\n", m.c_str(),
                static_cast<double>(Median(s.mProgram)) / static_cast<double>(Median(s.mMinimal)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM MINIMAL [RUNS [DISPLAY]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 60;
    const std::string display = argc > 4 ? argv[4] : "";
    namespace fs = std::filesystem;

    char pattern[] = "/tmp/ombrix-startup-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path root = pattern;
    int rc = 0;
    try {
        // The program folder: the program and its settings file.
        const fs::path folder = root / "program";
        fs::create_directories(folder);
        const fs::path program = folder / fs::path(argv[1]).filename();
        fs::copy_file(argv[1], program);
        ombrix::Settings settings;
        ombrix::ApplyDefaultSettings(settings, false);
        settings.CompileFile = "/home/author/games/mygame.omb";
        settings.PlayFile = "/home/author/games/mygame.ocd";
        settings.ExtractFile = "/home/author/games/mygame.omb";
        settings.SelectedTab = "2";
        std::ofstream(folder / "ombrix.ini", std::ios::binary) << ombrix::SettingsFileText(settings);
        // The user's own folders, so that nothing of the real user's is read or written.
        fs::create_directories(root / "config");
        fs::create_directories(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);

        // The environment without what would change where or how the programs run.
        auto replaced = [](const std::string& v) {
            for (const char* name : {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "OMBRIX_BENCH_STARTUP=",
                                     "DISPLAY=", "WAYLAND_DISPLAY=", "XAUTHORITY="})
                if (v.rfind(name, 0) == 0) return true;
            return false;
        };
        std::vector<std::string> base;
        for (char** e = environ; *e; ++e)
            if (!replaced(*e)) base.emplace_back(*e);
        base.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
        base.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());

        std::vector<Series> series;
        series.push_back({"offscreen", base, {}, {}, {}, {}, {}});
        series.back().env.push_back("QT_QPA_PLATFORM=offscreen");
        series.back().env.push_back("OMBRIX_BENCH_STARTUP=post");
        if (!display.empty()) {
            // The display has a window manager, which gives the new splash
            // the focus, so that the key reaches it.
            series.push_back({"openbox", base, {"xdotool", "key", "x"}, {}, {}, {}, {}});
            series.back().env.push_back("QT_QPA_PLATFORM=xcb");
            series.back().env.push_back("DISPLAY=" + display);
            series.back().env.push_back("OMBRIX_BENCH_STARTUP=1");
        }

        const std::string minimal = fs::absolute(argv[2]).string();
        // One run of each first, untimed: shared libraries and fonts into the page cache.
        for (const Series& s : series) {
            RunOnce(program.string(), s.env, s.key);
            RunOnce(minimal, s.env, s.key);
        }

        for (int i = 0; i < runs; ++i) {
            for (std::size_t j = 0; j < series.size(); ++j) {
                Series& s = series[(j + static_cast<std::size_t>(i)) % series.size()];
                const bool programFirst = i % 2 == 0;
                Run r[2];
                for (int k = 0; k < 2; ++k)
                    r[k] = RunOnce((k == 0) == programFirst ? program.string() : minimal, s.env, s.key);
                const Run& p = programFirst ? r[0] : r[1];
                const Run& m = programFirst ? r[1] : r[0];
                s.splash.Add(p.splashMs, m.splashMs);
                s.console.Add(p.consoleMs, m.consoleMs);
                s.mProgram.push_back(p.maxRssKiB);
                s.mMinimal.push_back(m.maxRssKiB);
            }
        }
        std::printf("runs %d of each program on each window system, interleaved\n", runs);
        for (const Series& s : series) Print(s);
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", f.what.c_str());
        rc = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return rc;
}
