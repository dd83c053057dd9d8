// The Windows program as it is installed: by its setup program, into the
// user's own programs folder, and removed again; and in a program folder the
// user cannot write, where the settings and the batch files go to the user's
// application data folder. Run by scripts/test-windows-setup.sh as a user who
// is not root (Wine run as root can write every folder), with
// OMBRIX_WIN_SETUP naming the setup program and OMBRIX_WIN_PACKAGE the folder
// it installs into.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

namespace fs = std::filesystem;

// The Wine prefix's folder of this user ("C:\users\<name>").
std::string WineUserFolder() {
    const char* prefix = std::getenv("WINEPREFIX");
    const passwd* user = ::getpwuid(::geteuid());
    if (!prefix || !user) return {};
    return std::string(prefix) + "/drive_c/users/" + user->pw_name;
}
std::string RoamingFolder() { return WineUserFolder() + "/AppData/Roaming"; }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

// The machine a Windows program is built for, from its PE header (0x8664
// x86-64, 0x14c x86); 0 when the file is no such program.
unsigned Machine(const std::string& exe) {
    const std::string bytes = ReadAll(exe);
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    const std::size_t pe = at(0x3c) | at(0x3d) << 8 | at(0x3e) << 16 | at(0x3f) << 24;
    if (pe + 6 > bytes.size() || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return at(pe + 4) | at(pe + 5) << 8;
}

// A program folder that cannot be written while it lives (and can again
// afterwards, so that the session can remove it).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) { ::chmod(path_.c_str(), 0555); }
    ~ReadOnlyFolder() { ::chmod(path_.c_str(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string path_;
};

class WinGuiReadOnlyFolderTest : public WinGuiTest {};

TEST_F(WinGuiReadOnlyFolderTest, SettingsAndBatchFilesGoToTheUsersApplicationDataFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as a user who is not root (scripts/test-windows-setup.sh)";
    const std::string own = RoamingFolder() + "/Ombrix";
    fs::remove_all(own);
    // The settings beside the program serve until the user has their own.
    MakeGameFiles();
    s.WriteSettings(s.StandardSettings(1));
    const std::string shared = ReadAll(s.programFolder() + "/ombrix.ini");
    const std::set<std::string> beside = Entries(s.programFolder());
    ReadOnlyFolder readOnly(s.programFolder());
    {
        std::ofstream probe(s.programFolder() + "/probe");
        ASSERT_FALSE(probe) << "the program folder can still be written";
    }

    console = s.StartToConsole();
    ASSERT_NE(console, 0u);
    EXPECT_EQ(Panel(), 1) << "the settings beside the program were read";
    s.Keys(console, {"ctrl+Tab", "ctrl+Tab"});
    ASSERT_TRUE(Eventually([&] { return Panel() == 3; }));
    Exit();
    EXPECT_EQ(ReadAll(s.programFolder() + "/ombrix.ini"), shared) << "the file beside the program is never written";
    ASSERT_TRUE(fs::exists(own + "/ombrix.ini")) << "no settings in " << own;
    EXPECT_EQ(Entries(s.programFolder()), beside) << "nothing new beside the program";
    const auto saved = Lines(ReadAll(own + "/ombrix.ini"));
    ASSERT_GT(saved.size(), static_cast<std::size_t>(kTabLine));
    EXPECT_EQ(Number(saved[kTabLine]), 3);

    // Started again: the user's own settings come back; Compile writes and
    // runs its batch file in the user's folder.
    console = s.StartToConsole();
    ASSERT_NE(console, 0u);
    EXPECT_EQ(Panel(), 3) << "the saved panel came back";
    s.Keys(console, {"ctrl+shift+Tab"});
    ASSERT_TRUE(Eventually([&] { return Panel() == 2; }));
    s.Keys(console, {"alt+c"});
    const auto runs = s.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u) << "the compiler and the listing's viewer";
    EXPECT_EQ(runs[0].role, "compiler");
    EXPECT_EQ(runs[1].role, "notepad");
    EXPECT_TRUE(fs::exists(own + "/~ombrilcon.bat"));
    EXPECT_FALSE(fs::exists(s.programFolder() + "/~ombrilcon.bat"));
    Settle();
    Exit();
}

class WinGuiSetupTest : public WinGuiTest {
protected:
    std::string Value(const std::string& key, const std::string& name) const {
        int status = -1;
        const std::string out = s.Probe({"regget", key, name}, &status);
        if (status != 0) return "(absent)";
        return out.substr(0, out.find_first_of("\r\n"));
    }
    bool KeyPresent(const std::string& key) const {
        int status = -1;
        s.Probe({"regkey", key}, &status);
        return status == 0;
    }
};

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ombrix";
constexpr const char* kProgId = "Ombrix.OmbrilFile";

TEST_F(WinGuiSetupTest, SilentInstallThenTheProgramAndItsFileTypesThenSilentUninstall) {
    const char* setup = std::getenv("OMBRIX_WIN_SETUP");
    if (!setup) GTEST_SKIP() << "run with OMBRIX_WIN_SETUP naming the setup program";
    const std::string folder = s.programFolder();
    ASSERT_FALSE(fs::exists(folder + "/ombrix.exe")) << "installed already";
    // A type that another program has already: Ombrix is only added to its
    // "Open with" list.
    s.Probe({"regset", "Software\\Classes\\.ocd", "", "Other.Game"});

    int status = -1;
    wingui::Run({"wine", setup, "/S"}, &status);
    ASSERT_EQ(status, 0) << "the silent install failed";
    for (const char* file : {"ombrix.exe", "uninstall.exe", "GettingStarted.htm"})
        EXPECT_TRUE(fs::exists(folder + "/" + file)) << file;
    EXPECT_EQ(Machine(folder + "/ombrix.exe"), 0x8664u) << "the 64-bit program on 64-bit Windows";

    // Apps & features.
    const std::string windowsFolder = wingui::Run({"winepath", "-w", folder});
    const std::string installed = windowsFolder.substr(0, windowsFolder.find_first_of("\r\n"));
    EXPECT_EQ(Value(kUninstallKey, "DisplayName"), kTitle);
    EXPECT_EQ(Value(kUninstallKey, "DisplayVersion"), "1.0.0");
    EXPECT_EQ(Value(kUninstallKey, "Publisher"), "The Ombrix developers");
    EXPECT_EQ(Lower(Value(kUninstallKey, "InstallLocation")), Lower(installed));
    EXPECT_EQ(Lower(Value(kUninstallKey, "DisplayIcon")), Lower(installed + "\\ombrix.exe,0"));
    EXPECT_EQ(Lower(Value(kUninstallKey, "UninstallString")), Lower("\"" + installed + "\\uninstall.exe\""));
    EXPECT_EQ(Lower(Value(kUninstallKey, "QuietUninstallString")), Lower("\"" + installed + "\\uninstall.exe\" /S"));
    EXPECT_GT(std::atol(Value(kUninstallKey, "EstimatedSize").c_str()), 100) << "kilobytes";
    const std::string shortcut =
        RoamingFolder() + "/Microsoft/Windows/Start Menu/Programs/The Ombril Design Environment.lnk";
    EXPECT_TRUE(fs::exists(shortcut));
    EXPECT_TRUE(Lower(folder).find("/appdata/local/programs/ombrix") != std::string::npos) << folder;

    // File types: ours where no program had the type, "Open with" for all.
    for (const char* ext : {".omb", ".ombril", ".i"}) EXPECT_EQ(Value(std::string("Software\\Classes\\") + ext, ""), kProgId) << ext;
    EXPECT_EQ(Value("Software\\Classes\\.ocd", ""), "Other.Game");
    for (const char* ext : {".omb", ".ombril", ".i", ".ocd"})
        EXPECT_EQ(Value(std::string("Software\\Classes\\") + ext + "\\OpenWithProgids", kProgId), "") << ext;
    const std::string command = Value(std::string("Software\\Classes\\") + kProgId + "\\shell\\open\\command", "");
    const std::string exe = "\"" + installed + "\\ombrix.exe\"";
    ASSERT_EQ(Lower(command), Lower(exe + " \"%1\""));

    // A double-click on a source file: the program the type's command line
    // names (checked above), with the file in place of %1.
    MakeGameFiles();
    s.WriteSettings(s.StandardSettings(1));
    const std::string source = WindowsName(s.games() + "/my game.omb");
    console = s.StartToConsole({source});
    ASSERT_NE(console, 0u);
    EXPECT_EQ(Panel(), 2) << "a source file opens on the Compile panel";
    Settle();
    Exit();
    const auto lines = s.SettingsLines();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kTabLine));
    EXPECT_EQ(lines[kCompileFileLine], source) << "the settings were saved beside the installed program";
    EXPECT_EQ(Number(lines[kTabLine]), 2);

    // A file of the user's own in the program folder; then the silent
    // uninstall (the uninstaller runs on from a copy of itself, so its end
    // is waited for).
    Write(folder + "/my notes.txt", "mine\r\n");
    const std::set<std::string> before = Entries(folder);
    wingui::Run({"wine", folder + "/uninstall.exe", "/S"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Eventually([&] { return !fs::exists(folder + "/uninstall.exe") && !KeyPresent(kUninstallKey); },
                           std::chrono::seconds(60)))
        << "the uninstaller did not end";
    Settle();
    std::set<std::string> kept;
    for (const char* name : {"ombrix.ini", "ombrixini.bkp", "my notes.txt", "notepad.exe"})
        if (before.count(name)) kept.insert(name);
    EXPECT_TRUE(kept.count("ombrix.ini") && kept.count("my notes.txt"));
    EXPECT_EQ(Entries(folder), kept) << "only the user's settings and own files stay";
    EXPECT_FALSE(fs::exists(shortcut));
    for (const std::string& key : {std::string("Software\\Classes\\") + kProgId, std::string("Software\\Classes\\.omb"),
                                  std::string("Software\\Classes\\.ombril"), std::string("Software\\Classes\\.i"),
                                  std::string("Software\\Classes\\Applications\\ombrix.exe"),
                                  std::string("Software\\Ombrix")})
        EXPECT_FALSE(KeyPresent(key)) << key;
    EXPECT_EQ(Value("Software\\Classes\\.ocd", ""), "Other.Game") << "the other program keeps its type";
    EXPECT_FALSE(KeyPresent("Software\\Classes\\.ocd\\OpenWithProgids"));
    s.Probe({"regdel", "Software\\Classes\\.ocd"});
}

}  // namespace
}  // namespace ombrix::wingui
