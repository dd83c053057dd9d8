// Names that come in from outside (the file chooser, a drop, the command
// line) in UTF-16, on a system whose code page cannot write all of them: a
// Cyrillic folder and a Japanese file name on a Western system come in as
// their short forms and reach the programs so; a name without a short form
// is refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "EveryAction.h"
#include "platform/win32/IncomingNames.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const std::wstring kCyrillicFolder = L"\u041f\u0430\u043f\u043a\u0430";  // Папка
const std::wstring kJapaneseFile = L"\u30b2\u30fc\u30e0.omb";            // ゲーム.omb

bool PlainAscii(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; });
}

// Western code pages cannot write Cyrillic or Japanese letters; the test
// is written for them (the default locale of the test machine).
bool WesternCodePage() { return CodePages().ansi == 1252; }

using IncomingNames = EveryAction;

}  // namespace

TEST_F(IncomingNames, ANameOutsideTheCodePageComesInAsItsShortFormOrIsRefused) {
    ASSERT_TRUE(WesternCodePage()) << "code page " << CodePages().ansi;
    const std::wstring root = WideText(work.path());
    const std::wstring folder = root + L"\\" + kCyrillicFolder;
    MakeFolderWide(folder);
    MakeFileWide(folder + L"\\" + kJapaneseFile, "! source\r\n");

    // A name the code page holds comes in as it is, letters beyond ASCII
    // included.
    const std::string western = work / "caf\xe9 \xe5ngstr\xf6m.omb";
    MakeFile(western, "! source\r\n");
    Result<std::string> same = IncomingName(WideText(western));
    ASSERT_TRUE(same) << same.description();
    EXPECT_EQ(same.value(), western);

    // The Cyrillic folder and the Japanese file: the short form, plain
    // ASCII, which leads to that very file.
    for (const std::wstring& name : {folder + L"\\" + kJapaneseFile, folder}) {
        Result<std::string> in = IncomingName(name);
        ASSERT_TRUE(in) << in.description();
        EXPECT_TRUE(PlainAscii(in.value())) << in.value();
        EXPECT_TRUE(platform.IsFolderPresent(in.value()) || platform.IsFilePresent(in.value()).value()) << in.value();
    }
    EXPECT_EQ(FileBytes(IncomingName(folder + L"\\" + kJapaneseFile).value()), "! source\r\n");

    // A file that is not there yet has no short form: refused, and the
    // message names it as the code page can show it.
    Result<std::string> missing = IncomingName(folder + L"\\new.log");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.description(), NameOutsideCodePageMessage(work.path() + "\\?????\\new.log", 1252));
    EXPECT_NE(missing.description().find("choose a file in a folder whose name the system's language can write"),
              std::string::npos);
}

TEST_F(IncomingNames, TheShortFormReachesTheCompilerInItsFolder) {
    ASSERT_TRUE(WesternCodePage()) << "code page " << CodePages().ansi;
    const std::wstring folder = WideText(work.path()) + L"\\" + kCyrillicFolder;
    MakeFolderWide(folder);
    MakeFileWide(folder + L"\\" + kJapaneseFile, "! source\r\n");
    Result<std::string> source = IncomingName(folder + L"\\" + kJapaneseFile);
    ASSERT_TRUE(source) << source.description();
    // The include folder comes in the same way.
    Result<std::string> include = IncomingName(folder);
    ASSERT_TRUE(include) << include.description();

    compile.txtFname.SetText(source.value());
    compile.lstInclude.items = {include.value()};
    compile.optEditor.UserClick(3);
    compile.btnCompile.Click();
    const auto runs = Expect(2, "Compile");
    ASSERT_EQ(runs.size(), 2u);
    const StandinRun& compiler = runs[0];
    EXPECT_EQ(compiler.role, "compiler");
    const FileNameParts parts = SplitFileName(source.value(), platform);
    EXPECT_TRUE(SameFile(compiler.cwd, include.value())) << compiler.cwd;
    ASSERT_EQ(compiler.args.size(), 6u);
    EXPECT_TRUE(SameFile(compiler.args[1], include.value())) << compiler.args[1];
    EXPECT_EQ(compiler.args[2], parts.ScriptBaseName);
    EXPECT_TRUE(SameFile(include.value() + "\\" + compiler.args[2] + ".omb", source.value())) << compiler.args[2];
    EXPECT_EQ(runs[1].args, std::vector<std::string>{compiler.args[2] + ".lis"});
}
