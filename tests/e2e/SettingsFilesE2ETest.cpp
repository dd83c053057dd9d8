// The settings files on the real file system: names planted in the settings
// folder, two programs on the same settings, and the lock that keeps them
// apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process; false when it failed or had not ended
// within `limit` (it is then killed).
bool RunsToTheEnd(const std::function<int()>& body, std::chrono::seconds limit = std::chrono::seconds(30)) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Temps(const TempFolder& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder.str())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("~ombrixini", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
            out.push_back(name);
    }
    return out;
}

// A settings-saver process with its standard input and output on pipes.
struct Saver {
    Saver(const std::string& mode, const std::string& folder, const std::string& name) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            const std::string tool = std::string(OMBRIX_TOOLS_DIR) + "/settings-saver";
            ::execl(tool.c_str(), tool.c_str(), mode.c_str(), folder.c_str(), name.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = ::fdopen(out[0], "r");
    }
    ~Saver() {
        if (input >= 0) ::close(input);
        if (output) std::fclose(output);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    std::string Line() {
        char buf[4096];
        if (!output || !std::fgets(buf, sizeof buf, output)) return "<end>";
        std::string line = buf;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    void Go() {
        ssize_t ignored = ::write(input, "\n", 1);
        (void)ignored;
    }
    // Every line up to the outcome ("saved", "failed", "not saved").
    std::vector<std::string> Rest() {
        std::vector<std::string> lines;
        for (std::string l = Line(); l != "<end>"; l = Line()) lines.push_back(l);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return lines;
    }
    pid_t pid = -1;
    int input = -1;
    FILE* output = nullptr;
};

int Rounds() {
    const char* text = std::getenv("OMBRIX_SETTINGS_ROUNDS");
    return text ? std::atoi(text) : 60;
}

std::string CompilerIn(const std::string& folder) {
    PosixPlatform platform{PosixPlatform::Options{folder, "none"}};
    RecordingUi quiet;
    Settings s;
    LoadSettings(s, platform, quiet, SettingsPlace{folder, '/', false});
    return quiet.messages.empty() ? s.CompilerPath : "<" + quiet.messages[0].text + ">";
}

}  // namespace

// A link or a pipe planted in the settings folder, under the name of a file
// that the settings use, never makes a save write outside the folder and
// never makes the program wait.
TEST(SettingsFiles, NamesPlantedInTheFolderChangeNothingOutsideAndNeverHang) {
    struct Case {
        const char* name;
        const char* planted;
        bool pipe;  // else a link to a file outside the folder
    } cases[] = {
        {"link at the old temporary name", "~ombrixini.tmp", false},
        {"pipe at the old temporary name", "~ombrixini.tmp", true},
        {"link at the lock", "~ombrixini.lck", false},
        {"pipe at the lock", "~ombrixini.lck", true},
        {"pipe as the backup", "ombrixini.bkp", true},
        {"pipe as the settings file", "ombrix.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder outside{"ombrix-outside"};
        TempFolder folder{"ombrix-planted"};
        outside.Write("precious.txt", "keep me\n");
        const std::string planted = (folder / c.planted).string();
        if (c.pipe)
            ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0);
        else
            fs::create_symlink(outside / "precious.txt", planted);

        const bool ended = RunsToTheEnd([&] {
            PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};
            RecordingUi ui;
            App app{platform, ui};
            app.Load();
            for (const char* compiler : {"/first/ombril", "/second/ombril"}) {
                app.settings.CompilerPath = compiler;
                if (!app.Save()) return 1;
            }
            return 0;
        });
        EXPECT_TRUE(ended) << "the program hung or a save failed";
        EXPECT_EQ(ReadAll(outside / "precious.txt"), "keep me\n");
        if (ended) {
            EXPECT_EQ(CompilerIn(folder.str()), "/second/ombril");
        }
        for (const auto& name : Temps(folder)) EXPECT_EQ(name, c.planted) << "a temporary file was left";
    }
}

// Two programs on the same settings, closed at the same instant: the one
// that started first saves, and the other, told at its start that it would
// not, writes nothing. Nothing is lost and what each says is true.
TEST(SettingsFiles, TwoProgramsClosedTogetherOnlyTheFirstSaves) {
    TempFolder folder{"ombrix-two"};
    const int rounds = Rounds();
    int saved = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string a = "/a/" + std::to_string(round), b = "/b/" + std::to_string(round);
        Saver first("instance", folder.str(), a);
        Saver second("instance", folder.str(), b);
        std::vector<std::string> startA, startB;
        for (std::string l = first.Line(); l != "ready" && l != "<end>"; l = first.Line()) startA.push_back(l);
        for (std::string l = second.Line(); l != "ready" && l != "<end>"; l = second.Line()) startB.push_back(l);
        first.Go();
        second.Go();
        auto endA = first.Rest(), endB = second.Rest();
        ASSERT_FALSE(endA.empty());
        ASSERT_FALSE(endB.empty());
        // Which one started first is up to the system; exactly one holds the settings.
        const bool aHolds = endA.back() == "saved";
        const auto& holderEnd = aHolds ? endA : endB;
        const auto& otherStart = aHolds ? startB : startA;
        const auto& otherEnd = aHolds ? endB : endA;
        ASSERT_EQ(holderEnd.back(), "saved") << "round " << round << ": " << endA.back() << " / " << endB.back();
        ASSERT_EQ(otherEnd.back(), "not saved") << "round " << round;
        ASSERT_FALSE(otherStart.empty()) << "round " << round << ": the second program was not told";
        EXPECT_NE(otherStart.back().find("will not be saved"), std::string::npos) << otherStart.back();
        ASSERT_EQ(CompilerIn(folder.str()), aHolds ? a : b) << "round " << round;
        ASSERT_TRUE(Temps(folder).empty()) << "round " << round;
        ++saved;
    }
    std::cout << "two programs closed together: " << saved << " rounds, every save kept\n";
    RecordProperty("rounds", saved);
}

// Saves of two programs that do not keep apart (as where no lock can be
// taken), started at the same instant: each uses a temporary file of its
// own, both finish, and the file holds one of the two, complete.
TEST(SettingsFiles, OverlappingSavesBothFinishAndNeitherIsUndone) {
    TempFolder folder{"ombrix-overlap"};
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const std::string a = "/a/" + std::to_string(round), b = "/b/" + std::to_string(round);
        Saver first("save", folder.str(), a);
        Saver second("save", folder.str(), b);
        ASSERT_EQ(first.Line(), "ready");
        ASSERT_EQ(second.Line(), "ready");
        first.Go();
        second.Go();
        auto endA = first.Rest(), endB = second.Rest();
        ASSERT_EQ(endA, std::vector<std::string>{"saved"}) << "round " << round;
        ASSERT_EQ(endB, std::vector<std::string>{"saved"}) << "round " << round;
        const std::string now = CompilerIn(folder.str());
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now;
        ASSERT_TRUE(Temps(folder).empty()) << "round " << round;
    }
}

// The lock ends with the program that held it, however it ends.
TEST(SettingsFiles, TheLockIsReleasedWhenItsProgramIsKilled) {
    TempFolder folder{"ombrix-lock"};
    Saver holder("instance", folder.str(), "/held");
    std::string l;
    while ((l = holder.Line()) != "ready" && l != "<end>") {
    }
    ASSERT_EQ(l, "ready");
    {
        PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};
        RecordingUi ui;
        App app{platform, ui};
        app.Load();
        EXPECT_FALSE(app.savesSettings);
    }
    ::kill(holder.pid, SIGKILL);
    ::waitpid(holder.pid, nullptr, 0);
    holder.pid = -1;
    PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};
    RecordingUi ui;
    App app{platform, ui};
    app.Load();
    EXPECT_TRUE(app.savesSettings);
    for (const auto& m : ui.texts()) EXPECT_EQ(m.find("Another copy"), std::string::npos) << m;
}

// Where no lock can be taken (here a folder stands at the lock's name), the
// programs do not keep apart: several are opened and closed at the same
// instant, so that the start of one meets the saves of the others. Every
// start reads the settings without a word, every save finishes, and the
// file holds one of the round's saves, complete, with nothing left behind.
TEST(SettingsFiles, WithoutTheLockProgramsStartedAndClosedTogetherLoseNothing) {
    TempFolder folder{"ombrix-nolock"};
    fs::create_directory(folder / kSettingsLockName);
    {
        PosixPlatform platform{PosixPlatform::Options{folder.str(), "none"}};
        RecordingUi ui;
        Settings first;
        ApplyDefaultSettings(first, false);
        ASSERT_TRUE(SaveSettings(first, platform, ui, SettingsPlace{folder.str(), '/', false}));
    }
    const char* text = std::getenv("OMBRIX_SETTINGS_ROUNDS");
    const int rounds = text ? std::atoi(text) : 1000;
    constexpr int kPrograms = 3;
    int errors = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> names;
        std::vector<std::unique_ptr<Saver>> savers;
        for (int p = 0; p < kPrograms; ++p) {
            names.push_back("/p" + std::to_string(p) + "/" + std::to_string(round));
            savers.push_back(std::make_unique<Saver>("exit", folder.str(), names.back()));
        }
        for (auto& saver : savers) ASSERT_EQ(saver->Line(), "ready");
        for (auto& saver : savers) saver->Go();
        for (auto& saver : savers) {
            auto end = saver->Rest();
            if (end != std::vector<std::string>{"saved"}) {
                ++errors;
                if (end.empty() || end.back() != "saved") ++lost;
                if (errors <= 5) ADD_FAILURE() << "round " << round << ": " << testing::PrintToString(end);
            }
        }
        const std::string now = CompilerIn(folder.str());
        if (std::find(names.begin(), names.end(), now) == names.end()) {
            ++lost;
            ++errors;
            if (lost <= 5) ADD_FAILURE() << "round " << round << ": the file holds " << now;
        }
        const auto left = Temps(folder);
        ASSERT_TRUE(left.empty()) << "round " << round << ": " << testing::PrintToString(left);
    }
    std::cout << "without the lock, " << kPrograms << " programs together: " << rounds << " rounds, " << errors
              << " failed saves or false messages, " << lost << " saves lost\n";
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(lost, 0);
    RecordProperty("rounds", rounds);
}
