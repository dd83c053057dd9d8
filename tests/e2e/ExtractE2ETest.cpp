// The Extract action on the real machine: the script runs in sh, the
// stand-in extractor writes the text file beside the source and the stand-in
// word processor is started on it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Recording.h"
#include "RecordingUi.h"
#include "TempFolder.h"
#include "console/SpellingPanel.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
namespace fs = std::filesystem;

namespace {

using test::ReadAll;

class ExtractE2ETest : public ::testing::Test {
protected:
    fs::path root;
    fs::path sources;
    fs::path record;
    std::unique_ptr<PosixPlatform> platform;
    test::RecordingUi ui;
    std::unique_ptr<App> app;
    // Declared last and so destroyed first, while the app it was built on still exists.
    std::unique_ptr<SpellingPanel> panel;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ombrix-extract-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        sources = root / "my games";
        fs::create_directories(sources);
        std::ofstream(sources / "mygame.omb") << "! a small game\n";
        record = root / "record.txt";
        ::setenv("OMBRIX_RECORD", record.c_str(), 1);

        platform = std::make_unique<PosixPlatform>(PosixPlatform::Options{root.string(), "none", std::nullopt, root.string()});
        app = std::make_unique<App>(*platform, ui);
        app->settings.ExtractorPath = OMBRIX_TOOLS_DIR "/standin-extractor";
        app->settings.WordProcessorPath = OMBRIX_TOOLS_DIR "/standin-viewer";

        // As the console starts up and shows the panel.
        panel = std::make_unique<SpellingPanel>(*app);
        // The source name is set before the script is built, since the script is made for that
        // source.
        panel->txtFnameS.SetTextAndNotify((sources / "mygame.omb").string());
        panel->BuildExtractScript();
        panel->SpellingPanelShown();
    }

    void TearDown() override {
        ::unsetenv("OMBRIX_RECORD");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Waits (bounded) until the stand-ins have recorded `count` runs.
    std::vector<test::StandinRun> WaitForRuns(std::size_t count) {
        // The steady clock keeps the bound independent of changes to the system time. If it runs
        // out, the shorter list is returned and the caller's size check fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<test::StandinRun> runs;
        while (std::chrono::steady_clock::now() < deadline) {
            runs = test::ReadRecord(record.string());
            if (runs.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return runs;
    }
};

TEST_F(ExtractE2ETest, ExtractsBesideTheSourceOpensTheOutputAndKeepsItAfterwards) {
    panel->btnExtract.Click();
    // The streamed text is evaluated only when the assertion fails, so messages[0] is not read
    // from an empty list.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;

    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].role, "extractor");
    EXPECT_EQ(fs::path(runs[0].cwd), sources);
    // Only the bare name is passed: "my games/mygame.omb" gives "mygame", and the viewer then gets
    // "mygame.txt". Both resolve because the programs run in the source folder.
    EXPECT_EQ(runs[0].args, std::vector<std::string>{"mygame"});
    EXPECT_EQ(runs[1].role, "viewer");
    EXPECT_EQ(fs::path(runs[1].cwd), sources);
    EXPECT_EQ(runs[1].args, std::vector<std::string>{"mygame.txt"});
    const fs::path output = sources / "mygame.txt";
    ASSERT_TRUE(fs::exists(output));
    const std::string text = ReadAll(output);
    EXPECT_EQ(text, "Player text of mygame\r\n");

    // A second press without overwriting is refused before the script file
    // is written again, and the output stays as it was.
    const fs::path script = root / "~ombrilcon.sh";
    ASSERT_TRUE(fs::exists(script));
    // With the first script gone, its absence after the second press proves that nothing was
    // written again.
    fs::remove(script);
    panel->btnExtract.Click();
    // The first press left no message, so exactly one means that only the refusal was reported.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Output file \"" + (sources / "mygame").string() + ".txt\" exists. " +
                                       std::string(OverwriteHint));
    EXPECT_FALSE(fs::exists(script));
    EXPECT_EQ(ReadAll(output), text);
    // Still the two runs of the first press: the refused one started neither program.
    EXPECT_EQ(test::ReadRecord(record.string()).size(), 2u);
}

TEST_F(ExtractE2ETest, AChosenOutputNameReachesBothProgramsAsOneArgument) {
    // The space, $HOME, semicolon and quote would each be split, expanded or interpreted by sh if
    // the name were not quoted properly.
    const std::string name = "my spell $HOME;it's.txt";
    panel->chkOutputfile.UserClick();
    panel->txtFnameO.SetText(name);
    panel->btnExtract.Click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;

    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    // The option and the name form a single argument, "-OFmy spell $HOME;it's.txt", while the
    // viewer receives the name alone.
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"mygame", "-OF" + name}));
    EXPECT_EQ(runs[1].args, std::vector<std::string>{name});
    // The chosen name has no folder, so the output lands beside the source, where the extractor
    // runs.
    EXPECT_EQ(ReadAll(sources / name), "Player text of mygame\r\n");
}

}  // namespace
