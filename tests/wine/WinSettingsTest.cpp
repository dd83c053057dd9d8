// The settings file on the real file system: the save through the temporary
// file and the backup, and reading it back.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "RecordingUi.h"
#include "WinTestSupport.h"
#include "app/App.h"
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

// Whatever another program left under the fixed temporary name of earlier
// releases (a read-only file, a folder), a save writes a file of its own
// beside it and leaves that name as it was.
TEST(WindowsSettings, ANamePlantedAtTheOldTemporaryNameChangesNothing) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "read-only file");
        TestFolder dir(folder ? "settings-planted-folder" : "settings-planted-file");
        const std::string planted = dir / "~ombrixini.tmp";
        if (folder) {
            MakeFolder(planted);
            MakeFile(planted + "\\inside.txt", "keep me");
        } else {
            MakeFile(planted, "keep me");
            SetReadOnly(planted);
        }
        Win32Platform platform;
        RecordingUi ui;
        const SettingsPlace place{dir.path(), '\\', true};
        Settings s;
        ApplyDefaultSettings(s, true);
        for (const char* compiler : {"C:\\first\\ombril.exe", "C:\\second\\ombril.exe"}) {
            s.CompilerPath = compiler;
            ASSERT_TRUE(SaveSettings(s, platform, ui, place)) << (ui.messages.empty() ? "" : ui.messages[0].text);
        }
        EXPECT_EQ(FileBytes(dir / "ombrix.ini"), SettingsFileText(s));
        EXPECT_EQ(FileBytes(folder ? planted + "\\inside.txt" : planted), "keep me");
        EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"ombrix.ini", "ombrixini.bkp", "~ombrixini.tmp"}));
    }
}

// A second program on the same settings is told at its start that it will
// not save them, and writes nothing; the lock ends with the program that
// holds it, also when that program is killed.
TEST(WindowsSettings, ASecondProgramIsToldAndTheLockEndsWithItsHolder) {
    TestFolder dir("settings-lock");
    Settings first;
    ApplyDefaultSettings(first, true);
    first.CompilerPath = "C:\\first\\ombril.exe";
    MakeFile(dir / "ombrix.ini", SettingsFileText(first));
    const SettingsPlace place{dir.path(), '\\', true};
    auto loaded = [&](Win32Platform& platform, RecordingUi& ui) {
        auto app = std::make_unique<App>(platform, ui, place);
        app->Load();
        return app;
    };
    {
        Win32Platform one, two;
        RecordingUi uiOne, uiTwo;
        auto owner = loaded(one, uiOne);
        EXPECT_TRUE(owner->savesSettings);
        EXPECT_TRUE(uiOne.messages.empty());
        auto second = loaded(two, uiTwo);
        EXPECT_FALSE(second->savesSettings);
        ASSERT_EQ(uiTwo.messages.size(), 1u);
        EXPECT_NE(uiTwo.messages[0].text.find("will not be saved"), std::string::npos);
        second->settings.CompilerPath = "C:\\second\\ombril.exe";
        EXPECT_TRUE(second->Save());
        EXPECT_EQ(FileBytes(dir / "ombrix.ini"), SettingsFileText(first));
    }
    // Both programs have ended: the lock went with them.
    EXPECT_FALSE(Exists(dir / kSettingsLockName));

    const std::string holder = TestProgramFolder() + "\\tools\\lock-holder.exe";
    int exit = 0;
    std::thread run([&] { exit = RunAndWait("\"" + holder + "\" \"" + dir.path() + "\"", 3s); });
    const bool busy = WaitUntil(
        [&] {
            Win32Platform probe;
            auto held = probe.HoldLock(dir / kSettingsLockName);
            return held && !held.value();
        },
        10s);
    run.join();
    EXPECT_TRUE(busy) << "the other program never held the lock";
    EXPECT_EQ(exit, -1) << "the other program ended by itself";
    Win32Platform after;
    RecordingUi ui;
    auto app = loaded(after, ui);
    EXPECT_TRUE(app->savesSettings);
    EXPECT_TRUE(ui.messages.empty());
}

// A missing ombrix.ini: the newest complete copy comes back (here a save's
// temporary file, newer than the backup), and the user is told.
TEST(WindowsSettings, TheNewestCompleteCopyReplacesAMissingFile) {
    TestFolder dir("settings-restore");
    Settings older, newer;
    ApplyDefaultSettings(older, true);
    newer = older;
    newer.CompilerPath = "C:\\newer\\ombril.exe";
    MakeFile(dir / "ombrixini.bkp", SettingsFileText(older));
    MakeFile(dir / "~ombrixini-k2v9.tmp", SettingsFileText(newer));
    SetWriteTime(dir / "ombrixini.bkp", 130000000000000000);
    SetWriteTime(dir / "~ombrixini-k2v9.tmp", 130000000100000000);
    Win32Platform platform;
    RecordingUi ui;
    App app{platform, ui, SettingsPlace{dir.path(), '\\', true}};
    app.Load();
    EXPECT_EQ(app.settings.CompilerPath, "C:\\newer\\ombril.exe");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("~ombrixini-k2v9.tmp"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"ombrix.ini", "ombrixini.bkp", kSettingsLockName}));
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), SettingsFileText(newer));
}

// A settings file larger than 1 MiB is not read and not saved over.
TEST(WindowsSettings, AFileLargerThanAnySettingsFileIsLeftAlone) {
    TestFolder dir("settings-large");
    const std::string huge = std::string(kSettingsHeader) + "\r\n" + std::string(kSettingsSizeLimit, 'x');
    MakeFile(dir / "ombrix.ini", huge);
    Win32Platform platform;
    RecordingUi ui;
    App app{platform, ui, SettingsPlace{dir.path(), '\\', true}};
    app.Load();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("larger than 1 MiB"), std::string::npos);
    EXPECT_TRUE(app.Save());
    EXPECT_EQ(FileBytes(dir / "ombrix.ini"), huge);
    EXPECT_FALSE(Exists(dir / "ombrixini.bkp"));
}
