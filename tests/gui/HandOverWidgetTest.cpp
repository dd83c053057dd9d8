// A second start of the program on the same settings, as a file manager makes
// it: the real program started beside the running one, in the same program
// folder, hands its file over and ends; a hung or vanished running program
// leaves it to run on its own.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <csignal>
#include <algorithm>
#include <cstring>
#include <functional>

#include "GuiSupport.h"
#include "app/HandOver.h"
#include "platform/posix/HandOverSocket.h"

namespace {

using namespace guitest;

// A copy of the program in `folder` (its settings folder), started there.
bool CopyProgramInto(const std::string& folder) {
    const QString to = QString::fromStdString(folder + "/ombrix");
    return QFile::copy(QStringLiteral(OMBRIX_PROGRAM), to) &&
           QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// How a start of the program went: its exit status once it ended, or -1
// when it was still running after the wait (it then runs on its own, with a
// window of its own, and has been stopped).
struct Outcome {
    int exitCode = -1;
    bool operator==(const Outcome&) const = default;
};

// Starts the program copy in `folder` with `args` from `current`, and
// waits up to `waitMs` for it to end. With `serve`, this process goes on
// handling its events meanwhile (the running program answers); without,
// it does not (a hung running program).
Outcome StartProgram(const std::string& folder, const QStringList& args, const std::string& current, int waitMs,
                     bool serve = true, const std::function<void()>& meanwhile = {}) {
    QProcess p;
    p.setProgram(QString::fromStdString(folder + "/ombrix"));
    p.setArguments(args);
    p.setWorkingDirectory(QString::fromStdString(current));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForStarted(5000)) return {-2};
    if (serve) {
        QElapsedTimer clock;
        clock.start();
        while (p.state() != QProcess::NotRunning && clock.elapsed() < waitMs) {
            if (meanwhile) meanwhile();
            QTest::qWait(10);
        }
    } else {
        p.waitForFinished(waitMs);  // handles nothing of this process's own events
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return {-1};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3};
}

class SecondStart : public RunningProgram {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("games/sub")));
        for (const char* name : {"castle.omb", "rooms.i", "castle.ocd"}) {
            QFile f(QString::fromStdString(Games(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(CopyProgramInto(folder()));
        catcher = std::make_unique<MessageCatcher>([] { return true; });
        Settings s = SampleSettings(folder());
        s.SelectedTab = "4";
        Start(s, {}, true);
        Pump();
    }
    std::string Games(const std::string& name = {}) const { return folder() + "/games" + (name.empty() ? "" : "/" + name); }
    std::string Shown(int index) {
        auto* box = Widget<QLineEdit>(index, console().panels()[static_cast<std::size_t>(index)]->FileBox());
        return box ? box->text().toStdString() : "<no box>";
    }
    std::array<std::string, 4> AllShown() { return {Shown(0), Shown(1), Shown(2), Shown(3)}; }
    Outcome Second(const QStringList& args, const std::string& current, int waitMs = 10000, bool serve = true) {
        const Outcome out = StartProgram(folder(), args, current, waitMs, serve);
        Pump();
        return out;
    }
    std::unique_ptr<MessageCatcher> catcher;
};

TEST_F(SecondStart, HandsItsFileToTheRunningWindowAsItsCommandLineWouldAndEnds) {
    const Settings sample = SampleSettings(folder());
    const std::string source = Games("castle.omb"), include = Games("rooms.i"), game = Games("castle.ocd");
    struct Case {
        const char* what;
        QStringList args;
        std::string current;
        std::array<std::string, 4> boxes;  // Edit, Compile, Play, Spelling after the start
        int tab;                           // the panel in view, 0 to 3
        std::vector<std::string> messages;
    };
    // Each case follows the one before it, in the same running window.
    const Case cases[] = {
        {"a source file", {QString::fromStdString(source)}, folder(),
         {source, source, sample.PlayFile, source}, 1, {}},
        {"an include file by a relative name", {QStringLiteral("rooms.i")}, Games(),
         {include, source, sample.PlayFile, source}, 0, {}},
        {"a game file by a name relative to a sub-folder", {QStringLiteral("../castle.ocd")}, Games("sub"),
         {include, source, Games("sub/../castle.ocd"), source}, 2, {}},
        {"a missing file", {QStringLiteral("lost.omb")}, Games(),
         {include, source, Games("sub/../castle.ocd"), source}, 2,
         {"File \"" + Games("lost.omb") + "\" not found."}},
        {"no file", {}, Games(), {include, source, Games("sub/../castle.ocd"), source}, 2, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        catcher->texts.clear();
        EXPECT_EQ(Second(t.args, t.current), Outcome{0}) << "the second start ended by itself, with no window";
        EXPECT_EQ(AllShown(), t.boxes);
        EXPECT_EQ(window().tabs()->currentIndex(), t.tab);
        EXPECT_EQ(catcher->texts, t.messages);
    }
    // The running program saves what its boxes hold, as always.
    window().close();
    Pump();
    EXPECT_EQ(SavedSettings().EditFile, include);
    EXPECT_EQ(SavedSettings().PlayFile, Games("sub/../castle.ocd"));
}

TEST_F(SecondStart, AHungRunningProgramLeavesItToRunOnItsOwn) {
    const auto before = AllShown();
    // This process handles no events for 4 s: the second start gives up on it
    // after its bound and runs with a window of its own.
    EXPECT_EQ(Second({QString::fromStdString(Games("castle.omb"))}, folder(), 4000, false), Outcome{-1});
    QTest::qWait(200);
    Pump();
    // The start that gave up has not left its file behind.
    EXPECT_EQ(AllShown(), before);
    EXPECT_TRUE(catcher->texts.empty());
    // The running program still takes the next start.
    EXPECT_EQ(Second({QString::fromStdString(Games("castle.ocd"))}, folder()), Outcome{0});
    EXPECT_EQ(Shown(2), Games("castle.ocd"));
}

TEST_F(SecondStart, ACopyInAnotherProgramFolderIsAnotherProgram) {
    // Its own settings folder: it runs on its own (no settings there, so it
    // would show its message and its window) and hands nothing over.
    QTemporaryDir other;
    ASSERT_TRUE(CopyProgramInto(other.path().toStdString()));
    const auto before = AllShown();
    EXPECT_EQ(StartProgram(other.path().toStdString(), {QString::fromStdString(Games("castle.ocd"))}, Games(), 3000),
              Outcome{-1});
    Pump();
    EXPECT_EQ(AllShown(), before);
    EXPECT_TRUE(catcher->texts.empty());
}

// The windows of the programs started from the copy (X class "ombrix"), as
// the X server knows them.
int ProgramWindows() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--class"), QStringLiteral("^ombrix$")});
    if (!xdotool.waitForFinished(5000)) return -1;
    return static_cast<int>(xdotool.readAllStandardOutput().count('\n'));
}

// Under a real X server with a window manager (the ctest entry
// gui.HandOverUnderAWindowManager): the running window comes to the front,
// and the second start never shows a window.
class SecondStartUnderAWindowManager : public SecondStart {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        SecondStart::SetUp();
    }
};

TEST_F(SecondStartUnderAWindowManager, TheRunningWindowComesToTheFrontAndNoOtherWindowShows) {
    // Another window has the focus, as the file manager has at a double-click.
    QWidget other;
    other.setWindowTitle(QStringLiteral("file manager"));
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(Activate(&other));
    ASSERT_EQ(ProgramWindows(), 0);
    int most = 0;
    const Outcome out = StartProgram(folder(), {QString::fromStdString(Games("castle.ocd"))}, Games(), 10000, true,
                                     [&] { most = std::max(most, ProgramWindows()); });
    EXPECT_EQ(out, Outcome{0});
    EXPECT_EQ(most, 0) << "the second start showed a window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().isActiveWindow(); }, 5000)) << "the console did not come up";
    EXPECT_EQ(Shown(2), Games("castle.ocd"));
    EXPECT_EQ(window().tabs()->currentIndex(), 2);
}

// Real programs on both sides, in a program folder of their own.
TEST(SecondStartOfRealPrograms, AStaleSocketIsReplacedAndAStoppedProgramCountsAsAbsent) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(CopyProgramInto(folder));
    {
        QFile ini(QString::fromStdString(folder + "/ombrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray::fromStdString(SettingsFileText(SampleSettings(folder))));
    }
    // A program on these settings crashed and left its socket behind.
    HandOverSocket sockets;
    const std::string path = sockets.PathOf(HandOverName(SettingsPlace{folder, '/', false}));
    ASSERT_FALSE(path.empty());
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ::unlink(path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    // The next program is the first on these settings: it runs, and takes
    // the socket's place.
    QProcess first;
    first.setProgram(QString::fromStdString(folder + "/ombrix"));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start();
    ASSERT_TRUE(first.waitForStarted(5000));
    // It listens once its socket takes a connection.
    QElapsedTimer clock;
    clock.start();
    for (bool live = false; !live && clock.elapsed() < 10000; QTest::qWait(20)) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        live = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
    }
    const QString file = QString::fromStdString(folder + "/castle.omb");
    EXPECT_EQ(StartProgram(folder, {file}, folder, 10000), Outcome{0}) << "the new program answers";
    // Stopped, it answers nothing: a later start runs on its own.
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);
    EXPECT_EQ(StartProgram(folder, {file}, folder, 4000), Outcome{-1});
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    EXPECT_EQ(StartProgram(folder, {}, folder, 10000), Outcome{0}) << "going on, it answers again";
    first.kill();
    first.waitForFinished(5000);
}

}  // namespace
