// A second start of ombrix.exe on the same settings, as Explorer's "Open with"
// makes it: it hands its file to the running console window and ends; a
// stopped running program leaves it to run on its own.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

namespace fs = std::filesystem;

// The processes of ombrix.exe in this test's Wine prefix (never those of
// another prefix on the machine).
std::vector<pid_t> ProgramProcesses() {
    const char* prefix = std::getenv("WINEPREFIX");
    std::vector<pid_t> out;
    if (!prefix) return out;
    const std::string wanted = std::string("WINEPREFIX=") + prefix;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        auto read = [&](const char* what) {
            std::ifstream in(entry.path() / what, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string cmdline = read("cmdline"), environ = read("environ");
        if (cmdline.find("ombrix.exe") == std::string::npos) continue;
        std::size_t at = 0;
        for (std::size_t end; (end = environ.find('\0', at)) != std::string::npos; at = end + 1) {
            if (environ.compare(at, end - at, wanted) == 0) {
                out.push_back(static_cast<pid_t>(std::stoi(name)));
                break;
            }
        }
    }
    return out;
}

// The visible X windows with exactly this title.
std::size_t WindowsTitled(const std::string& title) {
    std::size_t n = 0;
    for (char ch : Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"})) n += ch == '\n';
    return n;
}

class WinGuiHandOver : public WinGuiTest {
protected:
    void SetUp() override {
        MakeGameFiles();
        for (const char* name : {"castle.omb", "rooms.i", "castle.ocd"}) Write(s.games() + "/" + name, "text\r\n");
        fs::create_directories(s.games() + "/sub");
        Open(s.StandardSettings(4));
    }
    std::string Win(const std::string& name) const { return WindowsName(s.games() + "/" + name); }
    // The consoles of every program on the screen.
    std::size_t Consoles() const {
        std::size_t n = 0;
        for (const auto& w : s.TopWindows()) n += w.text == kTitle && w.visible;
        return n;
    }
    std::vector<std::string> SavedFiles() const {
        const auto lines = s.SettingsLines();
        if (lines.size() <= kExtractFileLine) return {};
        return {lines[kEditFileLine], lines[kCompileFileLine], lines[kPlayFileLine], lines[kExtractFileLine]};
    }
};

TEST_F(WinGuiHandOver, ASecondStartShowsItsFileInTheRunningWindowAndEnds) {
    const std::string source = Win("castle.omb"), include = Win("rooms.i");
    const std::string game = WindowsName(s.games() + "/sub") + "\\..\\castle.ocd";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string cwd;
        int tab;                  // the panel in view afterwards, 1 to 4
        std::string shown;        // what its file box shows
        std::string message;      // a refusal, over the running window
    };
    // Each case follows the one before it, in the same running window.
    const Case cases[] = {
        {"a source file", {source}, "", 2, source, ""},
        {"an include file by a relative name", {"rooms.i"}, s.games(), 1, include, ""},
        {"a game file by a name relative to a sub-folder", {"..\\castle.ocd"}, s.games() + "/sub", 3, game, ""},
        {"a missing file", {"lost.omb"}, s.games(), 3, game, "File \"" + Win("lost.omb") + "\" not found."},
        {"no file", {}, s.games(), 3, game, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(s.StartAgain(t.args, t.cwd, 20s), 0) << "the second start ended by itself";
        if (!t.message.empty()) {
            const std::uint64_t box = s.WaitWindowHolding(t.message);
            ASSERT_NE(box, 0u) << "no message over the running window";
            s.Click(s.Find(box, "OK"));
            ASSERT_TRUE(s.WaitGone(box));
        }
        EXPECT_TRUE(Eventually([&] { return Panel() == t.tab; })) << "panel " << Panel();
        EXPECT_EQ(Box(console, t.shown).visible, true);
        EXPECT_TRUE(OtherWindows().empty()) << "a window besides the console came up";
        EXPECT_EQ(Consoles(), 1u) << "a second console window came up";
    }
    s.Keys(console, {"alt+F4"});
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(SavedFiles(), (std::vector<std::string>{include, source, game, source}));
}

TEST_F(WinGuiHandOver, AStoppedRunningProgramLeavesTheSecondStartToRunOnItsOwn) {
    // Every process of the running program: Wine's launcher and the
    // program's own process.
    const std::vector<pid_t> running = ProgramProcesses();
    ASSERT_FALSE(running.empty());
    for (pid_t pid : running) ::kill(pid, SIGSTOP);
    bool ownWindow = false;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration tookToShow{};
    const int status = s.StartAgain({Win("castle.omb")}, s.games(), 15s, [&] {
        // Once it has given up on the stopped program it runs on its own: its
        // message that it will not save comes up, titled as the console is.
        // Only the X server is asked: a Windows program that asks the stopped
        // one's windows would wait for it.
        ownWindow = Eventually([] { return WindowsTitled(kTitle) >= 2; }, 12s);
        tookToShow = std::chrono::steady_clock::now() - start;
    });
    for (pid_t pid : running) ::kill(pid, SIGCONT);
    EXPECT_EQ(status, -1) << "it ran on its own until it was ended";
    EXPECT_TRUE(ownWindow) << "no window of its own";
    EXPECT_LT(tookToShow, 8s) << "the bound to give up is about two seconds (plus Wine's start)";
    // The running program goes on as before, without the file of the start
    // that gave up on it.
    EXPECT_EQ(Panel(), 4);
    EXPECT_EQ(Box(console, s.StandardSettings(4).ExtractFile).visible, true);
    EXPECT_EQ(s.StartAgain({Win("castle.ocd")}, s.games(), 20s), 0);
    EXPECT_TRUE(Eventually([&] { return Panel() == 3; }));
}

}  // namespace
}  // namespace ombrix::wingui
