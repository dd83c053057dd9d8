// Registry values read through the platform, from keys written with the
// system's own reg tool.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "dialogs/AboutBox.h"
#include "platform/win32/Win32Platform.h"

using namespace ombrix;
using namespace ombrix::test;
using namespace std::chrono_literals;

namespace {

// Each fixture test gets three fresh values under one HKEY_LOCAL_MACHINE key, reads them back
// through Win32Platform directly or through GetKeyValue, and has the key deleted afterwards. The
// last test stands apart: it writes nothing and looks only at keys a Wine system already has.
const std::string kKey = "Software\\Ombrix Test";

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // The key name holds a space, hence the quotes; /f overwrites a leftover value without a
        // prompt that would wait for an answer.
        const std::string add = "reg add \"HKLM\\" + kKey + "\" /f /v ";
        // The && stops at the first command that fails. Long gets 1100 characters to exceed the
        // 1024-byte read limit.
        bool written = RunAndWait(add + "Name /t REG_SZ /d \"C:\\Program Files\\value\"", 30s) == 0 &&
                       RunAndWait(add + "Number /t REG_DWORD /d 305441741", 30s) == 0 &&
                       RunAndWait(add + "Long /t REG_SZ /d " + std::string(1100, 'x'), 30s) == 0;
        // Only outside Wine does a failed write skip the test; under Wine it reaches the assertion
        // below and fails.
        if (!written && !RunningUnderWine()) GTEST_SKIP() << "writing under HKEY_LOCAL_MACHINE needs an administrator";
        ASSERT_TRUE(written);
    }
    // GoogleTest calls this after a skipped or failed SetUp too, so a partly written key is also
    // removed.
    void TearDown() override { RunAndWait("reg delete \"HKLM\\" + kKey + "\" /f", 30s); }

    Win32Platform platform;
};

}  // namespace

TEST_F(Registry, ReadsStringsAndNumbers) {
    auto name = platform.ReadRegistryValue(kHkeyLocalMachine, kKey, "Name");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->type, 1u);
    // Compares up to the first null, so the check holds whether or not the data includes a
    // terminator.
    EXPECT_EQ(name->data.substr(0, name->data.find('\0')), "C:\\Program Files\\value");

    auto number = platform.ReadRegistryValue(kHkeyLocalMachine, kKey, "Number");
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->type, 4u);
    EXPECT_EQ(number->data, std::string("\xcd\xab\x34\x12", 4));  // 0x1234ABCD, low byte first
}

TEST_F(Registry, GetKeyValueGivesTheTextOfStringsAndNumbers) {
    std::string out = "old";
    ASSERT_TRUE(GetKeyValue(platform, kHkeyLocalMachine, kKey, "Name", out));
    EXPECT_EQ(out, "C:\\Program Files\\value");
    out.clear();
    ASSERT_TRUE(GetKeyValue(platform, kHkeyLocalMachine, kKey, "Number", out));
    EXPECT_EQ(out, "305441741");
    // Refilled so that the empty result below proves a failed read clears the old text.
    out = "old";
    EXPECT_FALSE(GetKeyValue(platform, kHkeyLocalMachine, kKey, "Missing", out));
    EXPECT_EQ(out, "");
}

TEST_F(Registry, MissingKeysValuesAndValuesTooLargeGiveNothing) {
    EXPECT_FALSE(platform.ReadRegistryValue(kHkeyLocalMachine, kKey, "Missing").has_value());
    EXPECT_FALSE(platform.ReadRegistryValue(kHkeyLocalMachine, kKey + "\\Missing", "Name").has_value());
    // More than the 1024 bytes read at most.
    EXPECT_FALSE(platform.ReadRegistryValue(kHkeyLocalMachine, kKey, "Long").has_value());
}

TEST(RegistryOfAFreshSystem, SystemInformationKeyWithoutItsPath) {
    if (!RunningUnderWine()) GTEST_SKIP() << "a fresh Wine system has this key without the value";
    Win32Platform platform;
    // Without this check, a missing key would make the next expectation pass for the wrong reason.
    ASSERT_TRUE(RegistryKeyPresent(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"));
    EXPECT_FALSE(platform.ReadRegistryValue(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"));
    EXPECT_FALSE(platform.ReadRegistryValue(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"));
}
