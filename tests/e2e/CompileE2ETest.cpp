// The Compile and Edit actions on the real machine: a real script file, a
// real sh and the stand-in compiler and viewer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Recording.h"
#include "RecordingUi.h"
#include "console/CompilePanel.h"
#include "console/EditPanel.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
namespace fs = std::filesystem;

namespace {

class CompileE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in this very buffer, so the string holds the real folder
        // name afterwards.
        std::string pattern = (fs::temp_directory_path() / "ombrix-compile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // With symbolic links resolved, the recorded working folders can be compared as plain
        // strings with paths built from root.
        root = fs::canonical(pattern);
        fs::create_directories(root / "prog");
        record = root / "record.txt";
        ::setenv("OMBRIX_RECORD", record.c_str(), 1);
        platform = std::make_unique<PosixPlatform>(
            PosixPlatform::Options{(root / "prog").string(), "none", std::nullopt, (root / "prog").string()});
        app = std::make_unique<App>(*platform, ui);
        app->settings.CompilerPath = OMBRIX_TOOLS_DIR "/standin-compiler";
        app->settings.EditorPath = OMBRIX_TOOLS_DIR "/standin-viewer";
    }
    void TearDown() override {
        ::unsetenv("OMBRIX_RECORD");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path Source(const std::string& folder, const std::string& name) {
        fs::create_directories(root / folder);
        fs::path file = root / folder / name;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(file) << "! an Ombril source\n";
        return file;
    }

    // The runs recorded so far, waiting (at most 10 s) until there are `count`.
    std::vector<test::StandinRun> WaitForRuns(std::size_t count) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<test::StandinRun> runs;
        // The record is read at least once, and on a timeout whatever was found comes back;
        // callers therefore check the size before indexing.
        do {
            runs = test::ReadRecord(record.string());
            if (runs.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return runs;
    }

    // Members are destroyed in reverse order, so app goes before the platform and the ui it was
    // built on.
    fs::path root, record;
    test::RecordingUi ui;
    std::unique_ptr<PosixPlatform> platform;
    std::unique_ptr<App> app;
};

}  // namespace

TEST_F(CompileE2E, CompilerRunsInTheSourceFolderAndTheListingIsOpened) {
    const fs::path source = Source("my games", "mygame.omb");
    const fs::path include = root / "lib dir";
    fs::create_directories(include);
    CompilePanel panel(*app);
    panel.lstInclude.items = {include.string()};
    panel.optEditor.UserClick(1);
    panel.chkDebug.UserClick();
    panel.txtFname.SetText(source.string());

    panel.btnCompile.Click();
    EXPECT_TRUE(ui.messages.empty());

    // The programs run outside the test process, so the click can return before they have recorded
    // anything. The compiler has to come first, because the viewer opens the listing.
    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].role, "compiler");
    EXPECT_EQ(runs[0].cwd, (root / "my games").string());
    // "lib dir" arrives as one argument despite its space, and the source is passed without folder
    // or extension: "my games/mygame.omb" becomes "mygame", found through the working folder.
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{"-Include", include.string(), "mygame", "-Debug", "-List", "-Height", "0"}));
    EXPECT_EQ(runs[1].role, "viewer");
    EXPECT_EQ(runs[1].cwd, (root / "my games").string());
    EXPECT_EQ(runs[1].args, std::vector<std::string>{"mygame.lis"});
    EXPECT_TRUE(fs::exists(root / "my games" / "mygame.lis"));

    auto written = platform->ReadFile((root / "prog" / "~ombrilcon.sh").string());
    ASSERT_TRUE(written.ok());
    // The script must hold exactly the command line shown in the panel, followed by the pause line
    // and exit.
    EXPECT_EQ(written.value(), panel.txtCmdline.text() + "\n\n" + platform->Dialect().PauseLine() + "\n\n\nexit\n\n");
}

TEST_F(CompileE2E, HostileNamesReachThePrograms) {
    // Quote, command substitution, ampersand and backticks all mean something to sh. If any part
    // of the name were evaluated, touch would create a file called "pwned".
    const std::string folder = "it's $(touch pwned) & `touch pwned`";
    const fs::path source = Source(folder, "my game.omb");
    const fs::path include = root / "inc;touch pwned";
    fs::create_directories(include);
    CompilePanel panel(*app);
    panel.lstInclude.items = {include.string()};
    panel.optEditor.UserClick(1);
    panel.txtFname.SetText(source.string());

    panel.btnCompile.Click();
    EXPECT_TRUE(ui.messages.empty());

    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].cwd, (root / folder).string());
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{"-Include", include.string(), "my game", "-List", "-Height", "0"}));
    EXPECT_EQ(runs[1].args, std::vector<std::string>{"my game.lis"});
    EXPECT_TRUE(fs::exists(root / folder / "my game.lis"));
    // A stray touch would write to whatever folder its shell was in, so each folder the script
    // could plausibly run from is searched.
    for (const fs::path& where : {fs::current_path(), root, root / folder, root / "prog"})
        EXPECT_FALSE(fs::exists(where / "pwned")) << where;
}

TEST_F(CompileE2E, EditStartsTheEditorOnTheFileAsOneArgument) {
    // The file and its folder are never created: the test needs only the name, in which $HOME must
    // stay literal and the quote and spaces must not split the argument.
    const fs::path file = root / "my games" / "it's $HOME.omb";
    EditPanel panel(*app);
    panel.txtFnameE.SetText(file.string());

    panel.btnEdit.Click();
    EXPECT_TRUE(ui.messages.empty());

    auto runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].role, "viewer");
    EXPECT_EQ(runs[0].args, std::vector<std::string>{file.string()});
}
