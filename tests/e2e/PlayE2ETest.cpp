// Play on the real machine: the script goes through sh and starts the
// stand-in player in the game's folder with the recorded log on its input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Recording.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/PlayPanel.h"
#include "platform/posix/PosixPlatform.h"

namespace ombrix::test {
namespace {

namespace fs = std::filesystem;

class PlayE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ombrix-play-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The program's folder is kept apart from the game folders, so a player started in the
        // wrong one shows in its recorded folder.
        fs::create_directory(root_ / "program");
        record_ = root_ / "record.txt";
        ::setenv("OMBRIX_RECORD", record_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OMBRIX_RECORD");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The stream is closed on return, so the text is on disk before Play starts a player that
    // reads it. Binary mode keeps the bytes as given.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Waits (a bounded time) for the stand-in's first complete run.
    std::vector<StandinRun> WaitForRun() const {
        // 200 rounds of 50 ms make about 10 seconds at most.
        for (int i = 0; i < 200; ++i) {
            auto runs = ReadRecord(record_.string());
            if (!runs.empty()) return runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // No run in time gives an empty list, and the size check in the test then prints the
        // script.
        return {};
    }

    fs::path root_;
    fs::path record_;
};

TEST_F(PlayE2E, ReplaysARecordedLogInTheGamesFolder) {
    // The second case puts shell characters into each of the three names: an apostrophe and a
    // variable in the folder, a separator and backquotes in the game, double quotes and "&" in the
    // log.
    struct Case {
        const char* folder;
        const char* game;
        const char* log;
    } cases[] = {
        {"my games", "my game", "my log.log"},
        {"it's $HOME", "a;b `x`", "say \"hi\" & go.log"},
    };
    const std::string commands = "look\nnorth\ntake lamp\ninventory\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::error_code ec;
        // The record still holds the previous case's run on the second pass, and WaitForRun would
        // return that one at once. On the first pass there is nothing to remove, which is no
        // error.
        fs::remove(record_, ec);
        const fs::path folder = root_ / c.folder;
        fs::create_directory(folder);
        Write(folder / (std::string(c.game) + ".ocd"), "OCODE\n");
        Write(folder / c.log, commands);

        const std::string program = (root_ / "program").string();
        PosixPlatform platform(PosixPlatform::Options{program, "none", std::nullopt, program});
        RecordingUi ui;
        App app(platform, ui);
        app.settings.PlayerConsolePath = OMBRIX_TOOLS_DIR "/standin-player";
        PlayPanel panel(app);
        panel.txtFnameP.SetTextAndNotify((folder / (std::string(c.game) + ".ocd")).string());
        panel.optPlayer.Select(1);

        panel.chkTrace.UserClick();
        panel.chkPlayback.UserClick();
        // The log is given by its bare name although it lies in the game's folder, so it can be
        // found only from there.
        panel.txtLogfile.SetText(c.log);
        panel.btnPlay.Click();
        // The text after << is evaluated only when the check fails, and then there is a first
        // message to show.
        ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().text;

        const auto runs = WaitForRun();
        ASSERT_EQ(runs.size(), 1u) << "the player did not run; script:\n" << panel.txtCmdlineP.text();
        EXPECT_EQ(runs[0].role, "player");
        // The temporary folder may be reached through a link, while a process normally sees its
        // working folder with links resolved; canonical brings the expected path to that form.
        EXPECT_EQ(fs::path(runs[0].cwd), fs::canonical(folder));
        // The game arrives without folder and ending: "my game.ocd" becomes "my game", followed by
        // the trace switch as an argument of its own.
        EXPECT_EQ(runs[0].args, (std::vector<std::string>{c.game, "-t"}));
        EXPECT_EQ(runs[0].input, commands);
        EXPECT_TRUE(fs::exists(root_ / "program" / "~ombrilcon.sh"));
    }
}

}  // namespace
}  // namespace ombrix::test
