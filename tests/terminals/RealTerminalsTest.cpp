// Compile and Play through real terminals, each chosen the way a user's
// machine chooses it: x-terminal-emulator on the PATH pointing at the
// terminal's registered alternative. Needs an X display with a window
// manager and the terminals installed (scripts/test-terminals.sh sets that
// up). The program folder is named like a command: it must never run one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <iostream>
#include <set>
#include <sstream>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "console/CompilePanel.h"
#include "console/PlayPanel.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;
namespace fs = std::filesystem;

namespace {

const std::string kTools = OMBRIX_TOOLS_DIR;

// A command's standard output (the command is our own fixed text).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

std::set<std::string> VisibleWindows() {
    std::set<std::string> out;
    std::istringstream lines(Output("xdotool search --onlyvisible --name . 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// A window's title as the window manager shows it: _NET_WM_NAME, else
// WM_NAME decoded from its encoding (xterm sends compound text).
std::string WindowName(const std::string& id) {
    std::istringstream lines(Output("xprop -id " + id + " _NET_WM_NAME WM_NAME 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        auto open = line.find(" = \"");
        if (open != std::string::npos && line.size() > open + 4) return line.substr(open + 4, line.size() - open - 5);
    }
    return {};
}

// The visible windows whose name holds `text`.
std::set<std::string> WindowsNamed(const std::string& text) {
    std::set<std::string> out;
    std::istringstream lines(Output("xdotool search --onlyvisible --name '" + text + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// Width and height of a window.
std::pair<int, int> WindowSize(const std::string& id) {
    std::istringstream lines(Output("xdotool getwindowgeometry " + id + " 2>/dev/null"));
    int w = 0, h = 0;
    for (std::string line; std::getline(lines, line);)
        if (auto p = line.find("Geometry: "); p != std::string::npos) std::sscanf(line.c_str() + p, "Geometry: %dx%d", &w, &h);
    return {w, h};
}

std::pair<int, int> ScreenSize() {
    int w = 0, h = 0;
    std::sscanf(Output("xdotool getdisplaygeometry").c_str(), "%d %d", &w, &h);
    return {w, h};
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

struct TerminalCase {
    const char* name;
    const char* alternative;  // what Debian registers as x-terminal-emulator
    bool takesTitle;
    bool maximizes;
};

const TerminalCase kTerminals[] = {
    {"xterm", "/usr/bin/lxterm", true, true},
    {"xfce4-terminal", "/usr/bin/xfce4-terminal.wrapper", true, true},
    {"konsole", "/usr/bin/konsole", false, false},
    {"kitty", "/usr/bin/kitty", true, true},
    {"terminology", "/usr/bin/terminology", true, true},
    {"sakura", "/usr/bin/sakura", false, true},
};

class RealTerminals : public ::testing::TestWithParam<TerminalCase> {};

}  // namespace

TEST_P(RealTerminals, CompileAndPlayRunWholeInATitledWindowThatWaitsForEnter) {
    const TerminalCase& t = GetParam();
    ASSERT_TRUE(fs::exists(t.alternative)) << t.alternative << " is not installed";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";

    TempFolder root{"ombrix-terminal"};
    TempFolder path{"ombrix-xte"};
    TempFolder runtime{"ombrix-rt"};
    ::chmod(runtime.str().c_str(), 0700);
    fs::create_symlink(t.alternative, path / "x-terminal-emulator");
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", (path.str() + ":" + oldPath).c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    const std::string record = root.str() + "/record.log";
    ::setenv("OMBRIX_RECORD", record.c_str(), 1);

    // A program folder whose name would run a command if a terminal ever
    // read the script's path as shell text, and a games folder with a blank,
    // quotes and a dollar sign.
    const fs::path programFolder = root / "a$(touch pwned)b c";
    const fs::path games = root / "my 'games' $x";
    fs::create_directories(programFolder);
    fs::create_directories(games);
    std::ofstream(games / "mygame.omb") << "! source\n";
    std::ofstream(games / "mygame.ocd") << "game";
    std::ofstream(games / "my 'log' $y.log") << "look\nquit\n";
    fs::create_directories(path / "bin");
    fs::create_symlink(kTools + "/standin-viewer", path / "xdg-open");

    PosixPlatform platform{PosixPlatform::Options{programFolder.string(), ""}};
    RecordingUi ui;
    App app{platform, ui};
    app.settings.CompilerPath = kTools + "/standin-compiler";
    app.settings.PlayerConsolePath = kTools + "/standin-player";
    auto chosen = platform.ChooseTerminal();
    ASSERT_TRUE(chosen.ok()) << chosen.description();
    std::cout << t.name << ": x-terminal-emulator -> " << t.alternative << " runs " << chosen.value().program << " ("
              << chosen.value().kind << ")\n";

    struct Run {
        std::string action;
        bool maximized;
        std::size_t runs;  // stand-in runs it makes
    };
    std::size_t expected = 0;
    for (const Run& run : {Run{"Compile", false, 2}, Run{"Play", true, 1}}) {
        SCOPED_TRACE(run.action);
        const auto before = VisibleWindows();
        if (run.action == "Compile") {
            CompilePanel compile{app};
            compile.txtFname.SetText((games / "mygame.omb").string());
            compile.btnCompile.Click();
        } else {
            // A replay, so that the player ends by itself.
            PlayPanel play{app};
            play.optPlayer.UserClick(1);
            play.txtFnameP.SetText((games / "mygame.ocd").string());
            play.chkPlayback.UserClick();
            play.txtLogfile.SetText("my 'log' $y.log");
            play.btnPlay.Click();
        }
        for (const auto& m : ui.messages)
            if (m.title != "Game newer than Source") ADD_FAILURE() << m.text;
        ui.messages.clear();
        expected += run.runs;
        auto runs = WaitForRuns(record, expected);
        ASSERT_EQ(runs.size(), expected);
        EXPECT_EQ(fs::path(runs[expected - run.runs].cwd), fs::canonical(games));
        EXPECT_EQ(runs[expected - run.runs].args.front(), "mygame");

        // The window stays after its programs have ended.
        std::string window;
        ASSERT_TRUE(WaitFor(
            [&] {
                // By its title where the terminal takes one, else the window
                // that came.
                for (const auto& w : t.takesTitle ? WindowsNamed(run.action + " mygame") : VisibleWindows())
                    if (!before.count(w)) window = w;
                return !window.empty();
            },
            std::chrono::seconds(20)))
            << "no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(VisibleWindows().count(window)) << "the window closed by itself";
        const std::string title = "Ombrix \xe2\x80\x93 " + run.action + " mygame";
        const std::string name = WindowName(window);
        if (t.takesTitle) {
            EXPECT_EQ(name, title);
        }
        const auto [w, h] = WindowSize(window);
        const auto [sw, sh] = ScreenSize();
        const bool full = w >= sw * 9 / 10 && h >= sh * 8 / 10;
        std::cout << t.name << " " << run.action << ": window \"" << name << "\" " << w << "x" << h << " of " << sw
                  << "x" << sh << "\n";
        if (run.maximized && t.maximizes) {
            EXPECT_TRUE(full) << w << "x" << h;
        }

        // Enter closes it. (A terminal that starts for the first time may
        // still be setting itself up and miss the first key: up to three.)
        bool closed = false;
        for (int press = 0; press < 3 && !closed; ++press) {
            Output("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool key --clearmodifiers Return");
            closed = WaitFor([&] { return !VisibleWindows().count(window); }, std::chrono::seconds(5));
        }
        EXPECT_TRUE(closed) << "Enter did not close the window";
    }
    for (const auto& entry : fs::recursive_directory_iterator(root.str()))
        EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(fs::is_empty(runtime.str() + "/ombrix")) << "a run's script was left behind";
    ::setenv("PATH", oldPath.c_str(), 1);
}

INSTANTIATE_TEST_SUITE_P(Debian, RealTerminals, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<TerminalCase>& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
