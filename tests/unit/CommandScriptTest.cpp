#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using ombrix::test::FakePlatform;

namespace {

struct SplitCase {
    std::string text;
    std::string drive, folder, base, stem, preamble;
};

void ExpectSplits(FakePlatform& fake, const std::vector<SplitCase>& cases) {
    for (const auto& c : cases) {
        FileNameParts p = SplitFileName(c.text, fake);
        EXPECT_EQ(p.Drive, c.drive) << c.text;
        EXPECT_EQ(p.Folder, c.folder) << c.text;
        EXPECT_EQ(p.BaseName, c.base) << c.text;
        EXPECT_EQ(p.ScriptBaseName, c.base) << c.text;
        EXPECT_EQ(p.Stem, c.stem) << c.text;
        EXPECT_EQ(ScriptPreamble(p, fake.Dialect()), c.preamble) << c.text;
    }
}

}  // namespace

TEST(SplitFileName, WindowsNames) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    ExpectSplits(fake, {
        {"C:\\games\\mygame.omb", "C:", "\\games\\", "mygame", "C:\\games\\mygame", "C:\r\ncd \"\\games\\\"\r\n"},
        {"C:\\mygame.omb", "C:", "\\", "mygame", "C:\\mygame", "C:\r\ncd \"\\\"\r\n"},
        {"mygame.omb", "", "", "mygame", "mygame", ""},
        {"C:mygame.omb", "C:", "", "mygame", "C:mygame", "C:\r\n"},
        {"\\\\server\\share\\games\\mygame.omb", "", "\\\\server\\share\\games\\", "mygame",
         "\\\\server\\share\\games\\mygame", "cd \"\\\\server\\share\\games\\\"\r\n"},
        {"C:\\my.games\\mygame", "C:", "\\my.games\\", "mygame", "C:\\my.games\\mygame",
         "C:\r\ncd \"\\my.games\\\"\r\n"},
        {"my.tar.omb", "", "", "my.tar", "my.tar", ""},
        {"", "", "", "", "", ""},
        {"a/b/game.omb", "", "", "a/b/game", "a/b/game", ""},  // only the backslash separates folders
        {"C:\\100%\\x.omb", "C:", "\\100%\\", "x", "C:\\100%\\x", "C:\r\ncd \"\\100%%\\\"\r\n"},
    });
}

TEST(SplitFileName, PosixNames) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    ExpectSplits(fake, {
        {"/games/mygame.omb", "", "/games/", "mygame", "/games/mygame", "cd '/games/' || exit 1\n"},
        {"/mygame.omb", "", "/", "mygame", "/mygame", "cd '/' || exit 1\n"},
        {"mygame.omb", "", "", "mygame", "mygame", ""},
        {"C:mygame.omb", "", "", "C:mygame", "C:mygame", ""},  // no drives here
        {"/my.games/mygame", "", "/my.games/", "mygame", "/my.games/mygame", "cd '/my.games/' || exit 1\n"},
        {"/it's here/a.b.omb", "", "/it's here/", "a.b", "/it's here/a.b", "cd '/it'\\''s here/' || exit 1\n"},
        {"", "", "", "", "", ""},
    });
}

TEST(SplitFileName, LongBaseNamesUseTheShortForm) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.shortNames["C:\\games\\adventure.omb"] = "C:\\GAMES\\ADVENT~1.OMB";
    FileNameParts nine = SplitFileName("C:\\games\\adventure.omb", fake);
    EXPECT_EQ(nine.BaseName, "adventure");
    EXPECT_EQ(nine.ScriptBaseName, "ADVENT~1");
    EXPECT_EQ(nine.Stem, "C:\\games\\adventure");

    EXPECT_EQ(SplitFileName("C:\\games\\missing99.omb", fake).ScriptBaseName, "");

    fake.shortNameQueries.clear();
    EXPECT_EQ(SplitFileName("C:\\games\\eightchr.omb", fake).ScriptBaseName, "eightchr");
    EXPECT_TRUE(fake.shortNameQueries.empty());  // asked only for long names

    FakePlatform posix{FakePlatform::Kind::Posix};
    posix.AddFile("/games/adventure.omb");
    EXPECT_EQ(SplitFileName("/games/adventure.omb", posix).ScriptBaseName, "adventure");
    EXPECT_EQ(SplitFileName("/games/adventures.omb", posix).ScriptBaseName, "");
}

TEST(RunCommandScript, WritesTheBatchFileWithItsClosingPiecesAndStartsIt) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    const std::string script =
        "C:\r\ncd \"\\games\\\"\r\n\"c:\\ombril\\programs\\ombril.exe\" -Include \"C:\\PROGRA~1\\OMBRIL\\LIB\" mygame "
        "-Debug -List -Height 0\r\nnotepad mygame.lis\r\nexit\r\n";
    ASSERT_TRUE(RunCommandScript(fake, script, {"\r\npause\r\n", "\r\nexit\r\n"}, WindowStyle::NormalFocus));
    const std::string path = "C:\\Apps\\Ombrix\\~ombrilcon.bat";
    EXPECT_EQ(fake.files[path], script + "\r\n\r\npause\r\n\r\n\r\nexit\r\n\r\n");
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].commandLine, "\"C:\\Apps\\Ombrix\\~ombrilcon.bat\"");
    EXPECT_EQ(fake.started[0].style, WindowStyle::NormalFocus);
    EXPECT_EQ(fake.started[0].kind, StartKind::Script);
}

TEST(RunCommandScript, RootProgramFolderKeepsBothBackslashes) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.programFolder = "C:\\";
    ASSERT_TRUE(RunCommandScript(fake, "exit\r\n", {}, WindowStyle::MaximizedFocus));
    EXPECT_TRUE(fake.Has("C:\\\\~ombrilcon.bat"));
    EXPECT_EQ(fake.files["C:\\\\~ombrilcon.bat"], "exit\r\n\r\n");
    EXPECT_EQ(fake.started[0].style, WindowStyle::MaximizedFocus);
}

TEST(RunCommandScript, PosixWritesAnShScriptBesideTheProgram) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    ASSERT_TRUE(RunCommandScript(fake, "cd '/g/' || exit 1\n", {"\nexit\n"}, WindowStyle::NormalFocus));
    EXPECT_EQ(fake.files["/opt/ombrix/~ombrilcon.sh"], "cd '/g/' || exit 1\n\n\nexit\n\n");
    EXPECT_EQ(fake.started[0].commandLine, "sh '/opt/ombrix/~ombrilcon.sh'");
}

TEST(RunCommandScript, AFailedWriteStartsNothingAndSaysWhy) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.failWhen = [](test::FakeOp op, const std::string&) { return op == test::FakeOp::Replace; };
    Status st = RunCommandScript(fake, "exit\r\n", {}, WindowStyle::NormalFocus);
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.description().find("Permission denied"), std::string::npos);
    EXPECT_TRUE(fake.started.empty());
}

TEST(ScriptBuilder, RemembersTheFirstNameThatCannotBePassed) {
    BatchDialect batch;
    ScriptBuilder b(batch);
    b.Quoted("c:\\ok.exe").Raw(" ").Bare("fine").Bare("bad\"name").Bare("worse\"");
    EXPECT_FALSE(b.safe());
    EXPECT_EQ(b.unsafeText(), "bad\"name");

    ShDialect sh;
    ScriptBuilder p(sh);
    p.Quoted("/x/it's \"quoted\" $HOME `id` ; & %").Bare("a b");
    EXPECT_TRUE(p.safe());
    EXPECT_EQ(p.text(), "'/x/it'\\''s \"quoted\" $HOME `id` ; & %''a b'");

    ScriptBuilder d(batch);
    FileNameParts odd{"&:", "", "x", "x", "&:x"};
    d.Preamble(odd);
    EXPECT_FALSE(d.safe());  // a "drive" that is no letter would be run as a command
}
