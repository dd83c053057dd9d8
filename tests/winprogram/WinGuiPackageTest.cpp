// The Windows .zip, unpacked by scripts/test-windows-gui.sh into a fresh
// folder named by OMBRIX_WIN_PACKAGE: the program starts there and finds the
// help pages that came with it.
#include <cstdlib>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

class WinGuiPackageTest : public WinGuiTest {};

TEST_F(WinGuiPackageTest, UnpackedProgramStartsAndOpensItsOwnHelpPage) {
    if (!std::getenv("OMBRIX_WIN_PACKAGE")) GTEST_SKIP() << "run with OMBRIX_WIN_PACKAGE naming an unpacked package";
    EXPECT_TRUE(std::filesystem::exists(s.programFolder() + "/GettingStarted.htm"));
    Open(s.StandardSettings());
    s.Keys(console, {"alt+h", "s"});
    const auto runs = s.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, std::vector<std::string>{WindowsName(s.programFolder()) + "\\GettingStarted.htm"});
    // Keys pressed right after the viewer has started are sometimes lost
    // under Wine (File > Exit then failed about one run in six, with this
    // build and the one before it; never in ten runs with the pause): the
    // program is given a moment first.
    Settle();
    Exit();
    std::filesystem::remove(s.programFolder() + "/ombrix.ini");
}

}  // namespace
}  // namespace ombrix::wingui
