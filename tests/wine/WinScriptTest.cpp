// Command scripts written to the batch file beside the test program and run
// by the real command interpreter; the stand-in compiler records what it got.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "Recording.h"
#include "WinTestSupport.h"
#include "platform/win32/Win32Platform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

bool IsShortBaseName(const std::string& name) {
    return !name.empty() && name.size() <= 8 && name.find_first_of(" .") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The window styles the stand-ins recorded, one per run (-1: none asked for).
std::vector<int> RecordedStyles(const std::string& record) {
    std::vector<int> styles;
    std::ifstream in(record, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("begin ", 0) == 0) styles.push_back(-1);
        if (line.rfind("show ", 0) == 0 && !styles.empty()) styles.back() = std::stoi(FromHex(line.substr(5)));
    }
    return styles;
}

void Sleep20ms() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

class BatchRun : public ::testing::Test {
protected:
    // The stand-ins leave their output in the folder they start in: this
    // test's own folder, unless a script changes to another.
    void SetUp() override {
        SetEnvironment("OMBRIX_RECORD", record);
        ASSERT_TRUE(platform.IsFilePresent(compiler).value()) << compiler;
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        WaitForTheInterpreter();
    }
    void TearDown() override { std::filesystem::current_path(previousFolder); }

    // The interpreter keeps the batch file open while it runs it, and a
    // batch file in use cannot be replaced: waits until the last one ended.
    void WaitForTheInterpreter() {
        const std::string batch = ScriptFilePath(platform);
        ASSERT_TRUE(WaitUntil([&] { return NotInUse(batch); }, kRunTimeout)) << batch;
    }

    // Waits until the record holds `count` complete runs.
    std::vector<StandinRun> WaitForRuns(std::size_t count) { return test::WaitForRuns(record, count); }

    // The compile line as the Compile panel builds it: the compiler, the
    // include folder in its short form, the script's base name, the switches.
    std::string CompileScript(const std::string& source, const std::string& include) {
        FileNameParts parts = SplitFileName(source, platform);
        ScriptBuilder b(platform.Dialect());
        b.Preamble(parts);
        b.Quoted(compiler).Raw(" -Include ").Quoted(platform.ShortPathName(include)).Raw(" ");
        b.Bare(parts.ScriptBaseName).Raw(" -Debug -List -Height 0").EndLine();
        b.Raw("exit").EndLine();
        EXPECT_TRUE(b.safe()) << b.unsafeText();
        return b.text();
    }

    const std::vector<std::string> compileExtras{"\r\npause\r\n", "\r\nexit\r\n"};
    TestFolder dir{"scripts"};
    std::string record = dir / "record.txt";
    Win32Platform platform;
    std::string compiler = platform.ProgramFolder() + "\\tools\\standin-compiler.exe";
    std::filesystem::path previousFolder;
};

}  // namespace

TEST_F(BatchRun, CompileScriptReachesTheCompilerInTheSourceFolder) {
    MakeFolder(dir / "Include Files");
    const std::string include = dir / "Include Files";
    const std::string includeShort = platform.ShortPathName(include);
    ASSERT_FALSE(includeShort.empty());

    struct Case {
        std::string folder;
        std::string base;  // as the compiler must receive it; empty: the short form
        std::string file;
    } cases[] = {
        {"games", "mygame", "mygame.omb"},
        {"my games", "my game", "my game.omb"},
        {"R&D", "a&b", "a&b.omb"},
        {"100%", "50%", "50%.omb"},
        {"x^y", "x^y", "x^y.omb"},
        {"(old) games", "(x)", "(x).omb"},
        {"games", "", "adventure.omb"},
    };
    std::size_t runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + "\\" + c.file);
        const std::string folder = dir / c.folder;
        if (!platform.IsFolderPresent(folder)) MakeFolder(folder);
        const std::string source = folder + "\\" + c.file;
        MakeFile(source, "! source\r\n");

        const std::string script = CompileScript(source, include);
        WaitForTheInterpreter();
        Status st = RunCommandScript(platform, script, compileExtras, WindowStyle::NormalFocus);
        ASSERT_TRUE(st.ok()) << st.description();
        if (runs == 0) {
            // The batch file: the script, a line end, then each extra piece
            // with a line end of its own.
            EXPECT_EQ(FileBytes(platform.ProgramFolder() + "\\~ombrilcon.bat"),
                      script + "\r\n" + "\r\npause\r\n\r\n" + "\r\nexit\r\n\r\n");
        }
        auto record_ = WaitForRuns(++runs);
        ASSERT_EQ(record_.size(), runs) << script;
        const StandinRun& run = record_.back();

        std::string base = c.base;
        if (base.empty()) {
            base = SplitFileName(source, platform).ScriptBaseName;
            EXPECT_TRUE(IsShortBaseName(base)) << base;
            EXPECT_TRUE(platform.IsFilePresent(folder + "\\" + base + ".omb").value()) << base;
        }
        EXPECT_EQ(Lower(run.cwd), Lower(folder));
        EXPECT_EQ(run.args, (std::vector<std::string>{"-Include", includeShort, base, "-Debug", "-List", "-Height", "0"}));
        // The stand-in leaves its listing beside the source, as the compiler
        // would (just after it has made its record).
        EXPECT_TRUE(WaitUntil([&] { return platform.IsFilePresent(folder + "\\" + base + ".lis").value(); }, kRunTimeout));
    }
}

TEST_F(BatchRun, NamesBeyondAsciiReadByTheInterpretersCodePage) {
    // Programs take names in the ANSI code page; the command interpreter
    // reads the batch file in the OEM code page. "caf\xe9" is "café" in
    // Windows-1252, which the OEM code pages 437 and 850 also hold.
    if (!(CodePages().ansi == 1252 && (CodePages().oem == 437 || CodePages().oem == 850)))
        GTEST_SKIP() << "written for the Western European code pages";
    const std::string folder = dir / "caf\xe9";
    MakeFolder(folder);
    MakeFile(folder + "\\th\xe9.omb");
    MakeFolder(dir / "lib");
    const std::string script = CompileScript(folder + "\\th\xe9.omb", dir / "lib");
    ASSERT_TRUE(RunCommandScript(platform, script, compileExtras, WindowStyle::NormalFocus).ok());
    auto runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args.at(2), "th\xe9");
    EXPECT_TRUE(WaitUntil([&] { return platform.IsFilePresent(folder + "\\th\xe9.lis").value(); }, kRunTimeout))
        << "the compiler ran in the folder named";

    // "\x8a" (an S with a caron) has no place in those OEM code pages: the
    // script is refused before anything is written or started.
    MakeFile(dir / "\x8a.omb");
    const std::string refused = CompileScript(dir / "\x8a.omb", dir / "lib");
    Status st = RunCommandScript(platform, refused, compileExtras, WindowStyle::NormalFocus);
    ASSERT_FALSE(st.ok());
    EXPECT_FALSE(st.description().empty());
    EXPECT_EQ(FileBytes(ScriptFilePath(platform)).find(refused), std::string::npos);
}

TEST_F(BatchRun, QuotedArgumentEndingInABackslash) {
    // The command interpreter passes the quotes on; the program's C runtime
    // then reads a backslash before a closing quote as a quote of the text.
    // Only a doubled backslash ends such an argument where it should, which
    // is how program arguments are written.
    MakeFolder(dir / "lib");
    const std::string lib = platform.ShortPathName(dir / "lib\\");
    ASSERT_EQ(lib.back(), '\\') << lib;
    const std::string libBare = lib.substr(0, lib.size() - 1);

    ScriptBuilder b(platform.Dialect());
    b.Preamble(SplitFileName(dir / "mygame.omb", platform));  // the cd line ends in a backslash too
    b.Quoted(compiler).Raw(" -Include ").Quoted(lib).Raw(" mygame -Debug").EndLine();
    b.Quoted(compiler).Raw(" -Include ").QuotedArgument(lib).Raw(" mygame -Debug").EndLine();
    b.Raw("exit").EndLine();
    ASSERT_TRUE(RunCommandScript(platform, b.text(), {}, WindowStyle::NormalFocus).ok());

    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(Lower(runs[0].cwd), Lower(dir.path())) << "cd into a quoted folder ending in a backslash";
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-Include", libBare + "\" mygame -Debug"}));
    EXPECT_EQ(runs[1].args, (std::vector<std::string>{"-Include", lib, "mygame", "-Debug"}));
}

TEST_F(BatchRun, ARunningScriptKeepsItsOwnText) {
    // The first script starts, then waits for a signal file; meanwhile a
    // second action rewrites the batch file. Once signalled, the first must
    // go on with its own lines, not with whatever the new file holds at the
    // place it had reached.
    const std::string go = dir / "go.txt";
    ScriptBuilder first(platform.Dialect());
    first.Quoted(compiler).Raw(" first-started").EndLine();
    first.Raw(":wait").EndLine();
    first.Raw("if not exist ").Quoted(go).Raw(" goto wait").EndLine();
    first.Quoted(compiler).Raw(" first-after").EndLine();
    first.Raw("exit").EndLine();
    ASSERT_TRUE(RunCommandScript(platform, first.text(), {}, WindowStyle::NormalFocus).ok());
    ASSERT_EQ(WaitForRuns(1).size(), 1u);

    ScriptBuilder second(platform.Dialect());
    second.Quoted(compiler).Raw(" second-run-with-a-longer-line-than-any-of-the-first").EndLine();
    second.Quoted(compiler).Raw(" second-again").EndLine();
    second.Raw("exit").EndLine();
    // A second action while the first still runs is started, in a file of
    // its own.
    Status rewritten = RunCommandScript(platform, second.text(), {}, WindowStyle::NormalFocus);
    ASSERT_TRUE(rewritten.ok()) << rewritten.description();
    const std::size_t expected = 4;
    ASSERT_EQ(WaitForRuns(3).size(), 3u);
    EXPECT_TRUE(WaitUntil([&] { return platform.RunningScriptFiles().size() == 1; }, kRunTimeout))
        << "the first still runs; the second has ended";
    const std::vector<std::string> firstFile = platform.RunningScriptFiles();
    ASSERT_EQ(firstFile.size(), 1u);
    EXPECT_TRUE(Exists(firstFile[0]));
    MakeFile(go, "go");
    auto runs = WaitForRuns(expected);
    std::vector<std::string> firstArgs;
    for (const auto& run : runs)
        if (!run.args.empty() && run.args[0].rfind("first", 0) == 0) firstArgs.push_back(run.args[0]);
    EXPECT_EQ(firstArgs, (std::vector<std::string>{"first-started", "first-after"}));
    EXPECT_EQ(runs.size(), expected);
    // Once both have ended their files go; the one beside the program stays.
    EXPECT_TRUE(WaitUntil([&] { return platform.RunningScriptFiles().empty(); }, kRunTimeout));
    EXPECT_FALSE(Exists(firstFile[0]));
    EXPECT_TRUE(Exists(ScriptFilePath(platform)));
}

TEST_F(BatchRun, CompileThenPlayInQuickSuccessionEachRunsItsOwnScript) {
    // Pairs of runs 20 ms apart, each naming its own pair: the interpreter
    // of one never reads the text of the next.
    const int pairs = 25;
    for (int i = 0; i < pairs; ++i) {
        for (const std::string kind : {"compile", "play"}) {
            ScriptBuilder b(platform.Dialect());
            b.Quoted(compiler).Raw(" " + kind + std::to_string(i)).EndLine();
            b.Raw("exit").EndLine();
            ASSERT_TRUE(RunCommandScript(platform, b.text(), {}, WindowStyle::NormalFocus).ok());
            Sleep20ms();
        }
    }
    auto runs = WaitForRuns(2 * pairs);
    std::map<std::string, int> seen;
    for (const auto& run : runs) seen[run.args.empty() ? "" : run.args[0]]++;
    int wrong = 0;
    for (int i = 0; i < pairs; ++i)
        for (const std::string kind : {"compile", "play"}) {
            const std::string name = kind + std::to_string(i);
            EXPECT_EQ(seen[name], 1) << name;
            if (seen[name] != 1) ++wrong;
        }
    EXPECT_EQ(runs.size(), static_cast<std::size_t>(2 * pairs));
    std::cout << "quick succession under Wine: " << pairs << " Compile-then-Play pairs 20 ms apart, " << runs.size()
              << " runs, " << wrong << " wrong\n";
    EXPECT_TRUE(WaitUntil([&] { return platform.RunningScriptFiles().empty(); }, kRunTimeout));
}

// Where the user's command interpreter has delayed expansion on by default,
// "!" would expand what lies between two of them in a name. Scripts start
// with it off: the stand-in interpreter below has it on unless told, and the
// names reach the compiler whole.
TEST_F(BatchRun, ExclamationMarksInNamesSurviveAnInterpreterWithDelayedExpansionOn) {
    const std::string delayed = platform.ProgramFolder() + "\\tools\\delayed-cmd.exe";
    ASSERT_TRUE(platform.IsFilePresent(delayed).value()) << delayed;
    Win32Platform::Options options;
    options.interpreter = delayed;
    Win32Platform onByDefault(options);
    const std::string folder = dir / "x!OS!y";
    MakeFolder(folder);
    const std::string source = folder + "\\a!OS!b.omb";
    MakeFile(source, "! source\r\n");
    FileNameParts parts = SplitFileName(source, onByDefault);
    ScriptBuilder b(onByDefault.Dialect());
    b.Preamble(parts);
    b.Quoted(compiler).Raw(" ").Bare(parts.ScriptBaseName).Raw(" \"c!OS!d\"").EndLine();
    b.Raw("exit").EndLine();
    ASSERT_TRUE(b.safe()) << b.unsafeText();
    ASSERT_TRUE(RunCommandScript(onByDefault, b.text(), {}, WindowStyle::NormalFocus).ok());
    auto runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"a!OS!b", "c!OS!d"}));
    EXPECT_EQ(Lower(runs[0].cwd), Lower(folder));

    // The stand-in does expand when nothing turns it off.
    const std::string batch = dir / "plain.bat";
    MakeFile(batch, "\"" + compiler + "\" \"c!OS!d\"\r\nexit\r\n");
    ASSERT_TRUE(platform.StartProcess("\"" + delayed + "\" /C \"\"" + batch + "\"\"", WindowStyle::NormalFocus,
                                      StartKind::Program)
                    .ok());
    runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].args, (std::vector<std::string>{"cWindows_NTd"}));
    EXPECT_TRUE(WaitUntil([&] { return onByDefault.RunningScriptFiles().empty(); }, kRunTimeout));
}

TEST_F(BatchRun, ProgramFolderReportedWithATrailingBackslash) {
    // As a drive's root is: the batch path then holds two backslashes in a
    // row, and is used as formed.
    Win32Platform rooted(Win32Platform::Options{dir.path() + "\\"});
    ASSERT_EQ(ScriptFilePath(rooted), dir.path() + "\\\\~ombrilcon.bat");
    ScriptBuilder b(rooted.Dialect());
    b.Quoted(compiler).Raw(" doubled").EndLine();
    ASSERT_TRUE(RunCommandScript(rooted, b.text(), {}, WindowStyle::MaximizedFocus).ok());
    auto runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"doubled"}));
    EXPECT_EQ(FileBytes(dir / "~ombrilcon.bat"), b.text() + "\r\n");
}

TEST_F(BatchRun, ProgramsStartWithTheirWindowStyleAndArguments) {
    ASSERT_TRUE(platform
                    .StartProcess("\"" + compiler + "\" \"my game\" \"C:\\lib\\\\\" plain", WindowStyle::MaximizedFocus,
                                  StartKind::Program)
                    .ok());
    ASSERT_EQ(WaitForRuns(1).size(), 1u);
    ASSERT_TRUE(platform.StartProcess("\"" + compiler + "\" normal", WindowStyle::NormalFocus, StartKind::Program).ok());
    auto runs = WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"my game", "C:\\lib\\", "plain"}));
    EXPECT_EQ(runs[1].args, (std::vector<std::string>{"normal"}));
    EXPECT_EQ(RecordedStyles(record), (std::vector<int>{3, 1}));
}

TEST_F(BatchRun, AFailedStartCarriesTheSystemsDescription) {
    Status st = platform.StartProcess("\"" + (dir / "missing.exe") + "\" x", WindowStyle::NormalFocus, StartKind::Program);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.description().find(Win32Platform::SystemMessage(2)), std::string::npos) << st.description();
    EXPECT_FALSE(platform.StartProcess("  ", WindowStyle::NormalFocus, StartKind::Program).ok());
}
