#pragma once
// Drives the real ombrix.exe under Wine as a user would: keys and clicks go
// through the X server (xdotool), and what the windows show is read back with
// the probe (tests/wine/tools/uiprobe.cpp) running in the same Wine prefix.
// The environment comes from scripts/test-windows-gui.sh: WINEPREFIX, DISPLAY
// (an X server of its own with a window manager) and OMBRIX_WIN_BUILD, the
// cross build that holds ombrix.exe, the help pages and tools/.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Recording.h"
#include "app/Settings.h"

namespace ombrix::wingui {

using namespace std::chrono_literals;

// One window as the probe sees it.
struct Control {
    std::uint64_t hwnd = 0, parent = 0;
    long id = 0;
    std::string cls;
    bool visible = false, enabled = false;
    int check = -1;  // 0, 1 or 2 for boxes and option buttons, else -1
    unsigned long style = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    unsigned long pid = 0;  // the Windows process it belongs to
};

// The text of a control with its access-key marker taken out ("&Edit" -> "Edit").
std::string Plain(const std::string& caption);

// Runs a program with its arguments (no shell), waits for it and gives its
// standard output; `status` gets its exit status.
std::string Run(const std::vector<std::string>& argv, int* status = nullptr);

// The name of a file of this machine as Windows programs under Wine see it.
std::string WindowsName(const std::string& path);

// The stored window geometry's key under HKEY_CURRENT_USER.
inline constexpr const char* kGeometryKey =
    "Software\\VB and VBA Program Settings\\The Ombril Design Environment\\Settings";
inline constexpr const char* kTitle = "The Ombril Design Environment";

// A program folder of its own with ombrix.exe and its help pages, a games
// folder whose names hold blanks and %, the stand-ins' record, and the
// running program.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& folder() const { return folder_; }         // this test's own folder
    const std::string& programFolder() const { return program_; }  // holds ombrix.exe
    const std::string& games() const { return games_; }            // "My Games 100%"
    std::string Tool(const std::string& name) const;                // a stand-in, Windows name

    // A settings record whose locations name the stand-ins, with the four
    // file names in the games folder, every option shown, and `tab` selected.
    Settings StandardSettings(int tab = 1) const;
    void WriteSettings(const Settings& settings);
    // The settings file's lines as the program left them (empty when none).
    std::vector<std::string> SettingsLines() const;
    bool SettingsFilePresent() const;

    // Starts ombrix.exe; Splash() waits for its splash window, Console() for
    // the console window (after the splash has been dismissed).
    // `args` follow the program's name on its command line; `cwd` is its
    // current folder (the program's own folder when empty).
    void Start(const std::vector<std::string>& args = {}, const std::string& cwd = "");
    std::uint64_t Splash();
    std::uint64_t Console();
    // Starts, dismisses the splash with a key and gives the console window.
    std::uint64_t StartToConsole(const std::vector<std::string>& args = {}, const std::string& cwd = "");
    bool Running();
    // Waits for the program to end by itself; false when it did not.
    bool WaitForExit(std::chrono::milliseconds timeout = 15s);
    // Another start of the same ombrix.exe beside the one that runs, from
    // `cwd`: waits up to `timeout` for it to end and gives its exit status,
    // or -1 when it was still running then (it has been ended).
    // `whileRunning` is called once it has started.
    int StartAgain(const std::vector<std::string>& args, const std::string& cwd, std::chrono::milliseconds timeout,
                   const std::function<void()>& whileRunning = {});

    // The probe.
    std::string Probe(const std::vector<std::string>& args, int* status = nullptr) const;
    std::vector<Control> Tree(std::uint64_t window) const;
    std::vector<Control> TopWindows() const;
    // A visible top-level window with this title / holding a control with
    // this text; 0 when none comes in time.
    std::uint64_t WaitWindow(const std::string& title, std::chrono::milliseconds timeout = 10s) const;
    std::uint64_t WaitWindowHolding(const std::string& text, std::chrono::milliseconds timeout = 10s) const;
    bool WaitGone(std::uint64_t window, std::chrono::milliseconds timeout = 10s) const;
    // The control that has the keyboard focus in the window's thread.
    Control Focus(std::uint64_t window) const;
    Control Active(std::uint64_t window) const;
    // The default button's id and caption through DM_GETDEFID ("" when none).
    std::string DefaultButton(std::uint64_t window) const;
    // A list box's or combo box's items, and its selection (-1 none).
    std::vector<std::string> Items(std::uint64_t control, int* selected = nullptr) const;
    // The tab control's tab count and selected tab (0-based).
    std::pair<int, int> Tabs(std::uint64_t control) const;
    std::string RegistryValue(const std::string& name) const;
    void SetRegistryValue(const std::string& name, const std::string& value) const;
    // A number (REG_DWORD) where the program keeps text.
    void SetRegistryNumber(const std::string& name, unsigned long value) const;
    // The primary screen's work area: left, top, right, bottom.
    Control WorkArea() const;
    void ClearGeometry() const;

    // The visible control with this caption (access-key marker and all, or
    // without it) in the window; fails the test when there is none.
    Control Find(std::uint64_t window, const std::string& caption) const;
    // Every control, visible or not, with this caption or class.
    std::vector<Control> FindAll(std::uint64_t window, const std::string& caption) const;
    std::vector<Control> OfClass(std::uint64_t window, const std::string& cls) const;
    Control Get(std::uint64_t window, std::uint64_t hwnd) const;

    // Input, as a user gives it; the pointer rests on the window first.
    void Point(std::uint64_t window) const;
    void Keys(std::uint64_t window, const std::vector<std::string>& keys) const;
    void Type(std::uint64_t window, const std::string& text) const;
    void Click(const Control& control) const;
    void ClickAt(int x, int y) const;

    // The stand-ins' complete runs so far / once `count` are there.
    std::vector<test::StandinRun> Runs() const;
    std::vector<test::StandinRun> WaitForRuns(std::size_t count, std::chrono::milliseconds timeout = 30s) const;

    // Screenshot of the whole screen into `path` (for looking at a failure).
    void Shoot(const std::string& path) const;

private:
    std::string folder_, program_, games_, record_, build_;
    pid_t pid_ = -1;
    unsigned long windowsPid_ = 0;  // ombrix.exe's own id, once a window of it is seen
    void Note(std::uint64_t window);
};

}  // namespace ombrix::wingui
