#pragma once
// One test's program: its own folder and settings, started, with helpers for
// what several tests read back (the selected panel, the settings file's
// fields, whether anything at all happened).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "WinGui.h"

namespace ombrix::wingui {

// Fields of ombrix.ini, by line (the header is line 0).
enum IniLine {
    kCompilerLine = 1,
    kBrowserLine = 11,
    kEditFileLine = 13,
    kCompileFileLine,
    kPlayFileLine,
    kExtractFileLine,
    kHideEditLine,
    kHideCompileLine,
    kHidePlayLine,
    kHideExtractLine,
    kPlayerLine,
    kTabLine,
    kFirstIncludeLine,
};

// A number field of the settings file (written with blanks around it).
inline int Number(const std::string& field) {
    try {
        return std::stoi(field);
    } catch (const std::exception&) {
        return -1;
    }
}

class WinGuiTest : public ::testing::Test {
protected:
    // A failing test leaves a picture of the screen in OMBRIX_WINGUI_SHOTS.
    void TearDown() override {
        const char* shots = std::getenv("OMBRIX_WINGUI_SHOTS");
        if (!HasFailure() || !shots) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::create_directories(shots);
        s.Shoot(std::string(shots) + "/" + info->test_suite_name() + "." + info->name() + ".png");
    }

    // The source and game files of the standard settings, the game older
    // than the source, so that Compile asks nothing.
    void MakeGameFiles() {
        Write(s.games() + "/my game.omb", "! a game\r\n");
        Write(s.games() + "/my game.ocd", "ocode");
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(s.games() + "/my game.ocd", now - std::chrono::hours(2));
        std::filesystem::last_write_time(s.games() + "/my game.omb", now - std::chrono::hours(1));
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    void Open(const Settings& settings) {
        s.WriteSettings(settings);
        console = s.StartToConsole();
        ASSERT_NE(console, 0u);
    }
    void Open(int tab = 1) {
        MakeGameFiles();
        Open(s.StandardSettings(tab));
    }

    // The tab control of the console window and its selected panel (1 to 4).
    std::uint64_t TabControl() const {
        const auto tabs = s.OfClass(console, "SysTabControl32");
        return tabs.empty() ? 0 : tabs.front().hwnd;
    }
    int Panel() const { return s.Tabs(TabControl()).second + 1; }

    // Waits until `done` holds, asking every tenth of a second.
    template <class F>
    static bool Eventually(F done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // Gives input time to have an effect, for the checks that nothing
    // happened: no run started, no window came up.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

    // The program's visible top-level windows other than the console.
    std::vector<Control> OtherWindows() const {
        const auto tree = s.Tree(console);
        const unsigned long pid = tree.empty() ? 0 : tree.front().pid;
        std::vector<Control> others;
        for (const auto& w : s.TopWindows()) {
            if (w.hwnd != console && w.pid == pid && w.right - w.left > 1) others.push_back(w);
        }
        return others;
    }

    // The visible text box holding exactly `text`.
    Control Box(std::uint64_t window, const std::string& text) const {
        for (const auto& c : s.Tree(window)) {
            if (c.cls == "Edit" && c.visible && c.text == text) return c;
        }
        ADD_FAILURE() << "no visible text box holding \"" << text << "\"";
        return {};
    }

    // Replaces the text of a box as a user does: click, select all, type.
    void Retype(std::uint64_t window, const Control& box, const std::string& text) const {
        s.Click(box);
        s.Keys(window, {"End", "shift+Home", "BackSpace"});
        s.Type(window, text);
    }

    // File > Exit through the menu bar's own key (Alt+F is taken by a box
    // on the Compile panel).
    void Exit() {
        s.Keys(console, {"F10", "Return", "x"});
        ASSERT_TRUE(s.WaitForExit()) << "File > Exit did not end the program";
    }

    Session s;
    std::uint64_t console = 0;
};

}  // namespace ombrix::wingui
