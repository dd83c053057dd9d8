// Real scripts run by the real sh: every hostile name reaches the program as
// one argument, unchanged, and nothing else runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const std::string kTools = OMBRIX_TOOLS_DIR;

struct ScriptRun : ::testing::Test {
    // Members are initialised in the order they are declared, and record and platform both use
    // this folder, so it has to stay above them.
    TempFolder program{"ombrix-prog"};
    TempFolder games{"ombrix games"};
    std::string record = program.str() + "/record.log";
    PosixPlatform platform{PosixPlatform::Options{program.str(), "none", std::nullopt, program.str()}};

    void SetUp() override { ::setenv("OMBRIX_RECORD", record.c_str(), 1); }
};

}  // namespace

TEST_F(ScriptRun, HostileNamesReachTheProgramAsOneArgumentEach) {
    // These are arguments and no files are made from them, so the 300-character name is not held
    // to the file system's limit.
    const std::vector<std::string> names = {
        "my game", "it's", "say \"hi\"", "$HOME", "`touch pwned`", "a;touch pwned", "a&b", "100%",
        "-leading", "t\xc3\xa9st", "(x)|<y>^z!", "*?[a]", std::string(300, 'n'),
    };
    const std::string folder = games.str() + "/sub dir $x/";
    std::filesystem::create_directories(folder);
    // The game file is never created; the script needs just the folder it would lie in.
    FileNameParts parts = SplitFileName(folder + "game.omb", platform);

    ScriptBuilder b(platform.Dialect());
    b.Preamble(parts).Quoted(kTools + "/standin-viewer");
    // All names go into one command, so a badly quoted one also shifts those after it, and the
    // single comparison of lists shows that.
    for (const auto& n : names) b.Raw(" ").Bare(n);
    b.EndLine();
    ASSERT_TRUE(b.safe());
    ASSERT_TRUE(RunCommandScript(platform, b.text(), {}, WindowStyle::NormalFocus));

    auto runs = WaitForRuns(record, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, names);
    EXPECT_EQ(runs[0].cwd + "/", folder);
    // A stray touch would leave its file in the folder it ran in, so both likely places are
    // checked.
    EXPECT_FALSE(std::filesystem::exists(folder + "pwned"));
    EXPECT_FALSE(std::filesystem::exists(program / "pwned"));
    EXPECT_TRUE(std::filesystem::exists(program / "~ombrilcon.sh"));
}

TEST_F(ScriptRun, ARunningScriptKeepsItsOwnTextWhenTheNextRunReplacesIt) {
    // The first script waits for a marker file, then runs the stand-in; the
    // second run replaces the script file meanwhile.
    const std::string marker = program.str() + "/go";
    // The first script creates this file before it starts to wait, which proves that sh is already
    // running it.
    const std::string running = program.str() + "/running";
    ScriptBuilder first(platform.Dialect());
    first.Raw(": > ").Quoted(running).EndLine();
    first.Raw("while [ ! -e ").Quoted(marker).Raw(" ]; do sleep 0.05; done").EndLine();
    first.Quoted(kTools + "/standin-viewer").Raw(" first").EndLine();
    ASSERT_TRUE(RunCommandScript(platform, first.text(), {}, WindowStyle::NormalFocus));
    // Waits up to about 10 seconds. Without it the second run could replace the script before the
    // first had started, and the test would prove nothing.
    for (int i = 0; i < 1000 && !std::filesystem::exists(running); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(running));

    ScriptBuilder second(platform.Dialect());
    second.Quoted(kTools + "/standin-viewer").Raw(" second").EndLine();
    ASSERT_TRUE(RunCommandScript(platform, second.text(), {}, WindowStyle::NormalFocus));
    // The first script is still held by the missing marker, so the single run recorded here must
    // be the second one's.
    auto afterSecond = WaitForRuns(record, 1);
    ASSERT_EQ(afterSecond.size(), 1u);
    EXPECT_EQ(afterSecond[0].args, std::vector<std::string>{"second"});

    // Creating the marker lets the first script go on to its last line. Had it picked up the
    // replaced text, "first" would not arrive as the second record.
    std::ofstream(marker) << "go";
    auto runs = WaitForRuns(record, 2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].args, std::vector<std::string>{"first"});
}
