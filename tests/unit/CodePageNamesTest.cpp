// Names in the double-byte code pages: a second byte that is "\", "|", "^"
// or a letter belongs to its character, and the 8-character rule counts
// characters.
#include <gtest/gtest.h>

#include "CodePages.h"
#include "FakePlatform.h"
#include "console/Console.h"
#include "scripts/CommandScript.h"
#include "view/FormLogic.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

}  // namespace

TEST(CodePage, StepsByCharacters) {
    using namespace cp932;
    const CodePage cp = Cp932();
    const std::string name = "C:\\" + kGame + "\\" + kSoft + ".omb";
    EXPECT_EQ(cp.LastOf(name, '\\'), 3 + kGame.size());
    EXPECT_EQ(cp.FirstOf(name, '\\'), 2u);
    EXPECT_EQ(cp.FirstOf(name, '\\', 3), 3 + kGame.size());
    EXPECT_EQ(cp.LastOf(kSoft, '\\'), std::string::npos);
    EXPECT_EQ(cp.Characters(kSoft), 3u);
    EXPECT_EQ(cp.Characters(kSoft + "x"), 4u);
    // A lead byte at the very end stands alone.
    EXPECT_EQ(cp.Characters("a\x83"), 2u);
    EXPECT_FALSE(cp.EndsWith("C:\\" + kYo, '\\'));
    EXPECT_TRUE(cp.EndsWith("C:\\" + kYo + "\\", '\\'));
    EXPECT_EQ(cp.TrailingRun(kYo + "\\\\", '\\'), 2u);
    EXPECT_EQ(cp.TrailingRun(kYo, '\\'), 0u);
    EXPECT_EQ(cp.AsciiLower("AB" + kA + ".OMB"), "ab" + kA + ".omb");
    EXPECT_EQ(Cp949().AsciiLower(cp949::kGak + "X"), cp949::kGak + "x");

    // The same bytes in a single-byte code page are characters of their own.
    const CodePage western;
    EXPECT_EQ(western.Characters(kSoft), 6u);
    EXPECT_TRUE(western.EndsWith(kYo, '\\'));

    // UTF-8 counts characters; no byte of a long one is ASCII.
    const CodePage utf8 = CodePage::Utf8();
    EXPECT_EQ(utf8.Characters("\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88"), 3u);  // ソフト
    EXPECT_EQ(utf8.Characters("a\xc3\xa9\x80"), 3u);                        // a, é and a stray byte
    EXPECT_EQ(utf8.LastOf("/a/\xe3\x82\xbd", '/'), 2u);
}

TEST(SplitFileName, DoubleByteNamesSplitAtRealBackslashes) {
    struct Case {
        CodePage encoding;
        std::string text, folder, base;
    };
    using namespace cp932;
    const std::vector<Case> cases = {
        {Cp932(), "C:\\" + kGame + "\\" + kSoft + ".omb", "\\" + kGame + "\\", kSoft},
        {Cp932(), "C:\\" + kGame + "\\" + kYo + ".omb", "\\" + kGame + "\\", kYo},
        {Cp932(), "C:\\" + kYo + "\\" + kHyo, "\\" + kYo + "\\", kHyo},  // no extension: ends in 0x5C
        {Cp932(), "C:\\" + kYo + ".d\\" + kSo + kSo + ".omb", "\\" + kYo + ".d\\", kSo + kSo},
        {Cp936(), "C:\\" + cp936::kCheng + "\\" + cp936::kJing + ".omb", "\\" + cp936::kCheng + "\\", cp936::kJing},
        // Second bytes that are lead bytes too, before a second byte 0x5C.
        {Cp936(), "C:\\" + cp936::kZhongWen + cp936::kCheng + "\\" + cp936::kZhongWen + cp936::kCheng + ".omb",
         "\\" + cp936::kZhongWen + cp936::kCheng + "\\", cp936::kZhongWen + cp936::kCheng},
        {Cp950(), "C:\\" + cp950::kXu + "\\" + cp950::kGong + ".omb", "\\" + cp950::kXu + "\\", cp950::kGong},
        {Cp949(), "C:\\" + cp949::kHanGukEo + "\\" + cp949::kHanGukEo + ".omb", "\\" + cp949::kHanGukEo + "\\",
         cp949::kHanGukEo},
    };
    for (const auto& c : cases) {
        FakePlatform fake{FakePlatform::Kind::Windows, c.encoding};
        const FileNameParts p = SplitFileName(c.text, fake);
        EXPECT_EQ(p.Drive, "C:") << c.text;
        EXPECT_EQ(p.Folder, c.folder) << c.text;
        EXPECT_EQ(p.BaseName, c.base) << c.text;
        EXPECT_EQ(p.ScriptBaseName, c.base) << c.text;
        EXPECT_EQ(p.Stem, "C:" + c.folder + c.base) << c.text;
        EXPECT_EQ(ScriptPreamble(p, fake.Dialect()), "C:\r\ncd \"" + c.folder + "\"\r\n") << c.text;
        EXPECT_TRUE(fake.shortNameQueries.empty()) << c.text;
    }
}

TEST(SplitFileName, EightCharactersNotBytes) {
    struct Case {
        CodePage encoding;
        std::string character;
    };
    const std::vector<Case> cases = {
        {Cp932(), cp932::kSo}, {Cp936(), cp936::kCheng}, {Cp950(), cp950::kXu}, {Cp949(), "\xc7\xd1"}};
    for (const auto& c : cases) {
        FakePlatform fake{FakePlatform::Kind::Windows, c.encoding};
        const std::string eight = "C:\\g\\" + Repeat(c.character, 8) + ".omb";
        const std::string nine = "C:\\g\\" + Repeat(c.character, 9) + ".omb";
        fake.shortNames[nine] = "C:\\g\\ABCD~1.OMB";
        EXPECT_EQ(SplitFileName(eight, fake).ScriptBaseName, Repeat(c.character, 8)) << c.encoding.Number();
        EXPECT_TRUE(fake.shortNameQueries.empty()) << c.encoding.Number();
        EXPECT_EQ(SplitFileName(nine, fake).ScriptBaseName, "ABCD~1") << c.encoding.Number();
        EXPECT_EQ(fake.shortNameQueries.size(), 1u) << c.encoding.Number();
        EXPECT_EQ(FoundScriptBaseName(SplitFileName(eight, fake), eight, fake), Repeat(c.character, 8));
    }
    // POSIX names are UTF-8: five Japanese characters are 15 bytes, and a
    // file that does not exist yet keeps its name.
    FakePlatform posix{FakePlatform::Kind::Posix};
    EXPECT_EQ(SplitFileName("/g/\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd.omb", posix).ScriptBaseName,
              "\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd\xe3\x82\xbd");
}

TEST(BatchDialect, QuotesAndScansByCharacters) {
    using namespace cp932;
    const BatchDialect d{Cp932()};
    // A folder ending in a character whose second byte is 0x5C has no
    // backslash to double before the closing quote; a real one is doubled.
    EXPECT_EQ(d.QuoteScriptArgument("C:\\" + kYo), "\"C:\\" + kYo + "\"");
    EXPECT_EQ(d.QuoteArgument("C:\\" + kYo), "\"C:\\" + kYo + "\"");
    EXPECT_EQ(d.QuoteScriptArgument("C:\\" + kYo + "\\"), "\"C:\\" + kYo + "\\\\\"");
    // "|" and "^" as second bytes call for no quotes; as characters they do.
    EXPECT_EQ(d.BareWord(kMinus + kSlash), kMinus + kSlash);
    EXPECT_EQ(d.BareWord(kSoft + "|"), "\"" + kSoft + "|\"");
    EXPECT_EQ(d.QuotePath(kSo + "%"), "\"" + kSo + "%%\"");
    EXPECT_TRUE(d.IsSafe("C:\\" + kGame + "\\" + kSoft));
    EXPECT_FALSE(d.IsSafe(kSoft + "\"x"));
    // Byte for byte, the same text in a single-byte code page.
    const BatchDialect western;
    EXPECT_EQ(western.QuoteScriptArgument("C:\\" + kYo), "\"C:\\" + kYo + "\\\"");
    EXPECT_EQ(western.BareWord(kMinus), "\"" + kMinus + "\"");
}

TEST(OpenFiles, DoubleByteNamesKeepTheirBytes) {
    using namespace cp932;
    const BatchDialect d{Cp932()};
    const std::string current = "C:\\" + kGame + "\\" + kYo;  // ends in 0x5C
    EXPECT_EQ(AbsoluteFileName(kSo + "\\" + kSoft + ".omb", current, d),
              current + "\\" + kSo + "\\" + kSoft + ".omb");
    EXPECT_EQ(AbsoluteFileName("C:\\" + kYo + "\\\\" + kSo + ".OMB", current, d), "C:\\" + kYo + "\\" + kSo + ".OMB");
    EXPECT_EQ(FileKindOf("C:\\" + kYo + "\\" + kSo + ".OMB", d), FileKind::Source);
    EXPECT_EQ(FileKindOf("C:\\" + kYo + ".i\\" + kSo, d), FileKind::Other);
}

TEST(FolderTree, DoubleByteFolderNames) {
    using namespace cp932;
    const std::string path = "c:\\" + kGame + "\\" + kYo + "\\" + kSo;
    EXPECT_EQ(view::Ancestors(path, '\\', true, Cp932()),
              (std::vector<std::string>{"c:\\", "c:\\" + kGame, "c:\\" + kGame + "\\" + kYo, path}));
    // The last row of the way down is named by its last part, and the
    // folders inside it are listed under it with a backslash between.
    FakePlatform fake{FakePlatform::Kind::Windows, Cp932()};
    const std::string yo = "c:\\" + kGame + "\\" + kYo;
    fake.folders.insert(yo);
    fake.folders.insert(yo + "\\" + kHyo);
    const auto rows = view::FolderRows(yo, '\\', true, &fake, Cp932());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].name, kYo);
    EXPECT_EQ(rows[3].name, kHyo);
    EXPECT_EQ(rows[3].path, yo + "\\" + kHyo);
}
