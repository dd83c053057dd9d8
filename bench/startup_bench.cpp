// Start-up of the program against a minimal Qt Widgets program: the time from
// exec until the first frame of the main window is painted, and the peak
// memory of the process, over many interleaved runs, offscreen and (given a
// display) on a real X server.
//
//   ombrix_startup_bench PROGRAM MINIMAL [RUNS [DISPLAY]]
//
// PROGRAM is copied into a temporary program folder with a valid settings
// file, so that nothing stops it on the way; both programs write "painted"
// and the moment of their window's first paint on the steady clock to their
// standard output (PROGRAM through OMBRIX_BENCH_STARTUP=1, which also
// dismisses its splash at once). The moment is taken from the program, not
// from when this harness reads the line: the kernel wakes a reader of a pipe
// on the writer's processor, so that the harness would only see the line
// after the program's own shutdown had run for a while.
//
// Each round runs both programs on each window system, one right after the
// other (the order turning from round to round), so that a busy moment of
// the machine falls on both; the ratio of each such pair is kept, and their
// least, median and largest are reported besides the ratio of the medians.
#include <fcntl.h>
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
#include <string>
#include <vector>

#include "app/Settings.h"

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long maxRssKiB = 0;
};

struct Failure {
    std::string what;
};

// Starts `program` with `env`, waits for its "painted" line and for its end.
Run RunOnce(const std::string& program, const std::vector<std::string>& env) {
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
    char buf[64];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // "painted NANOSECONDS": the moment of the first paint on the steady
    // clock, which every process of the machine shares.
    long long paintedAt = 0;
    char end = 0;
    if (std::sscanf(out.c_str(), "painted %lld%c", &paintedAt, &end) != 2 || end != '\n' ||
        out.find('\n') + 1 != out.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Failure{program + " did not report its first paint (output \"" + out + "\", status " +
                      std::to_string(status) + ")"};
    const auto painted = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(paintedAt));
    if (painted < start) throw Failure{program + " reported a first paint before it was started"};
    return {std::chrono::duration<double, std::milli>(painted - start).count(), usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one window system.
struct Series {
    std::string name;         // "offscreen" or "xvfb"
    std::vector<std::string> env;
    std::vector<double> tProgram, tMinimal, ratio;
    std::vector<long> mProgram, mMinimal;
};

void Print(const Series& s) {
    const auto [rmin, rmax] = std::minmax_element(s.ratio.begin(), s.ratio.end());
    const std::string k = "startup." + s.name;
    std::printf("%s.ombrix.median_ms %.2f\n", k.c_str(), Median(s.tProgram));
    std::printf("%s.minimal.median_ms %.2f\n", k.c_str(), Median(s.tMinimal));
    std::printf("%s.ombrix.min_ms %.2f\n", k.c_str(), *std::min_element(s.tProgram.begin(), s.tProgram.end()));
    std::printf("%s.minimal.min_ms %.2f\n", k.c_str(), *std::min_element(s.tMinimal.begin(), s.tMinimal.end()));
    std::printf("%s.ratio.min %.3f\n", k.c_str(), *rmin);
    std::printf("%s.ratio.median %.3f\n", k.c_str(), Median(s.ratio));
    std::printf("%s.ratio.max %.3f\n", k.c_str(), *rmax);
    std::printf("%s.ratio_of_medians %.3f\n", k.c_str(), Median(s.tProgram) / Median(s.tMinimal));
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
        base.push_back("OMBRIX_BENCH_STARTUP=1");

        std::vector<Series> series;
        series.push_back({"offscreen", base, {}, {}, {}, {}, {}});
        series.back().env.push_back("QT_QPA_PLATFORM=offscreen");
        if (!display.empty()) {
            series.push_back({"xvfb", base, {}, {}, {}, {}, {}});
            series.back().env.push_back("QT_QPA_PLATFORM=xcb");
            series.back().env.push_back("DISPLAY=" + display);
        }

        const std::string minimal = fs::absolute(argv[2]).string();
        // One run of each first, untimed: shared libraries and fonts into the page cache.
        for (const Series& s : series) {
            RunOnce(program.string(), s.env);
            RunOnce(minimal, s.env);
        }

        for (int i = 0; i < runs; ++i) {
            for (std::size_t j = 0; j < series.size(); ++j) {
                Series& s = series[(j + static_cast<std::size_t>(i)) % series.size()];
                const bool programFirst = i % 2 == 0;
                Run r[2];
                for (int k = 0; k < 2; ++k) r[k] = RunOnce((k == 0) == programFirst ? program.string() : minimal, s.env);
                const Run& p = programFirst ? r[0] : r[1];
                const Run& m = programFirst ? r[1] : r[0];
                s.tProgram.push_back(p.ms);
                s.tMinimal.push_back(m.ms);
                s.ratio.push_back(p.ms / m.ms);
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
