// The settings survive the program being killed at any instant of a save:
// after every kill the next start finds a complete file holding the last
// saved generation or the one being saved, never a torn or missing one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;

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

}  // namespace

TEST(SettingsCrash, KilledAtRandomMomentsTheNextStartLoadsACompleteFile) {
    TempFolder folder{"ombrix-crash"};
    const std::string saver = std::string(OMBRIX_TOOLS_DIR) + "/settings-saver";
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};

    long last = -1;
    int kills = 0;
    const int rounds = 150;
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string start = std::to_string(last + 1);
            ::execl(saver.c_str(), saver.c_str(), folder.str().c_str(), start.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The first round waits for the first save and times it: the kills
        // then fall anywhere in up to twice that time, so that saves complete
        // between kills however slow the start is (as under a sanitizer on a
        // busy machine).
        if (round == 0) {
            const auto started = std::chrono::steady_clock::now();
            for (int i = 0; i < 1000 && !std::filesystem::exists(folder / "ombrix.ini"); ++i) ::usleep(1000);
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
            delayMicros = std::uniform_int_distribution<int>(0, std::max(8000, 2 * static_cast<int>(took.count())));
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in round " << round;
        ++kills;

        RecordingUi ui;
        App app{platform, ui};
        app.Load();
        if (last < 0 && !ui.messages.empty()) continue;  // killed before its first save
        ASSERT_TRUE(ui.messages.empty()) << "round " << round << ": " << ui.messages[0].text;
        long now = Generation(app.settings);
        ASSERT_GE(now, 0) << "round " << round << ": a torn settings file";
        ASSERT_GE(now, last) << "round " << round << ": older settings came back";
        last = now;
    }
    EXPECT_EQ(kills, rounds);
    EXPECT_GT(last, 0);
    std::cout << "settings crash test: " << kills << " kills survived, " << last << " generations saved\n";
    RecordProperty("kills", kills);
    RecordProperty("generations", static_cast<int>(last));
}
