// The settings survive the program being killed at any instant of a save:
// after every kill the next start finds a complete file holding the last
// saved generation or the one being saved, never a torn or missing one.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;
using Clock = std::chrono::steady_clock;

namespace {

// The generation that every field of the record holds, or -1 when the
// fields disagree (a torn file).
long Generation(const Settings& s) {
    const std::string& g = s.CompilerPath;
    if (g.rfind("gen-", 0) != 0) return -1;
    long n = std::stol(g.substr(4));
    for (const std::string* f : {&s.AcrobatPath, &s.ExtractFile, &s.BrowserPath})
        if (*f != g) return -1;
    if (s.SelectedTab != std::to_string(n % 4 + 1)) return -1;
    for (int i = 0; i < kIncludeSlots; ++i)
        if (s.IncludeFolders[i] != g + "-" + std::to_string(i)) return -1;
    return n;
}

// The next signal the saver gives on `fd` ('b' a save begins, 'e' it has
// ended); 0 when it ended or gave none within the time.
char NextSignal(int fd, std::chrono::seconds limit = std::chrono::seconds(60)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) <= 0) return 0;
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

}  // namespace

// Each kill is placed by the saver's own progress, not by the clock: after
// a save has begun, at a random moment within the time that a whole save
// took it just before. So every kill lands inside a save, however slow the
// machine (a sanitizer build, all processors busy).
TEST(SettingsCrash, KilledAtRandomMomentsTheNextStartLoadsACompleteFile) {
    TempFolder folder{"ombrix-crash"};
    const std::string saver = std::string(OMBRIX_TOOLS_DIR) + "/settings-saver";
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::uniform_int_distribution<int> savesBefore(1, 3);
    PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};

    long last = -1;
    int kills = 0, inside = 0;
    const int rounds = 150;
    for (int round = 0; round < rounds; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const long start = last + 1;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(pipefd[1], 1);
            ::close(pipefd[0]);
            ::close(pipefd[1]);
            std::string first = std::to_string(start);
            ::execl(saver.c_str(), saver.c_str(), "loop", folder.str().c_str(), first.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipefd[1]);
        // Whole saves first, the last of them timed; then the kill inside the next.
        const int whole = savesBefore(random);
        Clock::duration took{};
        bool running = true;
        for (int n = 0; n < whole && running; ++n) {
            running = NextSignal(pipefd[0]) == 'b';
            auto began = Clock::now();
            running = running && NextSignal(pipefd[0]) == 'e';
            took = Clock::now() - began;
        }
        running = running && NextSignal(pipefd[0]) == 'b';
        if (running) std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(took * within(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        char lastSignal = 0;
        for (char c; (c = NextSignal(pipefd[0], std::chrono::seconds(5))) != 0;) lastSignal = c;
        ::close(pipefd[0]);
        ASSERT_TRUE(running) << "the saver stopped giving signals in round " << round;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in round " << round;
        ++kills;
        // After its last "begins", no "ended": the kill came inside that save.
        if (lastSignal != 'e') ++inside;

        RecordingUi ui;
        App app{platform, ui};
        app.Load();
        // The only message a start may show: that a missing ombrix.ini was
        // restored from the newest complete copy.
        for (const auto& m : ui.texts())
            ASSERT_NE(m.find("was missing, so the settings were restored"), std::string::npos)
                << "round " << round << ": " << m;
        long now = Generation(app.settings);
        ASSERT_GE(now, 0) << "round " << round << ": a torn settings file";
        ASSERT_GE(now, start) << "round " << round << ": older settings came back";
        last = now;
    }
    EXPECT_EQ(kills, rounds);
    EXPECT_GE(inside * 10, kills * 9) << inside << " of " << kills << " kills came inside a save";
    std::cout << "settings crash test: " << kills << " kills survived (" << inside << " inside a save), " << last
              << " generations saved\n";
    RecordProperty("kills", kills);
    RecordProperty("inside", inside);
    RecordProperty("generations", static_cast<int>(last));
}
