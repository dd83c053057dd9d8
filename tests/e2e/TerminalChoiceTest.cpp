// Which terminal runs a script and how it is told to: x-terminal-emulator is
// followed to the real terminal, each terminal gets its own form, and a
// machine without a usable terminal gets a message instead of a run nobody
// sees. The terminals here are stand-in files on a PATH of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using namespace ombrix::test;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A folder of stand-in programs that is the whole PATH.
struct Machine {
    TempFolder bin{"ombrix-terms"};
    TempFolder path{"ombrix-path"};
    ScopedEnv pathEnv{"PATH", path.str()};

    std::string Program(const std::string& name) {
        const std::string file = bin.str() + "/" + name;
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        ::chmod(file.c_str(), 0755);
        return file;
    }
    // `name` on the PATH, as a link to `target`.
    void Link(const std::string& name, const std::string& target) { fs::create_symlink(target, path / name); }
};

}  // namespace

TEST(TerminalChoice, EachTerminalGetsItsOwnForm) {
    const std::string s = "/run/user/1000/ombrix/run-Ab12Cd.sh";
    const std::string t = "Ombrix \xe2\x80\x93 Play my game";
    using V = std::vector<std::string>;
    struct Case {
        std::string kind;
        V maximized, normal;  // after the program; the normal form has no title
    } cases[] = {
        {"xterm", {"-T", t, "-maximized", "-e", "sh", s}, {"-e", "sh", s}},
        {"lxterm", {"-T", t, "-maximized", "-e", "sh", s}, {"-e", "sh", s}},
        {"uxterm", {"-T", t, "-maximized", "-e", "sh", s}, {"-e", "sh", s}},
        {"gnome-terminal", {"--title=" + t, "--maximize", "--wait", "--", "sh", s}, {"--wait", "--", "sh", s}},
        {"mate-terminal", {"--title=" + t, "--maximize", "-x", "sh", s}, {"-x", "sh", s}},
        {"xfce4-terminal", {"--title=" + t, "--maximize", "-x", "sh", s}, {"-x", "sh", s}},
        {"tilix", {"--title=" + t, "--maximize", "-x", "sh", s}, {"-x", "sh", s}},
        {"terminator", {"--title=" + t, "-m", "-x", "sh", s}, {"-x", "sh", s}},
        {"kitty", {"--title=" + t, "--start-as=maximized", "sh", s}, {"sh", s}},
        {"alacritty", {"--title", t, "-o", "window.startup_mode=Maximized", "-e", "sh", s}, {"-e", "sh", s}},
        {"konsole", {"-e", "sh", s}, {"-e", "sh", s}},
        {"lxterminal", {"--title=" + t, "-e", "sh", s}, {"-e", "sh", s}},
        {"qterminal", {"-e", "sh", s}, {"-e", "sh", s}},
        {"urxvt", {"-title", t, "-e", "sh", s}, {"-e", "sh", s}},
        {"stterm", {"-t", t, "-e", "sh", s}, {"-e", "sh", s}},
        {"sakura", {"--maximize", "-e", "sh " + s}, {"-e", "sh " + s}},
        {"terminology", {"--title=" + t, "--maximized", "-e", "sh " + s}, {"-e", "sh " + s}},
        {"some-new-terminal", {"-e", "sh", s}, {"-e", "sh", s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const PosixPlatform::Terminal terminal{"/usr/bin/" + c.kind, c.kind};
        V maximized{terminal.program}, normal{terminal.program};
        maximized.insert(maximized.end(), c.maximized.begin(), c.maximized.end());
        normal.insert(normal.end(), c.normal.begin(), c.normal.end());
        EXPECT_EQ(PosixPlatform::TerminalArgv(terminal, s, WindowStyle::MaximizedFocus, t), maximized);
        EXPECT_EQ(PosixPlatform::TerminalArgv(terminal, s, WindowStyle::NormalFocus, ""), normal);
    }
    // Without a terminal, sh itself.
    EXPECT_EQ(PosixPlatform::TerminalArgv({"", "none"}, s, WindowStyle::MaximizedFocus, t), (V{"sh", s}));
    // The terminals that split their command as text never get a path that
    // they would split or run a command from.
    for (const std::string kind : {"sakura", "terminology"}) {
        for (const std::string path : {"/tmp/a b/run.sh", "/tmp/a$(id>f)b/run.sh", "/tmp/it's/run.sh", "/t/a;b.sh"})
            EXPECT_TRUE(PosixPlatform::TerminalArgv({kind, kind}, path, WindowStyle::NormalFocus, t).empty()) << path;
    }
}

TEST(TerminalChoice, TheAlternativeIsFollowedToTheRealTerminal) {
    Machine m;
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=/nowhere")};
    struct Case {
        std::string linkTarget;  // what x-terminal-emulator points at
        std::string program;     // what is started
        std::string kind;
    } cases[] = {
        // Debian's wrapper drops the terminal's own options: the real
        // program beside it is started.
        {m.Program("xfce4-terminal.wrapper"), m.bin.str() + "/xfce4-terminal", "xfce4-terminal"},
        {m.Program("gnome-terminal.wrapper"), m.bin.str() + "/gnome-terminal", "gnome-terminal"},
        {m.Program("lxterm"), m.bin.str() + "/lxterm", "lxterm"},
        {m.Program("konsole"), m.bin.str() + "/konsole", "konsole"},
    };
    m.Program("xfce4-terminal");
    m.Program("gnome-terminal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkTarget);
        fs::remove(m.path / "x-terminal-emulator");
        // Through a second link, as /usr/bin/x-terminal-emulator goes
        // through /etc/alternatives.
        fs::remove(m.bin / "alternative");
        fs::create_symlink(c.linkTarget, m.bin / "alternative");
        m.Link("x-terminal-emulator", (m.bin / "alternative").string());
        PosixPlatform p;
        auto chosen = p.ChooseTerminal();
        ASSERT_TRUE(chosen.ok()) << chosen.description();
        EXPECT_EQ(chosen.value().program, c.program);
        EXPECT_EQ(chosen.value().kind, c.kind);
    }
    // A wrapper without its real program beside it is started as it is.
    fs::remove(m.bin / "alternative");
    fs::create_symlink(m.Program("tilix.wrapper"), m.bin / "alternative");
    PosixPlatform p;
    EXPECT_EQ(p.ChooseTerminal().value().program, m.bin.str() + "/tilix.wrapper");
}

TEST(TerminalChoice, WithoutASessionBusTheServerTerminalsGiveWayToXterm) {
    for (const std::string kind : {"gnome-terminal", "mate-terminal"}) {
        SCOPED_TRACE(kind);
        Machine m;
        TempFolder runtime{"ombrix-rt"};
        ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
        ScopedEnv rt{"XDG_RUNTIME_DIR", runtime.str()};
        m.Link("x-terminal-emulator", m.Program(kind));
        PosixPlatform p;
        // No xterm either: the message says what to install.
        auto none = p.ChooseTerminal();
        ASSERT_FALSE(none.ok());
        EXPECT_NE(none.description().find("D-Bus"), std::string::npos) << none.description();
        EXPECT_NE(none.description().find("xterm"), std::string::npos) << none.description();
        m.Link("xterm", m.Program("xterm"));
        auto chosen = p.ChooseTerminal();
        ASSERT_TRUE(chosen.ok()) << chosen.description();
        EXPECT_EQ(chosen.value().kind, "xterm");
        // With a bus the terminal itself.
        ScopedEnv withBus{"DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=/run/bus")};
        EXPECT_EQ(p.ChooseTerminal().value().kind, kind);
    }
}

TEST(TerminalChoice, WithNoTerminalAtAllNothingIsWrittenAndTheMessageSaysWhatToInstall) {
    Machine m;
    TempFolder program{"ombrix-prog"};
    PosixPlatform p{PosixPlatform::Options{program.str(), "", std::nullopt, program.str()}};
    Status st = RunCommandScript(p, "echo run\n", {}, WindowStyle::MaximizedFocus, "Ombrix");
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.description().find("No terminal program"), std::string::npos) << st.description();
    EXPECT_NE(st.description().find("apt-get install xterm"), std::string::npos) << st.description();
    EXPECT_FALSE(fs::exists(program / "~ombrilcon.sh"));
    EXPECT_TRUE(fs::is_empty(program.str()));
    // xterm alone will do.
    m.Link("xterm", m.Program("xterm"));
    EXPECT_EQ(p.ChooseTerminal().value().kind, "xterm");
}

TEST(TerminalChoice, ATerminalThatSplitsItsCommandIsRefusedAPathItWouldSplit) {
    // The run folder is chosen plain; one given with a blank and a command
    // in its name is refused for terminology, and nothing is left behind.
    Machine m;
    TempFolder program{"ombrix-prog"};
    const std::string runs = program.str() + "/a$(touch pwned)b c";
    fs::create_directories(runs);
    m.Link("x-terminal-emulator", m.Program("terminology"));
    PosixPlatform p{PosixPlatform::Options{program.str(), "", std::nullopt, runs}};
    Status st = RunCommandScript(p, "echo run\n", {}, WindowStyle::NormalFocus);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(fs::is_empty(runs));
    EXPECT_FALSE(fs::exists(program / "pwned"));
}
