// Files opened in ombrix.exe from outside its window: a file named on its
// command line, and files dragged onto it (X drag and drop, which Wine turns
// into WM_DROPFILES for a window that accepts files).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "WinGuiFixture.h"

namespace ombrix::wingui {
namespace {

namespace fs = std::filesystem;

const char* kTypes = "Ombrix opens Ombril source files (.omb, .ombril), include files (.i) and game files (.ocd).";

// A Cyrillic folder and a Japanese file name (UTF-8 here, on the Linux
// side), which the Western code page of the prefix (1252) cannot write.
const std::string kOutsideFolder = "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0";  // Папка
const std::string kOutsideFile = "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0.omb";     // ゲーム.omb

bool PlainAscii(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; });
}

// The Linux file a Windows name leads to (Wine resolves short names).
std::string UnixName(const std::string& windowsName) {
    std::string out = Run({"winepath", "-u", windowsName});
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The refusal of a name in the Cyrillic folder that has no short form
// (`shown`: the name as code page 1252 shows it).
std::string NoShortFormMessage(const std::string& shown) {
    return "The name \"" + shown +
           "\" holds characters that the system's language (code page 1252) cannot write, and it has no short name "
           "that could stand for it. Please choose a file in a folder whose name the system's language can write, "
           "or rename the file or folder.";
}

class WinGuiOpenFiles : public WinGuiTest {
protected:
    void SetUp() override {
        MakeGameFiles();
        for (const char* name : {"castle.omb", "words.ombril", "rooms.i", "castle.ocd", "notes.txt"})
            Write(s.games() + "/" + name, "text\r\n");
        fs::create_directories(s.games() + "/level.omb");
        fs::create_directories(s.games() + "/" + kOutsideFolder);
        Write(OutsideSource(), "text\r\n");
    }
    std::string OutsideSource() const { return s.games() + "/" + kOutsideFolder + "/" + kOutsideFile; }
    // A name in the Cyrillic folder as the program shows it, "?" for each
    // letter that the code page cannot write.
    std::string OutsideShown(const std::string& name) const { return WindowsName(s.games()) + "\\?????\\" + name; }
    std::string Win(const std::string& name) const { return WindowsName(s.games() + "/" + name); }
    // The four file names the program saved, Edit to Spelling.
    std::vector<std::string> SavedFiles() const {
        const auto lines = s.SettingsLines();
        if (lines.size() <= kExtractFileLine) return {};
        return {lines[kEditFileLine], lines[kCompileFileLine], lines[kPlayFileLine], lines[kExtractFileLine]};
    }
    std::vector<std::string> StandardFiles() const {
        const Settings st = s.StandardSettings();
        return {st.EditFile, st.CompileFile, st.PlayFile, st.ExtractFile};
    }
    int SavedTab() const {
        const auto lines = s.SettingsLines();
        return lines.size() > kTabLine ? Number(lines[kTabLine]) : -1;
    }
    // Closes the console window with its close command (Alt+F4), which saves
    // the settings as File > Exit does: on the Compile panel Alt+F is the
    // access key of "List full sourcecode", not of the File menu.
    void Close() {
        s.Keys(console, {"alt+F4"});
        ASSERT_TRUE(s.WaitForExit()) << "the close command did not end the program";
    }
    // Gives the console window the keyboard back from the drag source with a
    // click near its lower left corner, where no control sits.
    void Activate() {
        const Control window = s.Tree(console).front();
        s.ClickAt(window.left + 4, window.bottom - 4);
    }
    // Closes the message box holding `text` with its OK button (after a
    // drop the window the files came from may keep the keyboard); false when
    // none came.
    bool Dismiss(const std::string& text) {
        const std::uint64_t box = s.WaitWindowHolding(text);
        if (!box) return false;
        s.Click(s.Find(box, "OK"));
        return s.WaitGone(box);
    }
};

TEST_F(WinGuiOpenFiles, EachKindOfArgumentOpensInItsBoxesOnItsPanel) {
    struct Case {
        std::vector<std::string> args;  // as given; the name each box gets
        std::string cwd;
        std::string name;
        int tab;
        bool edit, compile, play, spelling;
    };
    const Case cases[] = {
        {{Win("castle.omb")}, "", Win("castle.omb"), 2, true, true, false, true},
        {{Win("words.ombril")}, "", Win("words.ombril"), 2, true, true, false, true},
        {{Win("rooms.i")}, "", Win("rooms.i"), 1, true, false, false, false},
        {{Win("castle.ocd")}, "", Win("castle.ocd"), 3, false, false, true, false},
        // A relative name, taken against the current folder.
        {{"castle.ocd"}, s.games(), Win("castle.ocd"), 3, false, false, true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.args.front());
        s.WriteSettings(s.StandardSettings(4));
        console = s.StartToConsole(t.args, t.cwd);
        ASSERT_NE(console, 0u);
        EXPECT_EQ(Panel(), t.tab);
        EXPECT_TRUE(OtherWindows().empty()) << "a window besides the console came up";
        Close();
        const auto standard = StandardFiles();
        EXPECT_EQ(SavedFiles(), (std::vector<std::string>{t.edit ? t.name : standard[0], t.compile ? t.name : standard[1],
                                                          t.play ? t.name : standard[2],
                                                          t.spelling ? t.name : standard[3]}));
        EXPECT_EQ(SavedTab(), t.tab);
    }
}

TEST_F(WinGuiOpenFiles, AMissingOrWrongArgumentIsRefusedAfterTheSplash) {
    struct Case {
        std::string arg, message;
    };
    const Case cases[] = {
        {Win("lost.omb"), "File \"" + Win("lost.omb") + "\" not found."},
        {Win("notes.txt"), "Cannot open \"" + Win("notes.txt") + "\": " + kTypes},
        {Win("level.omb"), "\"" + Win("level.omb") + "\" is a folder, not a file."},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.arg);
        s.WriteSettings(s.StandardSettings(4));
        s.Start({t.arg});
        const std::uint64_t splash = s.Splash();
        ASSERT_NE(splash, 0u);
        EXPECT_EQ(s.WaitWindowHolding(t.message, std::chrono::milliseconds(1500)), 0u) << "a message over the splash";
        s.Keys(splash, {"space"});
        EXPECT_TRUE(Dismiss(t.message)) << "no message after the splash";
        console = s.Console();
        ASSERT_NE(console, 0u);
        EXPECT_EQ(Panel(), 4);
        Close();
        EXPECT_EQ(SavedFiles(), StandardFiles());
    }
}

TEST_F(WinGuiOpenFiles, ANameOutsideTheCodePageOpensAsItsShortFormAndCompiles) {
    s.WriteSettings(s.StandardSettings(4));
    console = s.StartToConsole({WindowsName(OutsideSource())});
    ASSERT_NE(console, 0u);
    EXPECT_EQ(Panel(), 2);
    EXPECT_TRUE(OtherWindows().empty()) << "a window besides the console came up";
    s.Keys(console, {"alt+c"});
    const auto runs = s.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].role, "compiler");
    ASSERT_FALSE(runs[0].args.empty());
    // The compiler runs in the folder's short form with the file's short
    // base name, which lead to that very file.
    const std::string base = runs[0].args[0];
    EXPECT_TRUE(PlainAscii(base) && base.size() <= 8) << base;
    EXPECT_TRUE(PlainAscii(runs[0].cwd)) << runs[0].cwd;
    EXPECT_EQ(UnixName(runs[0].cwd + "\\" + base + ".omb"), OutsideSource());
    Close();
    const auto saved = SavedFiles();
    ASSERT_EQ(saved.size(), 4u);
    for (int box : {0, 1, 3}) {
        EXPECT_TRUE(PlainAscii(saved[static_cast<std::size_t>(box)])) << saved[static_cast<std::size_t>(box)];
        EXPECT_EQ(UnixName(saved[static_cast<std::size_t>(box)]), OutsideSource());
    }
}

TEST_F(WinGuiOpenFiles, ANameOutsideTheCodePageChosenInTheFileChooserComesInAsItsShortForm) {
    Open(2);
    s.Keys(console, {"alt+b"});
    const std::uint64_t chooser = s.WaitWindow("Select source code file");
    ASSERT_NE(chooser, 0u) << "no file chooser";
    // The name pasted into the chooser's own box (xdotool cannot type
    // letters beyond the keyboard's into a Windows program): the X
    // clipboard holds it in UTF-8, which Wine gives the box in full.
    const std::string clip = s.folder() + "/clip.txt";
    Write(clip, WindowsName(OutsideSource()));
    wingui::Run({"sh", "-c", "xclip -selection clipboard -loops 1 -i \"$0\" </dev/null >/dev/null 2>&1 &", clip});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.Keys(chooser, {"ctrl+v"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.Keys(chooser, {"Return"});
    ASSERT_TRUE(s.WaitGone(chooser));
    EXPECT_TRUE(OtherWindows().empty()) << "a window came up for a name with a short form";
    s.Keys(console, {"alt+c"});
    const auto runs = s.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].role, "compiler");
    ASSERT_FALSE(runs[0].args.empty());
    EXPECT_TRUE(PlainAscii(runs[0].cwd)) << runs[0].cwd;
    EXPECT_EQ(UnixName(runs[0].cwd + "\\" + runs[0].args[0] + ".omb"), OutsideSource());
    Close();
    const auto saved = SavedFiles();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(PlainAscii(saved[1])) << saved[1];
    EXPECT_EQ(UnixName(saved[1]), OutsideSource());
}

TEST_F(WinGuiOpenFiles, ANameOutsideTheCodePageWithoutAShortFormIsRefused) {
    s.WriteSettings(s.StandardSettings(4));
    s.Start({WindowsName(s.games() + "/" + kOutsideFolder + "/new.omb")});
    const std::uint64_t splash = s.Splash();
    ASSERT_NE(splash, 0u);
    s.Keys(splash, {"space"});
    EXPECT_TRUE(Dismiss(NoShortFormMessage(OutsideShown("new.omb")))) << "no message after the splash";
    console = s.Console();
    ASSERT_NE(console, 0u);
    Close();
    EXPECT_EQ(SavedFiles(), StandardFiles());
}

TEST_F(WinGuiOpenFiles, HelpAndVersionPrintTheirTextAndEnd) {
    int status = -1;
    const std::string version = wingui::Run({"wine", s.programFolder() + "/ombrix.exe", "--version"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version.rfind("ombrix (The Ombril Design Environment) ", 0), 0u) << version;
    const std::string help = wingui::Run({"wine", s.programFolder() + "/ombrix.exe", "--help"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(help.rfind("Usage: ombrix.exe [FILE]", 0), 0u) << help;
    EXPECT_TRUE(s.TopWindows().empty()) << "a window came up";
}

#ifdef OMBRIX_DRAG_SOURCE
// Drags files with the drag source onto the point (x, y), one drag for each
// press of the mouse button on it.
class Dragger {
public:
    Dragger(const Session& s, const std::vector<std::string>& drags) : results_(s.folder() + "/drops") {
        std::vector<std::string> argv{"env", "DRAG_SOURCE_X=800", "DRAG_SOURCE_Y=40", OMBRIX_DRAG_SOURCE, results_};
        argv.insert(argv.end(), drags.begin(), drags.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        const std::string found = Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "ombrix drag source"});
        const std::string geometry = Run({"xdotool", "getwindowgeometry", "--shell", found.substr(0, found.find('\n'))});
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x, &y, &w, &h);
        x_ = x + w / 2;
        y_ = y + h / 2;
    }
    ~Dragger() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The next drag, dropped at (x, y); false when the drag source did not
    // see it end.
    bool DropAt(int x, int y) {
        ++count_;
        auto move = [](int px, int py) { Run({"xdotool", "mousemove", std::to_string(px), std::to_string(py)}); };
        auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        move(x_, y_);
        pause(200);
        Run({"xdotool", "mousedown", "1"});
        pause(300);
        for (int step = 1; step <= 4; ++step) {
            move(x_ + (x - x_) * step / 4, y_ + (y - y_) * step / 4);
            pause(150);
        }
        move(x + 4, y + 4);
        pause(300);
        move(x, y);
        pause(600);  // the drop follows the target's answer to the last move
        Run({"xdotool", "mouseup", "1"});
        for (int i = 0; i < 100; ++i, pause(100)) {
            std::ifstream in(results_);
            int lines = 0;
            for (std::string line; std::getline(in, line);) ++lines;
            if (lines >= count_) return true;
        }
        return false;
    }

private:
    std::string results_;
    pid_t pid_ = -1;
    int x_ = 0, y_ = 0, count_ = 0;
};

TEST_F(WinGuiOpenFiles, ADropOnEachPanelSetsItsBoxOnlyWithAFileItUses) {
    struct Drop {
        int panel;            // 1 to 4: the panel in view
        std::string files;    // "|" between the names of one drag
        std::string refusal;  // the message, empty when the panel takes it
    };
    const Drop drops[] = {
        {1, s.games() + "/rooms.i", ""},
        {1, s.games() + "/castle.ocd",
         "The Edit panel takes a source file (.omb, .ombril) or an include file (.i), not \"" + Win("castle.ocd") +
             "\"."},
        {1, s.games() + "/castle.omb|" + s.games() + "/words.ombril",
         "Drop one file at a time: the Edit panel takes a source file (.omb, .ombril) or an include file (.i)."},
        {2, s.games() + "/castle.omb", ""},
        // Names that the code page cannot write: the short form, or the
        // reason when there is none.
        {2, OutsideSource(), ""},
        {2, s.games() + "/" + kOutsideFolder + "/new.omb", NoShortFormMessage(OutsideShown("new.omb"))},
        {2, s.games() + "/level.omb", "\"" + Win("level.omb") + "\" is a folder, not a file."},
        {3, s.games() + "/castle.ocd", ""},
        {3, s.games() + "/castle.omb", "The Play panel takes a game file (.ocd), not \"" + Win("castle.omb") + "\"."},
        {4, s.games() + "/words.ombril", ""},
        {4, s.games() + "/rooms.i",
         "The Spelling panel takes a source file (.omb, .ombril), not \"" + Win("rooms.i") + "\"."},
    };
    Open(1);
    std::vector<std::string> drags;
    for (const Drop& d : drops) drags.push_back(d.files);
    Dragger dragger(s, drags);
    int panel = 1;
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.files);
        while (panel < d.panel) {
            Activate();
            s.Keys(console, {"ctrl+Tab"});
            ++panel;
        }
        ASSERT_TRUE(Eventually([&] { return Panel() == d.panel; }));
        const Control window = s.Tree(console).front();
        // In the panel, below its file box.
        ASSERT_TRUE(dragger.DropAt((window.left + window.right) / 2, window.top + (window.bottom - window.top) * 2 / 3));
        if (d.refusal.empty()) {
            Settle();
            EXPECT_TRUE(OtherWindows().empty()) << "a window came up for a file the panel takes";
        } else {
            EXPECT_TRUE(Dismiss(d.refusal)) << "no refusal";
        }
    }
    Activate();
    Close();
    const auto saved = SavedFiles();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0], Win("rooms.i"));
    EXPECT_TRUE(PlainAscii(saved[1])) << saved[1];
    EXPECT_EQ(UnixName(saved[1]), OutsideSource());
    EXPECT_EQ(saved[2], Win("castle.ocd"));
    EXPECT_EQ(saved[3], Win("words.ombril"));
}
#else
TEST_F(WinGuiOpenFiles, ADropOnEachPanelSetsItsBoxOnlyWithAFileItUses) {
    GTEST_SKIP() << "the drag source is built only where Qt 6 is installed (scripts/install-deps.sh gui)";
}
#endif

}  // namespace
}  // namespace ombrix::wingui
