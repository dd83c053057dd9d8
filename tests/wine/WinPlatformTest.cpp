// The Win32 platform on a real Windows file system (or Wine's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "WinTestSupport.h"
#include "platform/win32/Win32Platform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using namespace ombrix::test;
using namespace std::chrono_literals;

namespace {

// The last part of a path.
std::string LastPart(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.back() == '\\') p.pop_back();
    return p.substr(p.rfind('\\') + 1);
}

// An 8.3 name: at most 8 characters, a dot and at most 3 more, no blank, no
// lower-case letter (the short form of a long name is upper case).
bool IsShortName(const std::string& name) {
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == ' ' || std::islower(static_cast<unsigned char>(c));
    });
}

}  // namespace

TEST(Win32Platform, FolderOfAFileName) {
    struct Case {
        const char* file;
        const char* folder;
    } cases[] = {
        {"C:\\Apps\\Ombrix\\ombrix.exe", "C:\\Apps\\Ombrix"},
        {"C:\\ombrix.exe", "C:\\"},
        {"\\\\server\\share\\ombrix.exe", "\\\\server\\share"},
        {"ombrix.exe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Win32Platform::FolderOf(c.file), c.folder) << c.file;
}

TEST(Win32Platform, ProgramAndCurrentFolder) {
    Win32Platform platform;
    EXPECT_EQ(platform.ProgramFolder(), TestProgramFolder());
    EXPECT_TRUE(platform.IsFilePresent(platform.ProgramFolder() + "\\ombrix_windows_tests.exe").value());
    EXPECT_EQ(Win32Platform(Win32Platform::Options{"D:\\Elsewhere"}).ProgramFolder(), "D:\\Elsewhere");

    TestFolder dir("current");
    std::string before = platform.CurrentFolder();
    MakeFile(dir / "relative.omb");
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(Lower(platform.CurrentFolder()), Lower(dir.path()));
    // A relative name is looked up against the current folder.
    EXPECT_TRUE(platform.IsFilePresent("relative.omb").value());
    std::filesystem::current_path(before);
    EXPECT_FALSE(platform.IsFilePresent("relative.omb").value());
}

TEST(Win32Platform, UsersOwnFolderWhenNoFileCanBeMadeBesideTheProgram) {
    TestFolder dir("datafolder");
    MakeFolder(dir / "program");
    const std::string user = dir / "user";
    Win32Platform writable{Win32Platform::Options{dir / "program", user}};
    EXPECT_EQ(writable.DataFolder(), dir / "program");
    EXPECT_TRUE(FolderEntries(dir / "program").empty()) << "the trial file is removed";
    EXPECT_FALSE(Exists(user)) << "made only when it is needed";

    // No file can be made in a folder that is not there (nor, for a user
    // who is not an administrator, in one under Program Files; the scripts
    // of the tests try that as a user whose program folder is read-only).
    Win32Platform elsewhere{Win32Platform::Options{dir / "gone", user}};
    EXPECT_FALSE(elsewhere.CanMakeFilesIn(dir / "gone"));
    EXPECT_EQ(elsewhere.DataFolder(), user);
    EXPECT_TRUE(std::filesystem::is_directory(user));

    // The batch file and each run's own file go there too.
    const std::string go = dir / "go.txt";
    const std::string script = "@echo off\r\n:wait\r\nif not exist \"" + go + "\" goto wait\r\nexit\r\n";
    ASSERT_TRUE(RunCommandScript(elsewhere, script, {}, WindowStyle::NormalFocus).ok());
    EXPECT_EQ(ScriptFilePath(elsewhere), user + "\\~ombrilcon.bat");
    EXPECT_TRUE(Exists(user + "\\~ombrilcon.bat"));
    const auto running = elsewhere.RunningScriptFiles();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(Win32Platform::FolderOf(running[0]), user);
    MakeFile(go, "go");
    EXPECT_TRUE(WaitUntil([&] { return elsewhere.RunningScriptFiles().empty(); }, kRunTimeout));
    EXPECT_FALSE(Exists(dir / "gone"));

    // The user's own folder of a real run: "Ombrix" in the roaming
    // application data folder.
    Win32Platform real;
    const std::string own = real.UserFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(LastPart(own), "Ombrix");
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_TRUE(SameFile(Win32Platform::FolderOf(own), appData)) << own << " " << appData;
}

TEST(Win32Platform, OnlyOrdinaryFilesArePresent) {
    Win32Platform platform;
    TestFolder dir("presence");
    MakeFile(dir / "game.omb");
    MakeFile(dir / "hidden.omb");
    SetHidden(dir / "hidden.omb");
    MakeFile(dir / "system.omb");
    SetSystem(dir / "system.omb");
    MakeFolder(dir / "folder.omb");
    struct Case {
        std::string path;
        bool present;
    } cases[] = {
        {dir / "game.omb", true},
        {dir / "GAME.OMB", true},
        {dir / "hidden.omb", false},
        {dir / "system.omb", false},
        {dir / "folder.omb", false},
        {dir / "missing.omb", false},
        {dir / "missing\\game.omb", false},
        {dir / "game.omb\\game.omb", false},
        {dir / "*.omb", false},
        {dir / "gam?.omb", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto present = platform.IsFilePresent(c.path);
        ASSERT_TRUE(present.ok()) << c.path << ": " << present.description();
        EXPECT_EQ(present.value(), c.present) << c.path;
    }
    EXPECT_TRUE(platform.IsFolderPresent(dir / "folder.omb"));
    EXPECT_FALSE(platform.IsFolderPresent(dir / "game.omb"));
    EXPECT_FALSE(platform.IsFolderPresent(dir / "missing"));
}

TEST(Win32Platform, FailuresCarryTheSystemsOwnDescription) {
    std::string message = Win32Platform::SystemMessage(5);  // access denied
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
    EXPECT_NE(message, "Error 5.");

    Win32Platform platform;
    TestFolder dir("failures");
    auto read = platform.ReadFile(dir / "missing.txt");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.description().find(dir / "missing.txt"), std::string::npos) << read.description();
    EXPECT_NE(read.description().find(Win32Platform::SystemMessage(2)), std::string::npos) << read.description();

    auto write = platform.WriteFile(dir / "no folder\\x.txt", "x");
    ASSERT_FALSE(write.ok());
    EXPECT_NE(write.description().find(Win32Platform::SystemMessage(3)), std::string::npos) << write.description();
    EXPECT_FALSE(platform.RemoveFile(dir / "missing.txt").ok());
    EXPECT_FALSE(platform.RenameFile(dir / "missing.txt", dir / "other.txt").ok());
}

TEST(Win32Platform, ModificationTimesAreTheLastWriteTimes) {
    Win32Platform platform;
    TestFolder dir("times");
    MakeFile(dir / "old.omb");
    MakeFile(dir / "new.ocd");
    // 2001-01-01 and one second later, in 100 ns steps since 1601.
    const std::int64_t t0 = 126227808000000000;
    SetWriteTime(dir / "old.omb", t0);
    SetWriteTime(dir / "new.ocd", t0 + 10000000);
    EXPECT_EQ(platform.ModificationTime(dir / "old.omb"), t0);
    EXPECT_EQ(platform.ModificationTime(dir / "new.ocd"), t0 + 10000000);
    EXPECT_EQ(platform.ModificationTime(dir / "missing.omb"), std::nullopt);
    // Writing a file makes it newer than one written years ago.
    ASSERT_TRUE(platform.WriteFile(dir / "old.omb", "changed").ok());
    EXPECT_GT(*platform.ModificationTime(dir / "old.omb"), t0 + 10000000);
}

TEST(Win32Platform, WriteReadReplaceRemoveAndRename) {
    Win32Platform platform;
    TestFolder dir("files");
    const std::string bytes = std::string("line one\r\ncaf\xe9 & 100%\r\n\0end", 27);

    ASSERT_TRUE(platform.WriteFile(dir / "a.txt", std::string(5000, 'x')).ok());
    ASSERT_TRUE(platform.WriteFile(dir / "a.txt", bytes).ok());  // truncates the longer file
    EXPECT_EQ(FileBytes(dir / "a.txt"), bytes);
    EXPECT_EQ(platform.ReadFile(dir / "a.txt").value(), bytes);

    ASSERT_TRUE(platform.ReplaceFile(dir / "a.txt", "replaced\r\n").ok());
    EXPECT_EQ(FileBytes(dir / "a.txt"), "replaced\r\n");
    ASSERT_TRUE(platform.ReplaceFile(dir / "new.txt", "made\r\n").ok());
    EXPECT_EQ(FileBytes(dir / "new.txt"), "made\r\n");
    // The new text was written beside the file and moved into its place:
    // nothing else is left in the folder.
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"a.txt", "new.txt"}));
    EXPECT_FALSE(platform.ReplaceFile(dir / "missing\\a.txt", "x").ok());

    // A rename never replaces a file that is there.
    EXPECT_FALSE(platform.RenameFile(dir / "a.txt", dir / "new.txt").ok());
    EXPECT_EQ(FileBytes(dir / "new.txt"), "made\r\n");
    ASSERT_TRUE(platform.RenameFile(dir / "a.txt", dir / "b.txt").ok());
    EXPECT_FALSE(Exists(dir / "a.txt"));
    EXPECT_EQ(FileBytes(dir / "b.txt"), "replaced\r\n");

    ASSERT_TRUE(platform.RemoveFile(dir / "b.txt").ok());
    EXPECT_FALSE(Exists(dir / "b.txt"));
}

TEST(Win32Platform, RenameOntoANameStillHeldAfterItsDeletion) {
    // The settings save deletes the old backup and at once renames the
    // settings file onto its name. Another program that still has the old
    // backup open (a virus scanner, an indexer) keeps the name taken for a
    // moment after the deletion.
    Win32Platform platform;
    TestFolder dir("held");
    MakeFile(dir / "ombrixini.bkp", "old backup");
    MakeFile(dir / "ombrix.ini", "settings");
    HeldFile held(dir / "ombrixini.bkp");
    ASSERT_TRUE(held.open());
    ASSERT_TRUE(platform.RemoveFile(dir / "ombrixini.bkp").ok());
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        held.Release();
    });
    Status renamed = platform.RenameFile(dir / "ombrix.ini", dir / "ombrixini.bkp");
    release.join();
    ASSERT_TRUE(renamed.ok()) << renamed.description();
    EXPECT_EQ(FileBytes(dir / "ombrixini.bkp"), "settings");
    EXPECT_FALSE(Exists(dir / "ombrix.ini"));
}

TEST(Win32Platform, ShortPathNames) {
    Win32Platform platform;
    TestFolder dir("short");
    MakeFolder(dir / "Include Files (100%)");
    MakeFile(dir / "adventure.omb");
    MakeFile(dir / "mygame.omb");

    std::string file = platform.ShortPathName(dir / "adventure.omb");
    EXPECT_TRUE(IsShortName(LastPart(file))) << file;
    EXPECT_TRUE(platform.IsFilePresent(file).value()) << file;
    std::string folder = platform.ShortPathName(dir / "Include Files (100%)");
    EXPECT_TRUE(IsShortName(LastPart(folder))) << folder;
    EXPECT_TRUE(platform.IsFolderPresent(folder)) << folder;
    // A name that is short already keeps its letters.
    EXPECT_EQ(Lower(LastPart(platform.ShortPathName(dir / "mygame.omb"))), "mygame.omb");

    EXPECT_EQ(platform.ShortPathName(dir / "missing.omb"), "");
    EXPECT_EQ(platform.ShortPathName(""), "");

    // The file-name parts of a long base name use the short form; a long
    // name that does not exist has an empty script name.
    auto parts = SplitFileName(dir / "adventure.omb", platform);
    EXPECT_EQ(parts.BaseName, "adventure");
    EXPECT_TRUE(IsShortName(parts.ScriptBaseName)) << parts.ScriptBaseName;
    EXPECT_TRUE(platform.IsFilePresent(dir / (parts.ScriptBaseName + ".omb")).value());
    EXPECT_EQ(SplitFileName(dir / "adventure2.omb", platform).ScriptBaseName, "");
}

TEST(Win32Platform, ShortPathNameLongerThanTheFirstBuffer) {
    // A short form can be longer than its long name: "a b" becomes a full
    // 8.3 name. Folders like it, then plain folders that keep their names,
    // give a path whose short form is 257 characters (more than the first
    // buffer of 255 holds) while the long path stays short enough for the
    // ANSI functions.
    constexpr std::size_t kWanted = 257;
    Win32Platform platform;
    TestFolder dir("deep");
    std::string path = dir.path();
    while (platform.ShortPathName(path).size() < 150) {
        path += "\\a b";
        MakeFolder(path);
    }
    std::size_t length = platform.ShortPathName(path).size();
    std::string parentShort;
    while (length < kWanted) {
        std::size_t rest = kWanted - length;
        std::size_t k = std::min<std::size_t>(8, rest - 1);
        if (rest - (k + 1) == 1) --k;  // never leave a single character to add
        parentShort = length < 255 ? platform.ShortPathName(path) : parentShort;
        path += "\\" + std::string(k, 'x');
        MakeFolder(path);
        length += k + 1;
    }
    ASSERT_LT(path.size(), 248u);
    std::string shortName = platform.ShortPathName(path);
    EXPECT_EQ(shortName.size(), kWanted);
    EXPECT_EQ(Lower(shortName), Lower(parentShort + path.substr(path.rfind('\\'))));
    EXPECT_TRUE(platform.IsFolderPresent(shortName)) << shortName;
}

TEST(Win32Platform, FoldersAndDrives) {
    Win32Platform platform;
    TestFolder dir("tree");
    for (const char* name : {"beta", "Alpha", "gamma (old)"}) MakeFolder(dir / name);
    MakeFile(dir / "file.txt");
    EXPECT_EQ(platform.SubFolders(dir.path()), (std::vector<std::string>{"Alpha", "beta", "gamma (old)"}));
    EXPECT_EQ(platform.SubFolders(dir.path() + "\\"), platform.SubFolders(dir.path()));
    EXPECT_TRUE(platform.SubFolders(dir / "missing").empty());

    // A bare drive stands for its root.
    auto root = platform.SubFolders("c:");
    EXPECT_NE(std::find_if(root.begin(), root.end(), [](const std::string& f) { return Lower(f) == "windows"; }),
              root.end());

    auto drives = platform.Drives();
    EXPECT_NE(std::find(drives.begin(), drives.end(), "c:"), drives.end());
    for (const auto& d : drives) {
        ASSERT_EQ(d.size(), 2u) << d;
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(d[0]))) << d;
        EXPECT_EQ(d[1], ':');
    }
}
