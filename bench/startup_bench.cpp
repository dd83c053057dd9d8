// Start-up of the program against a minimal Qt Widgets program: the time from
// exec until the first frame of the main window is painted, and the peak
// memory of the process, both offscreen, over many interleaved runs.
//
//   ombrix_startup_bench PROGRAM MINIMAL [RUNS]
//
// PROGRAM is copied into a temporary program folder with a valid settings
// file, so that nothing stops it on the way; both programs write "painted"
// and the moment of their window's first paint on the steady clock to their
// standard output (PROGRAM through OMBRIX_BENCH_STARTUP=1, which also
// dismisses its splash at once). The moment is taken from the program, not
// from when this harness reads the line: the kernel wakes a reader of a pipe
// on the writer's processor, so that the harness would only see the line
// after the program's own shutdown had run for a while.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM MINIMAL [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 60;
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
                                     "DISPLAY=", "WAYLAND_DISPLAY="})
                if (v.rfind(name, 0) == 0) return true;
            return false;
        };
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!replaced(*e)) env.emplace_back(*e);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
        env.push_back("OMBRIX_BENCH_STARTUP=1");

        const std::string minimal = fs::absolute(argv[2]).string();
        // One run of each first, untimed: shared libraries and fonts into the page cache.
        RunOnce(program.string(), env);
        RunOnce(minimal, env);

        std::vector<double> tProgram, tMinimal;
        std::vector<long> mProgram, mMinimal;
        for (int i = 0; i < runs; ++i) {
            // Interleaved, the order alternating, so that a busy moment of
            // the machine falls on both.
            for (int k = 0; k < 2; ++k) {
                const bool first = (k == 0) == (i % 2 == 0);
                Run r = RunOnce(first ? program.string() : minimal, env);
                (first ? tProgram : tMinimal).push_back(r.ms);
                (first ? mProgram : mMinimal).push_back(r.maxRssKiB);
            }
        }
        const double tp = Median(tProgram), tm = Median(tMinimal);
        const long mp = Median(mProgram), mm = Median(mMinimal);
        std::printf("runs %d each, interleaved, offscreen\n", runs);
        std::printf("startup.ombrix.median_ms %.2f\n", tp);
        std::printf("startup.minimal.median_ms %.2f\n", tm);
        std::printf("startup.ombrix.min_ms %.2f\n", *std::min_element(tProgram.begin(), tProgram.end()));
        std::printf("startup.minimal.min_ms %.2f\n", *std::min_element(tMinimal.begin(), tMinimal.end()));
        std::printf("startup.ratio %.3f\n", tp / tm);
        std::printf("memory.ombrix.median_kib %ld\n", mp);
        std::printf("memory.minimal.median_kib %ld\n", mm);
        std::printf("memory.ratio %.3f\n", static_cast<double>(mp) / static_cast<double>(mm));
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
