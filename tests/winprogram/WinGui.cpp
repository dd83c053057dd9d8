/*
 * Runs ombrix.exe under Wine and drives its windows from outside. A Session lays out a temporary
 * folder, starts the program there, and keeps two process ids for it: the launcher's, from Start,
 * and the Windows one, which Note reads off the first window found. What the windows show comes
 * back through Probe, whose tab-separated rows ParseControl turns into Control values, while key
 * strokes and clicks go out through xdotool. Programs that ombrix.exe starts are followed through
 * a record file named in its environment, which Runs and WaitForRuns read. The destructor needs
 * both ids to end what is left before it deletes the folder.
 */
#include "WinGui.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this; Spawn copies it for each child.
extern char** environ;

namespace fs = std::filesystem;

namespace ombrix::wingui {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The pointers lead into the given strings, so that vector must outlive the result and stay
// unchanged while it is used. The closing null is the end mark that posix_spawnp expects of both
// argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts argv[0], looked up on PATH, and returns its pid, or -1 if it could not start. The caller
// must wait for the pid. An empty cwd keeps the current folder, and a negative out throws standard
// output away.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& cwd, int out) {
    // The inherited variables go in after the caller's own, so a lookup that stops at the first
    // match finds the caller's value.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        // The copy made as descriptor 1 does not carry the close-on-exec flag that Run puts on its
        // pipe, so the child keeps this one and loses the originals.
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    auto args = Pointers(argv);
    auto envp = Pointers(env);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline reports no empty field after a final separator, so it is added here: "a\t" gives "a"
    // and "". Without it a control with no text, the last of 13 fields, would come up one short
    // and ParseControl would drop the row.
    if (!line.empty() && line.back() == by) parts.emplace_back();
    return parts;
}

// Undoes the escapes in one pass, so an escaped backslash followed by n stays a backslash and an n
// and does not become a line break. A lone backslash at the very end is kept as it is.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::uint64_t Handle(const std::string& text) {
    return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 16);
}

// Writes the handle in hex without a prefix, the same form that Handle reads back.
std::string HandleText(std::uint64_t w) {
    std::ostringstream out;
    out << std::hex << w;
    return out.str();
}

// Reads one row of probe output. A row with fewer than 13 fields gives a default Control, so
// callers can get entries that stand for no window. The process id is an optional 14th field.
Control ParseControl(const std::string& line) {
    const auto f = Split(line, '\t');
    Control c;
    if (f.size() < 13) return c;
    c.hwnd = Handle(f[0]);
    c.parent = Handle(f[1]);
    c.id = std::strtol(f[2].c_str(), nullptr, 10);
    c.cls = f[3];
    c.visible = f[4] == "1";
    c.enabled = f[5] == "1";
    // A dash marks a control without a check state, kept as -1 so that it differs from an
    // unchecked 0.
    c.check = f[6] == "-" ? -1 : std::atoi(f[6].c_str());
    c.style = std::strtoul(f[7].c_str(), nullptr, 16);
    c.left = std::atoi(f[8].c_str());
    c.top = std::atoi(f[9].c_str());
    c.right = std::atoi(f[10].c_str());
    c.bottom = std::atoi(f[11].c_str());
    // The text is unescaped only after the split, since a real tab or line break in it would have
    // cut the row apart.
    c.text = Unescape(f[12]);
    if (f.size() > 13) c.pid = std::strtoul(f[13].c_str(), nullptr, 10);
    return c;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Windows programs end lines with CR LF and getline removes only the LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Drops the mnemonic marks of a caption: "&File" gives "File" and "A && B" gives "A & B". The
// character after a mark is copied unread, which is what keeps the second of two ampersands. One
// at the very end stays.
std::string Plain(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// Runs a command to its end and returns its standard output. The status is the exit code, or -1 if
// the command did not start or was ended by a signal.
std::string Run(const std::vector<std::string>& argv, int* status) {
    int fds[2];
    // Close-on-exec keeps other children from inheriting the write end; one that held it open
    // would keep the read loop below from seeing the end.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = Spawn(argv, {}, "", fds[1]);
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    // The output is drained before waitpid, because a child that fills the pipe would block and
    // never exit. The loop ends once no process holds the write end, which is why the parent
    // closes its own copy first.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // With -1 the low seven bits are all set, so WIFEXITED is false and a command that never
    // started reports -1.
    int st = -1;
    if (pid > 0) ::waitpid(pid, &st, 0);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// Wine maps drive Z: to the root folder by default, so the path must be absolute: "/tmp/a" becomes
// "Z:\tmp\a".
std::string WindowsName(const std::string& path) {
    std::string out = "Z:" + path;
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

Session::Session() {
    build_ = Env("OMBRIX_WIN_BUILD");
    std::string pattern = (fs::temp_directory_path() / "ombrix-wingui.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so folder_ can be taken from it only
    // afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    folder_ = pattern;
    program_ = folder_ + "/program";
    // The spaces and the percent sign are special to command lines and batch files, and every game
    // path in StandardSettings carries them.
    games_ = folder_ + "/My Games 100%";
    record_ = folder_ + "/record.log";
    fs::create_directories(games_);
    std::error_code ec;
    // With a package, program_ lies outside folder_, so the destructor does not delete it and a
    // test must remove what it leaves there, such as ombrix.ini.
    const std::string package = Env("OMBRIX_WIN_PACKAGE");
    if (!package.empty()) {
        // The unpacked package, as it is: nothing copied in.
        program_ = package;
    } else {
        fs::create_directories(program_);
        fs::copy_file(build_ + "/ombrix.exe", program_ + "/ombrix.exe", ec);
        if (ec) ADD_FAILURE() << "no ombrix.exe in " << build_;
        for (const auto& page : fs::directory_iterator(OMBRIX_HELP_DIR, ec)) {
            fs::copy_file(page.path(), program_ + "/" + page.path().filename().string(), ec);
        }
    }
    // Notepad's stand-in where a program started by ombrix.exe finds it
    // before the system's: in ombrix.exe's own folder (the batch files find
    // it first on the search path, see scripts/test-windows-gui.sh).
    fs::copy_file(build_ + "/tools/notepad/notepad.exe", program_ + "/notepad.exe", ec);
    // The registry key is not part of the temporary folder, so values stored by an earlier session
    // would otherwise still be there.
    ClearGeometry();
}

Session::~Session() {
    // The program, if it still runs, and whatever it started that is still
    // there (a batch file's window, a stand-in waiting for input): the next
    // test starts on an empty screen. `wine` runs the program as a child of
    // its own, so it is ended by its Windows id first, then the launcher.
    if (windowsPid_ && pid_ > 0) Probe({"end", std::to_string(windowsPid_)});
    Probe({"endall"});
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    // Setting OMBRIX_WINGUI_KEEP to any non-empty value leaves the folder in place for a look
    // afterwards.
    if (Env("OMBRIX_WINGUI_KEEP").empty()) fs::remove_all(folder_, ec);
}

std::string Session::Tool(const std::string& name) const { return WindowsName(build_ + "/tools/" + name); }

// The paths are in Windows form because the program reads them under Wine. Only the games folder
// exists at this point; a test that needs the game files must create them.
Settings Session::StandardSettings(int tab) const {
    Settings s;
    s.CompilerPath = Tool("standin-compiler.exe");
    s.PlayerGuiPath = Tool("standin-player.exe");
    s.PlayerConsolePath = Tool("standin-player.exe");
    s.PlayerDosPath = Tool("standin-player.exe");
    s.ExtractorPath = Tool("standin-extractor.exe");
    s.EditorPath = Tool("standin-viewer.exe");
    s.WordProcessorPath = Tool("standin-viewer.exe");
    s.BrowserPath = Tool("standin-viewer.exe");
    s.AcrobatPath = Tool("standin-viewer.exe");
    const std::string games = WindowsName(games_);
    s.EditFile = games + "\\my game.omb";
    s.CompileFile = games + "\\my game.omb";
    s.PlayFile = games + "\\my game.ocd";
    s.ExtractFile = games + "\\my game.omb";
    s.HideEdit = s.HideCompile = s.HidePlay = s.HideExtract = "0";
    s.PlayerChoice = "1";
    s.SelectedTab = std::to_string(tab);
    return s;
}

void Session::WriteSettings(const Settings& settings) {
    std::ofstream out(program_ + "/ombrix.ini", std::ios::binary | std::ios::trunc);
    out << SettingsFileText(settings);
}

// A missing file and an empty one both give an empty list; SettingsFilePresent tells them apart.
std::vector<std::string> Session::SettingsLines() const {
    std::ifstream in(program_ + "/ombrix.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Lines(text.str());
}

bool Session::SettingsFilePresent() const { return fs::exists(program_ + "/ombrix.ini"); }

// pid_ must be negative on entry, which Running restores once it has seen the program end. A
// failed ASSERT leaves only this function, so the caller carries on after it.
void Session::Start(const std::vector<std::string>& args, const std::string& cwd) {
    ASSERT_LT(pid_, 0) << "the program is already running";
    std::vector<std::string> argv{"wine", program_ + "/ombrix.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Programs started by ombrix.exe can inherit OMBRIX_RECORD, and it names the same file that
    // Runs reads.
    pid_ = Spawn(argv, {"OMBRIX_RECORD=" + WindowsName(record_)}, cwd.empty() ? program_ : cwd, -1);
    ASSERT_GT(pid_, 0) << "wine did not start";
}

// The first row of the tree is taken as the window itself. If the window has already gone, the id
// known before is kept.
void Session::Note(std::uint64_t window) {
    if (!window) return;
    const auto tree = Tree(window);
    if (!tree.empty() && tree.front().pid) windowsPid_ = tree.front().pid;
}

std::uint64_t Session::Splash() {
    const std::uint64_t w = WaitWindowHolding("For Windows", 20s);
    Note(w);
    return w;
}

std::uint64_t Session::Console() {
    const std::uint64_t w = WaitWindow(kTitle, 20s);
    Note(w);
    return w;
}

// Returns 0 if either window fails to appear, so callers should assert on the result. EXPECT is
// used because gtest's ASSERT macros cannot be used in a function that returns a value.
std::uint64_t Session::StartToConsole(const std::vector<std::string>& args, const std::string& cwd) {
    Start(args, cwd);
    const std::uint64_t splash = Splash();
    EXPECT_NE(splash, 0u) << "no splash window";
    if (!splash) return 0;
    Keys(splash, {"space"});
    const std::uint64_t console = Console();
    EXPECT_NE(console, 0u) << "no console window after the splash";
    if (console) Point(console);
    return console;
}

// Asking also reaps an ended launcher. pid_ is then cleared so that the destructor cannot signal a
// pid the system has given to another process, and so that Start can be called again.
bool Session::Running() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool Session::WaitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Running is asked before the clock, so an exit during the last sleep still counts and a zero
    // timeout still gets one check.
    while (Running()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Starts another copy beside the one in pid_, which is left untouched. Returns the exit code, or
// -1 on timeout, -2 if it did not start and -3 if a signal ended it.
int Session::StartAgain(const std::vector<std::string>& args, const std::string& cwd,
                        std::chrono::milliseconds timeout, const std::function<void()>& whileRunning) {
    std::vector<std::string> argv{"wine", program_ + "/ombrix.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = Spawn(argv, {"OMBRIX_RECORD=" + WindowsName(record_)}, cwd.empty() ? program_ : cwd, -1);
    if (pid <= 0) return -2;
    if (whileRunning) whileRunning();
    // The clock starts after whileRunning returns, so the time spent there does not use up the
    // timeout.
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Every call starts a new uiprobe.exe under Wine and blocks until it ends, so the waiting commands
// do their waiting inside the probe, with the timeout passed in milliseconds.
std::string Session::Probe(const std::vector<std::string>& args, int* status) const {
    std::vector<std::string> argv{"wine", build_ + "/tools/uiprobe.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, status);
}

std::vector<Control> Session::Tree(std::uint64_t window) const {
    std::vector<Control> controls;
    for (const auto& line : Lines(Probe({"tree", HandleText(window)}))) controls.push_back(ParseControl(line));
    return controls;
}

std::vector<Control> Session::TopWindows() const {
    std::vector<Control> controls;
    for (const auto& line : Lines(Probe({"top"}))) controls.push_back(ParseControl(line));
    return controls;
}

std::uint64_t Session::WaitWindow(const std::string& title, std::chrono::milliseconds timeout) const {
    const auto lines = Lines(Probe({"wait", title, std::to_string(timeout.count())}));
    return lines.empty() ? 0 : Handle(lines[0]);
}

std::uint64_t Session::WaitWindowHolding(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto lines = Lines(Probe({"find", text, std::to_string(timeout.count())}));
    return lines.empty() ? 0 : Handle(lines[0]);
}

bool Session::WaitGone(std::uint64_t window, std::chrono::milliseconds timeout) const {
    // Stays -1 if the probe cannot run, so that case is not taken for a window that has gone.
    int status = -1;
    Probe({"gone", HandleText(window), std::to_string(timeout.count())}, &status);
    return status == 0;
}

Control Session::Focus(std::uint64_t window) const {
    for (const auto& line : Lines(Probe({"focus", HandleText(window)}))) {
        // The prefix "focus" and its tab are 6 characters; the rest is a row like those of Tree.
        // Active reads the same reply but takes the row marked "active", cutting 7.
        if (line.rfind("focus\t", 0) == 0) return ParseControl(line.substr(6));
    }
    return {};
}

Control Session::Active(std::uint64_t window) const {
    for (const auto& line : Lines(Probe({"focus", HandleText(window)}))) {
        if (line.rfind("active\t", 0) == 0) return ParseControl(line.substr(7));
    }
    return {};
}

std::string Session::DefaultButton(std::uint64_t window) const {
    const auto lines = Lines(Probe({"defid", HandleText(window)}));
    if (lines.empty() || lines[0] == "none") return "";
    const auto f = Split(lines[0], '\t');
    return f.size() > 1 ? Unescape(f[1]) : "";
}

// selected is written only if the reply has such a line, so the caller should set it beforehand.
std::vector<std::string> Session::Items(std::uint64_t control, int* selected) const {
    std::vector<std::string> items;
    for (const auto& line : Lines(Probe({"items", HandleText(control)}))) {
        if (line.rfind("item\t", 0) == 0) items.push_back(Unescape(line.substr(5)));
        if (line.rfind("selected\t", 0) == 0 && selected) *selected = std::atoi(line.c_str() + 9);
    }
    return items;
}

std::pair<int, int> Session::Tabs(std::uint64_t control) const {
    const auto lines = Lines(Probe({"tabs", HandleText(control)}));
    if (lines.empty()) return {-1, -1};
    const auto f = Split(lines[0], '\t');
    return {std::atoi(f[0].c_str()), f.size() > 1 ? std::atoi(f[1].c_str()) : -1};
}

// A value counts only with exit code 0 and a line of output; "(absent)" keeps a missing value
// apart from one that is an empty string.
std::string Session::RegistryValue(const std::string& name) const {
    int status = -1;
    const auto lines = Lines(Probe({"regget", kGeometryKey, name}, &status));
    return status == 0 && !lines.empty() ? lines[0] : "(absent)";
}

void Session::SetRegistryValue(const std::string& name, const std::string& value) const {
    int status = -1;
    Probe({"regset", kGeometryKey, name, value}, &status);
    EXPECT_EQ(status, 0) << "could not store " << name;
}

void Session::SetRegistryNumber(const std::string& name, unsigned long value) const {
    int status = -1;
    Probe({"regnumber", kGeometryKey, name, std::to_string(value)}, &status);
    EXPECT_EQ(status, 0) << "could not store " << name;
}

// Only the four edges of the result are filled in; Control serves here as a plain rectangle.
Control Session::WorkArea() const {
    Control area;
    const auto lines = Lines(Probe({"workarea"}));
    if (lines.empty() || std::sscanf(lines[0].c_str(), "%d\t%d\t%d\t%d", &area.left, &area.top, &area.right,
                                     &area.bottom) != 4)
        ADD_FAILURE() << "no work area";
    return area;
}

void Session::ClearGeometry() const { Probe({"regdel", kGeometryKey}); }

// Takes the caption with or without its mark: "&Save" is found by "&Save" and by "Save". Hidden
// controls are passed over, and finding none fails the test. FindAll includes hidden ones and may
// return an empty list.
Control Session::Find(std::uint64_t window, const std::string& caption) const {
    for (const auto& c : Tree(window)) {
        if (c.visible && (c.text == caption || Plain(c.text) == caption)) return c;
    }
    ADD_FAILURE() << "no visible control \"" << caption << "\" in window " << HandleText(window);
    return {};
}

std::vector<Control> Session::FindAll(std::uint64_t window, const std::string& caption) const {
    std::vector<Control> found;
    for (const auto& c : Tree(window)) {
        if (c.text == caption || Plain(c.text) == caption) found.push_back(c);
    }
    return found;
}

std::vector<Control> Session::OfClass(std::uint64_t window, const std::string& cls) const {
    std::vector<Control> found;
    for (const auto& c : Tree(window)) {
        if (c.cls == cls) found.push_back(c);
    }
    return found;
}

// Reads the control afresh; a Control held from before is a snapshot and does not follow changes
// in state or position.
Control Session::Get(std::uint64_t window, std::uint64_t hwnd) const {
    for (const auto& c : Tree(window)) {
        if (c.hwnd == hwnd) return c;
    }
    return {};
}

void Session::Point(std::uint64_t window) const {
    const auto tree = Tree(window);
    if (tree.empty()) return;
    const Control& w = tree.front();
    // Inside the window, near its lower left corner, where no control sits.
    Run({"xdotool", "mousemove", std::to_string(w.left + 4), std::to_string(w.bottom - 4)});
}

// The window is not named to xdotool; it only decides where Point puts the pointer before the keys
// are sent. Each entry is a key or a chord such as "alt+h", sent 60 ms apart.
void Session::Keys(std::uint64_t window, const std::vector<std::string>& keys) const {
    Point(window);
    std::vector<std::string> argv{"xdotool", "key", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Run(argv);
}

void Session::Type(std::uint64_t window, const std::string& text) const {
    Point(window);
    Run({"xdotool", "type", "--delay", "25", text});
}

void Session::Click(const Control& control) const {
    ASSERT_NE(control.hwnd, 0u) << "no control to click";
    // The centre in screen coordinates: edges 100 and 180 give 140. They date from when the
    // control was read, so read it again if the window has moved.
    ClickAt((control.left + control.right) / 2, (control.top + control.bottom) / 2);
}

void Session::ClickAt(int x, int y) const {
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

std::vector<test::StandinRun> Session::Runs() const { return test::ReadRecord(record_); }

// The count is compared with the whole record, not with runs since the last call. On timeout the
// shorter list is returned without a failure, so the caller must check its size; more runs than
// asked for can also come back.
std::vector<test::StandinRun> Session::WaitForRuns(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    auto runs = Runs();
    while (runs.size() < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        runs = Runs();
    }
    return runs;
}

void Session::Shoot(const std::string& path) const { Run({"import", "-window", "root", path}); }

}  // namespace ombrix::wingui
