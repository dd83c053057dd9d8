// The Help menu on the real machine: the stand-in viewer is started with the
// page's path and records what it received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Recording.h"
#include "RecordingUi.h"
#include "dialogs/HelpDocuments.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
namespace fs = std::filesystem;

namespace {

class HelpE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and
        // afterwards it holds the name of the folder that was made.
        std::string pattern = (fs::temp_directory_path() / "ombrix-help-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        work_ = pattern;
        record_ = (work_ / "record.txt").string();
        ::setenv("OMBRIX_RECORD", record_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OMBRIX_RECORD");
        // With an error code remove_all does not throw on a file system error, so a failed cleanup
        // cannot turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(work_, ec);
    }

    // The runs recorded so far, waiting (bounded) for the first one to end.
    std::vector<test::StandinRun> WaitForRuns() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<test::StandinRun> runs;
        // An empty record means that no run has ended yet. At the deadline the loop gives up with
        // an empty list, so a viewer that never starts fails the size check in the test instead of
        // hanging it.
        while ((runs = test::ReadRecord(record_)).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A second start would show up right after the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The record is read anew because the list in hand dates from before the pause and would
        // hide a second start.
        return test::ReadRecord(record_);
    }

    const fs::path buildFolder_ = fs::path(OMBRIX_TOOLS_DIR).parent_path();
    const std::string viewer_ = (fs::path(OMBRIX_TOOLS_DIR) / "standin-viewer").string();
    fs::path work_;
    std::string record_;
};

}  // namespace

TEST_F(HelpE2E, GettingStartedOpensThePageBesideTheProgram) {
    PosixPlatform::Options options;
    options.programFolder = buildFolder_.string();
    PosixPlatform platform(options);
    test::RecordingUi ui;
    App app(platform, ui);
    app.settings.BrowserPath = viewer_;

    OpenHelpItem(app, HelpItem::Start);

    EXPECT_TRUE(ui.messages.empty());
    const auto runs = WaitForRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].role, "viewer");
    ASSERT_EQ(runs[0].args.size(), 1u);
    const std::string page = (buildFolder_ / "GettingStarted.htm").string();
    EXPECT_EQ(runs[0].args[0], page);
    EXPECT_TRUE(fs::is_regular_file(page)) << page;
}

TEST_F(HelpE2E, ConfiguredDocumentWithBlanksAndQuotesArrivesAsOneArgument) {
    // Unquoted, the three blanks would split this name and the shell would replace $HOME; the
    // apostrophe and the double quotes each end one style of quoting early. The file is not
    // created here: the test is about how the path travels.
    const std::string tutorial = (work_ / "My Tutorial's \"contents\" $HOME.htm").string();
    PosixPlatform platform;
    test::RecordingUi ui;
    App app(platform, ui);
    app.settings.BrowserPath = viewer_;
    app.settings.TutorialPath = tutorial;

    OpenHelpItem(app, HelpItem::Tutorial);

    EXPECT_TRUE(ui.messages.empty());
    const auto runs = WaitForRuns();
    ASSERT_EQ(runs.size(), 1u);
    // Comparing the whole list checks the count and the text at once.
    EXPECT_EQ(runs[0].args, std::vector<std::string>{tutorial});
}
