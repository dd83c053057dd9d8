// The program's command line, read before the window system is reached.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "gui/Arguments.h"

namespace {

using ombrix::gui::ProgramArguments;
using Args = std::vector<std::string>;

TEST(ProgramArguments, LeavesOutQtsOwnOptionsAndKeepsTheRest) {
    const struct {
        Args given;
        Args kept;
    } cases[] = {
        {{"castle.omb"}, {"castle.omb"}},
        {{"-platform", "offscreen", "castle.omb"}, {"castle.omb"}},
        {{"--platform", "xcb", "-style=Fusion", "-reverse", "--bogus"}, {"--bogus"}},
        {{"-style", "Windows", "-stylesheet=look.qss", "-qmljsdebugger=port:1", "-h"}, {"-h"}},
        {{"-display", ":3", "-geometry", "640x480", "-name", "x", "-title", "t", "--version"}, {"--version"}},
        // After "--" everything is a file name, Qt's option names too.
        {{"-sync", "--", "-style", "x"}, {"--", "-style", "x"}},
        // An option that is not Qt's stays, and so does a lone "-".
        {{"-stylish", "-"}, {"-stylish", "-"}},
        // A value option at the very end takes nothing more.
        {{"castle.omb", "-platform"}, {"castle.omb"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramArguments(c.given), c.kept) << c.given.front();
}

// The installed program run with no display at all, as from a text console.
TEST(CommandLineWithoutDisplay, IsAnsweredBeforeTheWindowSystemIsReached) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    const struct {
        QStringList args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{QStringLiteral("--bogus")}, 2, "", "ombrix: unknown option --bogus\nTry 'ombrix --help' for more information.\n"},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-x")}, 2, "", "unknown option -x"},
        {{QStringLiteral("--help")}, 0, "Usage: ombrix [FILE]", ""},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--version")}, 0, "ombrix (", ""},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(OMBRIX_PROGRAM), c.args);
        ASSERT_TRUE(process.waitForFinished(20000)) << c.args.join(' ').toStdString();
        const std::string out = process.readAllStandardOutput().toStdString();
        const std::string err = process.readAllStandardError().toStdString();
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(process.exitCode(), c.status) << what << ": " << err;
        EXPECT_NE(out.find(c.out), std::string::npos) << what << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << what << ": " << err;
        if (c.status == 0) {
            EXPECT_EQ(err, "") << what;
        }
    }
}

}  // namespace
