// The Windows .zip, unpacked by scripts/test-windows-gui.sh into a fresh
// folder named by OMBRIX_WIN_PACKAGE: the program starts there and finds the
// help pages that came with it.
#include <cstdlib>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

TEST(WinGuiPackageTest, UnpackedProgramStartsAndOpensItsOwnHelpPage) {
    if (!std::getenv("OMBRIX_WIN_PACKAGE")) GTEST_SKIP() << "run with OMBRIX_WIN_PACKAGE naming an unpacked package";
    Session s;
    EXPECT_TRUE(std::filesystem::exists(s.programFolder() + "/GettingStarted.htm"));
    s.WriteSettings(s.StandardSettings());
    const std::uint64_t console = s.StartToConsole();
    ASSERT_NE(console, 0u);
    s.Keys(console, {"alt+h", "s"});
    const auto runs = s.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, std::vector<std::string>{WindowsName(s.programFolder()) + "\\GettingStarted.htm"});
    s.Keys(console, {"alt+f", "x"});
    EXPECT_TRUE(s.WaitForExit());
    std::filesystem::remove(s.programFolder() + "/ombrix.ini");
}

}  // namespace
}  // namespace ombrix::wingui
