// The settings file on the real file system: the save through the temporary
// file and the backup, and reading it back.
#include <gtest/gtest.h>

#include <thread>

#include "RecordingUi.h"
#include "WinTestSupport.h"
#include "app/Settings.h"
#include "platform/win32/Win32Platform.h"

using namespace ombrix;
using namespace ombrix::test;
using namespace std::chrono_literals;

TEST(WindowsSettings, SavesKeepOneGenerationOfBackup) {
    TestFolder dir("settings");
    Win32Platform platform;
    RecordingUi ui;
    const SettingsPlace place{dir.path(), '\\', true};

    Settings s;
    LoadSettings(s, platform, ui, place);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(s.CompilerPath, "c:\\ombril\\programs\\ombril.exe");

    s.EditorPath = "C:\\Tools, \"Editor\"\\edit.exe";
    s.IncludeFolders[0] = "C:\\Program Files\\Ombril\\Lib";
    ASSERT_TRUE(SaveSettings(s, platform, ui, place));
    const std::string first = SettingsFileText(s);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"ombrix.ini"}));
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), first);

    s.CompileFile = "C:\\games\\mygame.omb";
    ASSERT_TRUE(SaveSettings(s, platform, ui, place));
    const std::string second = SettingsFileText(s);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"ombrix.ini", "ombrixini.bkp"}));
    EXPECT_EQ(FileBytes(dir / "ombrixini.bkp"), first);
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), second);

    s.SelectedTab = "3";
    ASSERT_TRUE(SaveSettings(s, platform, ui, place));
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"ombrix.ini", "ombrixini.bkp"}));
    EXPECT_EQ(FileBytes(dir / "ombrixini.bkp"), second);
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), SettingsFileText(s));
    EXPECT_EQ(ui.messages.size(), 1u);

    Settings read;
    LoadSettings(read, platform, ui, place);
    EXPECT_EQ(SettingsFileText(read), SettingsFileText(s));
    EXPECT_EQ(read.EditorPath, s.EditorPath);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(WindowsSettings, SaveWhileAnotherProgramStillHoldsTheOldBackup) {
    // The old backup is deleted while some other program has it open, so
    // its name stays taken until that program lets go; the save still
    // completes.
    TestFolder dir("settings-held");
    Win32Platform platform;
    RecordingUi ui;
    const SettingsPlace place{dir.path(), '\\', true};
    Settings s;
    ApplyDefaultSettings(s, true);
    ASSERT_TRUE(SaveSettings(s, platform, ui, place));
    s.PlayFile = "C:\\games\\mygame.ocd";
    ASSERT_TRUE(SaveSettings(s, platform, ui, place));
    const std::string second = SettingsFileText(s);

    HeldFile held(dir / "ombrixini.bkp");
    ASSERT_TRUE(held.open());
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        held.Release();
    });
    s.HidePlay = "1";
    bool saved = SaveSettings(s, platform, ui, place);
    release.join();
    ASSERT_TRUE(saved) << (ui.messages.empty() ? "" : ui.messages.back().text);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(FileBytes(dir / "ombrixini.bkp"), second);
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), SettingsFileText(s));
    EXPECT_FALSE(Exists(dir / "~ombrixini.tmp"));
}
