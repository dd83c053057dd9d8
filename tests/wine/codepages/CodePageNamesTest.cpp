// Names in the double-byte code pages of Japanese, Simplified Chinese,
// Korean and Traditional Chinese Windows, where the second byte of a
// character can be 0x5C, the byte of "\". This program runs once in each of
// those locales (OMBRIX_CODE_PAGE says which code page the system must have)
// and takes the table of names of the code page it finds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "CodePages.h"
#include "EveryAction.h"
#include "app/Settings.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

struct CodePageNames {
    unsigned number;
    CodePage table;  // our own table of its lead bytes
    // Folder and base name pairs, each through every action.
    std::vector<std::pair<std::string, std::string>> names;
};

CodePageNames NamesOf(unsigned number) {
    switch (number) {
        case 932: {
            using namespace cp932;
            return {932,
                    Cp932(),
                    {{kGame, kSoft},                  // C:\ゲーム\ソフト.omb
                     {kGame, kYo},                    // 予.omb: its last byte is 0x5C
                     {kYo, kHyo + kSo},               // the folder ends in 0x5C too
                     {kGame, Repeat(kSo, 9)},         // 9 characters: the short form
                     {kGame, kSoft + kGe + kLong}}};  // 5 characters, 10 bytes: as it is
        }
        case 936: {
            using namespace cp936;
            return {936,
                    Cp936(),
                    {{kCheng, kJing},
                     {kJing + kCheng, kCheng + kCheng},
                     {kCheng, Repeat(kJing, 9)},
                     {kCheng, Repeat(kCheng + kJing, 2) + kCheng}}};
        }
        case 949: {
            using namespace cp949;
            const std::string han = kHanGukEo.substr(0, 2);
            return {949,
                    Cp949(),
                    {{kHanGukEo, kHanGukEo},
                     {kHanGukEo, kHanGukEo + han + han},  // 5 characters
                     {kHanGukEo, Repeat(kHanGukEo, 3)}}};  // 9 characters
        }
        case 950: {
            using namespace cp950;
            return {950,
                    Cp950(),
                    {{kXu, kGong},
                     {kGong + kXu, kXu + kXu},
                     {kXu, Repeat(kGong, 9)},
                     {kXu, Repeat(kXu + kGong, 2) + kXu}}};
        }
        default:
            return {number, CodePage{}, {}};
    }
}

unsigned ExpectedCodePage() {
    const char* asked = std::getenv("OMBRIX_CODE_PAGE");
    return asked ? static_cast<unsigned>(std::strtoul(asked, nullptr, 10)) : 0;
}

class DoubleByteNames : public EveryAction {
protected:
    void SetUp() override {
        const unsigned asked = ExpectedCodePage();
        ASSERT_NE(asked, 0u) << "OMBRIX_CODE_PAGE names the code page this run is for";
        // A locale that was not generated leaves Wine in another code page.
        ASSERT_EQ(CodePages().ansi, asked) << "the system's ANSI code page (is the locale generated?)";
        cases = NamesOf(asked);
        ASSERT_FALSE(cases.names.empty()) << "no names for code page " << asked;
        EveryAction::SetUp();
    }
    CodePageNames cases;
};

}  // namespace

TEST_F(DoubleByteNames, TheSystemsLeadBytesAreTheOnesTheNamesAreWrittenIn) {
    const CodePage system = Win32Platform::SystemEncoding();
    EXPECT_EQ(system.Number(), cases.number);
    for (unsigned c = 0; c < 0x100; ++c)
        EXPECT_EQ(system.IsLeadByte(static_cast<char>(c)), cases.table.IsLeadByte(static_cast<char>(c))) << c;
    EXPECT_EQ(platform.Dialect().Encoding().Number(), cases.number);
}

TEST_F(DoubleByteNames, EveryActionGivesTheProgramsTheRightFolderAndName) {
    for (const auto& [folder, name] : cases.names) RunEveryAction(work / (folder + "\\"), name);
    EXPECT_EQ(ReadRecord(record).size(), expectedRuns);
    std::cout << "code page " << cases.number << ": " << cases.names.size() << " names; action runs:";
    for (const auto& [action, count] : tried) std::cout << " " << action << " " << count;
    std::cout << "\n";
}

TEST_F(DoubleByteNames, TheSettingsFileKeepsTheNamesByteForByte) {
    // The settings folder itself has such a name, ending in the character
    // whose second byte is 0x5C.
    const auto& [folderName, name] = cases.names[1];
    const std::string folder = work / (folderName + "\\" + name);
    MakeFolder(work / folderName);
    MakeFolder(folder);
    const SettingsPlace place{folder, '\\', true};
    Settings s;
    LoadSettings(s, platform, ui, place);  // the defaults, and a word that there was no file
    ui.messages.clear();
    s.CompileFile = folder + "\\" + name + ".omb";
    s.EditFile = folder + "\\" + name + ".i";
    s.PlayFile = folder + "\\" + name + ".ocd";
    s.ExtractFile = s.CompileFile;
    s.EditorPath = work / (folderName + "\\" + name + " edit.exe");
    for (std::size_t i = 0; i < cases.names.size(); ++i)
        s.IncludeFolders[i] = work / (cases.names[i].first + "\\" + cases.names[i].second);
    ASSERT_TRUE(SaveSettings(s, platform, ui, place)) << (ui.messages.empty() ? "" : ui.messages[0].text);
    const std::string bytes = SettingsFileText(s);
    EXPECT_NE(bytes.find(name), std::string::npos);
    EXPECT_EQ(FileBytes(folder + "\\ombrix.ini"), bytes);

    Settings read;
    LoadSettings(read, platform, ui, place);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(SettingsFileText(read), bytes);
    EXPECT_EQ(read.CompileFile, s.CompileFile);
    EXPECT_EQ(read.EditorPath, s.EditorPath);
    for (std::size_t i = 0; i < cases.names.size(); ++i) EXPECT_EQ(read.IncludeFolders[i], s.IncludeFolders[i]);
    // A second save keeps the first as the backup, byte for byte.
    ASSERT_TRUE(SaveSettings(read, platform, ui, place));
    EXPECT_EQ(FileBytes(folder + "\\ombrixini.bkp"), bytes);
}
