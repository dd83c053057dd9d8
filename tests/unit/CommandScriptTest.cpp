/*
 * Takes source file names apart and checks the script text and files made from the parts.
 * SplitFileName yields the drive, folder and base names; ScriptPreamble turns the first two into
 * the lines that change folder, and FoundScriptBaseName settles the word for the compiler once the
 * real file is known. A ScriptBuilder joins such words and remembers whether one of them cannot be
 * passed, and RunCommandScript writes the finished text and starts a copy of it. Where a machine
 * is needed a FakePlatform plays it, so its folders, files and short names must be set before the
 * call under test.
 */
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "ShText.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using ombrix::test::FakePlatform;
using ombrix::test::ShCd;

namespace {

// One name and the parts expected of it. There is no field for the script's base name, because
// these rows expect it to equal the base.
struct SplitCase {
    std::string text;
    std::string drive, folder, base, stem, preamble;
};

// The fake's current folder is read for each row, so a test sets it before calling. On Windows a
// name without a folder still gets no cd line from it.
void ExpectSplits(FakePlatform& fake, const std::vector<SplitCase>& cases) {
    for (const auto& c : cases) {
        FileNameParts p = SplitFileName(c.text, fake);
        EXPECT_EQ(p.Drive, c.drive) << c.text;
        EXPECT_EQ(p.Folder, c.folder) << c.text;
        EXPECT_EQ(p.BaseName, c.base) << c.text;
        // This holds only for base names of at most eight characters; "a/b/game" and "C:mygame"
        // just fit. A longer one would need a short form or an existing file.
        EXPECT_EQ(p.ScriptBaseName, c.base) << c.text;
        EXPECT_EQ(p.Stem, c.stem) << c.text;
        EXPECT_EQ(ScriptPreamble(p, fake.Dialect(), fake.CurrentFolder()), c.preamble) << c.text;
    }
}

}  // namespace

TEST(SplitFileName, WindowsNames) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    // The extension starts at the last dot after the last backslash, so "C:\my.games\mygame" has
    // none. The drive gets a line of its own because a plain cd does not switch drives. A percent
    // sign is doubled, as quotes do not stop a batch file from expanding it.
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
    // The script changes to exactly the folder where the name was looked
    // up: relative names against the current folder, which is also where a
    // name without a folder is.
    FakePlatform fake{FakePlatform::Kind::Posix};
    fake.currentFolder = "/home/author";
    // The folder part stays as typed even where the script needs a full path: "-P/game.omb" splits
    // to "-P/", while the cd goes to "/home/author/-P/".
    ExpectSplits(fake, {
        {"/games/mygame.omb", "", "/games/", "mygame", "/games/mygame", ShCd("/games/")},
        {"/mygame.omb", "", "/", "mygame", "/mygame", ShCd("/")},
        {"mygame.omb", "", "", "mygame", "mygame", ShCd("/home/author/")},
        {"C:mygame.omb", "", "", "C:mygame", "C:mygame", ShCd("/home/author/")},  // no drives here
        {"/my.games/mygame", "", "/my.games/", "mygame", "/my.games/mygame", ShCd("/my.games/")},
        {"/it's here/a.b.omb", "", "/it's here/", "a.b", "/it's here/a.b",
         ShCd("'/it'\\''s here/'", "/it'\\''s here/")},
        {"-P/game.omb", "", "-P/", "game", "-P/game", ShCd("/home/author/-P/")},
        {"", "", "", "", "", ShCd("/home/author/")},
    });
    // The root already ends in a slash, so joining it with "-x/" must give "/-x/" and not a
    // doubled slash.
    fake.currentFolder = "/";
    ExpectSplits(fake, {{"-x/game.omb", "", "-x/", "game", "-x/game", ShCd("/-x/")}});
    // Without a known current folder a relative folder is still named so
    // that cd cannot take it for an option or look it up along CDPATH.
    EXPECT_EQ(ScriptPreamble(SplitFileName("-x/g.omb", fake), fake.Dialect()), ShCd("./-x/"));
    // With neither a folder in the name nor a known current folder there is nowhere to change to,
    // so no line is written.
    EXPECT_EQ(ScriptPreamble(SplitFileName("g.omb", fake), fake.Dialect()), "");
}

TEST(SplitFileName, LongBaseNamesUseTheShortForm) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    // "adventure" has nine characters, one over the limit, so the short form is asked for under
    // the full name. Only the script's base name takes it; the base name and the stem stay as
    // typed.
    fake.shortNames["C:\\games\\adventure.omb"] = "C:\\GAMES\\ADVENT~1.OMB";
    FileNameParts nine = SplitFileName("C:\\games\\adventure.omb", fake);
    EXPECT_EQ(nine.BaseName, "adventure");
    EXPECT_EQ(nine.ScriptBaseName, "ADVENT~1");
    EXPECT_EQ(nine.Stem, "C:\\games\\adventure");

    // Nine characters and no short form on the machine: the result is empty and does not fall back
    // to the long name.
    EXPECT_EQ(SplitFileName("C:\\games\\missing99.omb", fake).ScriptBaseName, "");

    // The two long names above have left their queries behind, which would spoil the check that
    // follows.
    fake.shortNameQueries.clear();
    EXPECT_EQ(SplitFileName("C:\\games\\eightchr.omb", fake).ScriptBaseName, "eightchr");
    EXPECT_TRUE(fake.shortNameQueries.empty());  // asked only for long names

    FakePlatform posix{FakePlatform::Kind::Posix};
    // POSIX has no short forms, so a long name is kept whole, but only if its file exists.
    // "adventures" was never added and gives an empty name.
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
    // One line end follows the script and each closing piece. As the pieces also begin and end
    // with one, "pause" and "exit" stand between blank lines.
    const std::string bytes = script + "\r\n\r\npause\r\n\r\n\r\nexit\r\n\r\n";
    EXPECT_EQ(fake.files[path], bytes);
    // The run is started with the same bytes, in a file of its own.
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].scriptBytes, bytes);
    EXPECT_EQ(fake.started[0].commandLine, "\"C:\\Apps\\Ombrix\\run1.bat\"");
    EXPECT_EQ(fake.started[0].style, WindowStyle::NormalFocus);
    EXPECT_EQ(fake.started[0].kind, StartKind::Script);
}

TEST(RunCommandScript, RootProgramFolderKeepsBothBackslashes) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.programFolder = "C:\\";
    ASSERT_TRUE(RunCommandScript(fake, "exit\r\n", {}, WindowStyle::MaximizedFocus));
    // The file name is joined to the program folder with a backslash whether or not the folder
    // ends in one. The fake looks paths up by their exact text, so both are spelled out.
    EXPECT_TRUE(fake.Has("C:\\\\~ombrilcon.bat"));
    EXPECT_EQ(fake.files["C:\\\\~ombrilcon.bat"], "exit\r\n\r\n");
    EXPECT_EQ(fake.started[0].style, WindowStyle::MaximizedFocus);
}

TEST(RunCommandScript, PosixWritesAnShScriptBesideTheProgram) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    ASSERT_TRUE(RunCommandScript(fake, "cd '/g/' || exit 1\n", {"\nexit\n"}, WindowStyle::NormalFocus));
    EXPECT_EQ(fake.files["/opt/ombrix/~ombrilcon.sh"], "cd '/g/' || exit 1\n\n\nexit\n\n");
    EXPECT_EQ(fake.started[0].scriptBytes, "cd '/g/' || exit 1\n\n\nexit\n\n");
    // The script is handed to sh by name, so it needs no execute permission of its own.
    EXPECT_EQ(fake.started[0].commandLine, "sh '/opt/ombrix/run1.sh'");
}

TEST(RunCommandScript, AFailedWriteStartsNothingAndSaysWhy) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    // Replace is the step that puts the script file in place. It comes before the start, so its
    // failure must leave nothing started.
    fake.failWhen = [](test::FakeOp op, const std::string&) { return op == test::FakeOp::Replace; };
    Status st = RunCommandScript(fake, "exit\r\n", {}, WindowStyle::NormalFocus);
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.description().find("Permission denied"), std::string::npos);
    EXPECT_TRUE(fake.started.empty());
}

TEST(RunCommandScript, WithNoWayToRunScriptsNothingIsWrittenAndTheReasonIsGiven) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    // Whether scripts can be started at all is asked before the file is written, which is why no
    // script file may appear below.
    fake.scriptsStart = Failure{"No terminal program was found. Please install xterm."};
    Status st = RunCommandScript(fake, "exit\n", {}, WindowStyle::NormalFocus);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.description(), "No terminal program was found. Please install xterm.");
    EXPECT_FALSE(fake.Has("/opt/ombrix/~ombrilcon.sh"));
    EXPECT_TRUE(fake.started.empty());
}

TEST(FoundScriptBaseName, NamesTheFileTheChecksFound) {
    struct Case {
        FakePlatform::Kind kind;
        std::string typed, found, shortForm, expected;
    } cases[] = {
        // Typed without its extension: the typed name has no short form, the
        // file found has.
        {FakePlatform::Kind::Windows, "C:\\g\\adventure", "C:\\g\\adventure.omb", "C:\\g\\ADVENT~1.OMB", "ADVENT~1"},
        {FakePlatform::Kind::Posix, "/g/adventure", "/g/adventure.omb", "", "adventure"},
        // Eight characters or fewer: the base name as typed.
        {FakePlatform::Kind::Windows, "C:\\g\\mygame", "C:\\g\\mygame.ombril", "C:\\g\\MYGAME~1.OMB", "mygame"},
        // A file that vanished after the checks: no name at all, which the
        // actions refuse.
        {FakePlatform::Kind::Windows, "C:\\g\\adventure", "C:\\g\\gone.omb", "", ""},
    };
    for (const auto& c : cases) {
        FakePlatform fake{c.kind};
        // Only the POSIX row expects this name. Its file must exist for the long name to be kept;
        // the row with the vanished file adds nothing.
        if (c.expected == "adventure") fake.AddFile(c.found);
        if (!c.shortForm.empty()) {
            fake.AddFile(c.found);
            fake.shortNames[c.found] = c.shortForm;
        }
        // The parts come from the name as typed. For "C:\g\adventure" their script base name is
        // empty, and the lookup of the found file supplies "ADVENT~1".
        const FileNameParts parts = SplitFileName(c.typed, fake);
        EXPECT_EQ(FoundScriptBaseName(parts, c.found, fake), c.expected) << c.typed;
    }
}

TEST(ScriptBuilder, RemembersTheFirstNameThatCannotBePassed) {
    BatchDialect batch;
    ScriptBuilder b(batch);
    // Building goes on after a refused word, but the first one is kept for the message: "worse""
    // does not replace "bad"name".
    b.Quoted("c:\\ok.exe").Raw(" ").Bare("fine").Bare("bad\"name").Bare("worse\"");
    EXPECT_FALSE(b.safe());
    EXPECT_EQ(b.unsafeText(), "bad\"name");

    ShDialect sh;
    ScriptBuilder p(sh);
    // The builder puts no blank between words, so the two quoted ones touch in the result. A
    // caller separates them with Raw.
    p.Quoted("/x/it's \"quoted\" $HOME `id` ; & %").Bare("a b");
    EXPECT_TRUE(p.safe());
    EXPECT_EQ(p.text(), "'/x/it'\\''s \"quoted\" $HOME `id` ; & %''a b'");

    ScriptBuilder d(batch);
    // The drive is written unquoted on a line of its own, so anything but a letter and a colon has
    // to make the build unsafe.
    FileNameParts odd{"&:", "", "x", "x", "&:x"};
    d.Preamble(odd);
    EXPECT_FALSE(d.safe());  // a "drive" that is no letter would be run as a command
}

TEST(ScriptBuilder, ABuildIntoAnEarlierBuildsTextStartsEmpty) {
    ShDialect sh;
    ScriptBuilder first(sh);
    first.Quoted("/opt/ombril/" + std::string(500, 'x')).Raw(" -List").EndLine();
    // Take hands over the text and leaves the builder empty.
    std::string kept = first.Take();
    EXPECT_TRUE(first.text().empty());
    ASSERT_GT(kept.size(), 500u);

    ScriptBuilder fresh(sh);
    // The second builder is given the old string, over 500 characters long, to build in. Any of it
    // left behind would show in the comparison with the fresh one.
    ScriptBuilder reused(sh, std::move(kept));
    for (ScriptBuilder* b : {&fresh, &reused}) b->Quoted("/opt/o").Raw(" ").Bare("game").EndLine();
    EXPECT_EQ(reused.text(), fresh.text());
    EXPECT_EQ(reused.text(), "'/opt/o' game\n");
}
