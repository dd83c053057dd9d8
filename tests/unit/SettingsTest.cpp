#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

const std::string kIni = "C:\\Apps\\Ombrix\\ombrix.ini";
const std::string kOld = "C:\\Apps\\Ombrix\\ombrilcons.ini";
const std::string kTmp = "C:\\Apps\\Ombrix\\~ombrixini.tmp";
const std::string kBkp = "C:\\Apps\\Ombrix\\ombrixini.bkp";

const std::string kNotFound = kNotFoundMessage;
const std::string kUnknown = kUnknownFormatMessage;
const std::string kMigration = kMigrationMessage;

std::string Lines(std::initializer_list<std::string> lines, const char* end = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + end;
    return out;
}

struct SettingsFixture : ::testing::Test {
    FakePlatform fake{FakePlatform::Kind::Windows};
    RecordingUi ui;
    App app{fake, ui};

    Settings Full() {
        Settings s;
        s.CompilerPath = "c:\\ombril\\programs\\ombril.exe";
        s.PlayerGuiPath = "c:\\ombril\\winorun.exe";
        s.PlayerConsolePath = "c:\\ombril\\orun32.exe";
        s.PlayerDosPath = "c:\\ombril\\orun.exe";
        s.ExtractorPath = "c:\\ombril\\omex.exe";
        s.EditorPath = "C:\\Program Files\\PFE\\PFE32.EXE";
        s.WordProcessorPath = "C:\\Word, \"the\" processor.exe";
        s.ManualHtmlPath = "c:\\docs\\ombrilTOC.html";
        s.ManualPdfPath = "c:\\docs\\ombrilmanual28.pdf";
        s.TutorialPath = "c:\\docs\\contents.htm";
        s.BrowserPath = "c:\\web\\browser.exe";
        s.AcrobatPath = "c:\\acro\\AcroRd32.exe";
        s.EditFile = "C:\\games\\edit.omb";
        s.CompileFile = "C:\\games\\mygame.omb";
        s.PlayFile = "C:\\games\\mygame.ocd";
        s.ExtractFile = "C:\\games\\spell.omb";
        s.HideEdit = "1";
        s.HideCompile = "0";
        s.HidePlay = "1";
        s.HideExtract = "0";
        s.PlayerChoice = "2";
        s.SelectedTab = "4";
        s.IncludeFolders[0] = "C:\\Program Files\\Ombril\\Lib";
        s.IncludeFolders[1] = "d:\\more";
        return s;
    }
};

}  // namespace

TEST_F(SettingsFixture, RoundTripKeepsEveryFieldCommasAndQuotes) {
    app.settings = Full();
    ASSERT_TRUE(app.Save());
    Settings loaded;
    LoadSettings(loaded, fake, ui, app.place);
    EXPECT_EQ(loaded, Full());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingsFixture, FileFormatIsHeaderFieldsThenIncludesWithCrLf) {
    app.settings = Full();
    ASSERT_TRUE(app.Save());
    const std::string expected = Lines({
        "'1.0 Ombril Design Environment'",
        "c:\\ombril\\programs\\ombril.exe",
        "c:\\ombril\\winorun.exe",
        "c:\\ombril\\orun32.exe",
        "c:\\ombril\\orun.exe",
        "c:\\ombril\\omex.exe",
        "C:\\Program Files\\PFE\\PFE32.EXE",
        "C:\\Word, \"the\" processor.exe",
        "c:\\docs\\ombrilTOC.html",
        "c:\\docs\\ombrilmanual28.pdf",
        "c:\\docs\\contents.htm",
        "c:\\web\\browser.exe",
        "c:\\acro\\AcroRd32.exe",
        "C:\\games\\edit.omb",
        "C:\\games\\mygame.omb",
        "C:\\games\\mygame.ocd",
        "C:\\games\\spell.omb",
        " 1 ",
        " 0 ",
        " 1 ",
        " 0 ",
        " 2 ",
        " 4 ",
        "C:\\Program Files\\Ombril\\Lib",
        "d:\\more",
    });
    EXPECT_EQ(fake.files[kIni], expected);
    EXPECT_FALSE(fake.Has(kTmp));
}

TEST_F(SettingsFixture, EmptyLocationsAreEmptyLinesAndEmptyNumbersAreZero) {
    Settings s;
    std::string text = SettingsFileText(s);
    EXPECT_EQ(text, Lines({"'1.0 Ombril Design Environment'", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                           "", "", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}));
}

TEST_F(SettingsFixture, NoFileGivesDefaultsAndTheNotFoundMessage) {
    app.Load();
    ASSERT_EQ(ui.texts(), std::vector<std::string>{kNotFound});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(ui.messages[0].title, kAppTitle);
    Settings expected;
    expected.CompilerPath = "c:\\ombril\\programs\\ombril.exe";
    expected.PlayerGuiPath = "c:\\ombril\\programs\\winorun.exe";
    expected.BrowserPath = "C:\\Program Files\\Plus!\\Microsoft Internet\\IEXPLORE.EXE";
    expected.AcrobatPath = "C:\\Program Files\\Adobe\\Acrobat 4.0\\Reader\\AcroRd32.exe";
    expected.WordProcessorPath = "C:\\Program Files\\Microsoft Office\\Office\\Winword.exe";
    expected.SelectedTab = "1";
    expected.PlayerChoice = "1";
    EXPECT_EQ(app.settings, expected);
}

TEST(SettingsDefaults, PosixHasItsOwnLocations) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    RecordingUi ui;
    App app{fake, ui};
    app.Load();
    EXPECT_EQ(app.settings.CompilerPath, "/usr/local/bin/ombril");
    EXPECT_EQ(app.settings.PlayerGuiPath, "/usr/local/bin/winorun");
    EXPECT_EQ(app.settings.BrowserPath, "/usr/bin/xdg-open");
    EXPECT_EQ(app.settings.AcrobatPath, "/usr/bin/xdg-open");
    EXPECT_EQ(app.settings.WordProcessorPath, "/usr/bin/xdg-open");
    EXPECT_TRUE(app.Save());
    EXPECT_TRUE(fake.Has("/opt/ombrix/ombrix.ini"));
}

TEST_F(SettingsFixture, UnknownHeaderIncludingLetterCaseGivesDefaultsAndLeavesTheFile) {
    for (const std::string header : {"'1.0 ombril design environment'", "something else", ""}) {
        RecordingUi local;
        const std::string content = Lines({header, "x:\\compiler.exe"});
        fake.files = {};
        fake.AddFile(kIni, content);
        Settings s;
        LoadSettings(s, fake, local, app.place);
        EXPECT_EQ(local.texts(), std::vector<std::string>{kUnknown}) << header;
        EXPECT_EQ(s.CompilerPath, "c:\\ombril\\programs\\ombril.exe");
        EXPECT_EQ(fake.files[kIni], content);
    }
}

TEST_F(SettingsFixture, MigrationReadsSixteenFieldsAndIncludesAfterItsMessage) {
    std::vector<std::string> lines{"'Ombril Development Environment' settings file (format version: 0.4.0)"};
    for (int i = 1; i <= 16; ++i) lines.push_back("field" + std::to_string(i));
    lines.push_back("c:\\inc1");
    lines.push_back("c:\\inc2");
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    fake.AddFile(kOld, text);
    app.Load();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{kMigration});
    EXPECT_EQ(app.settings.CompilerPath, "field1");
    EXPECT_EQ(app.settings.ExtractFile, "field16");
    EXPECT_EQ(app.settings.HideEdit, "");
    EXPECT_EQ(app.settings.HideExtract, "");
    EXPECT_EQ(app.settings.SelectedTab, "1");
    EXPECT_EQ(app.settings.PlayerChoice, "1");
    EXPECT_EQ(app.settings.IncludeList(), (std::vector<std::string>{"c:\\inc1", "c:\\inc2"}));

    ASSERT_TRUE(app.Save());
    EXPECT_FALSE(fake.Has(kBkp));
    EXPECT_EQ(fake.files[kOld], text);  // the old file is never written
    Settings again;
    RecordingUi quiet;
    LoadSettings(again, fake, quiet, app.place);
    EXPECT_TRUE(quiet.messages.empty());
    EXPECT_EQ(again.CompilerPath, "field1");
    EXPECT_EQ(again.SelectedTab, "1");
}

TEST_F(SettingsFixture, OldFileWithAnotherHeaderGivesDefaults) {
    fake.AddFile(kOld, "'Ombril Development Environment' settings file (format version: 0.3.0)\r\n");
    app.Load();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{kUnknown});
    EXPECT_EQ(app.settings.SelectedTab, "1");
}

TEST_F(SettingsFixture, TwentyOneIncludesAreKeptAndATwentySecondIgnored) {
    Settings s = Full();
    for (int i = 0; i < kIncludeSlots; ++i) s.IncludeFolders[i] = "c:\\inc" + std::to_string(i);
    std::string text = SettingsFileText(s) + "c:\\the22nd\r\n";
    fake.AddFile(kIni, text);
    app.Load();
    EXPECT_EQ(app.settings.IncludeList().size(), 21u);
    EXPECT_EQ(app.settings.IncludeFolders[20], "c:\\inc20");
    ASSERT_TRUE(app.Save());
    EXPECT_EQ(fake.files[kIni].find("the22nd"), std::string::npos);
}

TEST_F(SettingsFixture, ReaderTrimsBlanksAcceptsLfAndShortFiles) {
    fake.AddFile(kIni, "'1.0 Ombril Design Environment'\n  c:\\x.exe  \n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n 1 \n");
    app.Load();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(app.settings.CompilerPath, "c:\\x.exe");
    EXPECT_EQ(app.settings.HideEdit, "1");
    EXPECT_EQ(NumberValue(app.settings.HideEdit), 1);
    EXPECT_EQ(app.settings.SelectedTab, "");  // the file ended early
    EXPECT_EQ(NumberValue(app.settings.SelectedTab), 0);
}

TEST(SettingsNumbers, ValuesThatAreNoNumberAreKeptAsRead) {
    EXPECT_EQ(NumberValue(""), 0);
    EXPECT_EQ(NumberValue("4"), 4);
    EXPECT_EQ(NumberValue("-1"), -1);
    EXPECT_EQ(NumberValue("x"), std::nullopt);
    EXPECT_EQ(NumberValue("99999"), std::nullopt);
    EXPECT_EQ(NumberValue("1x"), std::nullopt);
}

TEST_F(SettingsFixture, ThreeSavesKeepOneGenerationOfBackup) {
    app.settings.CompilerPath = "first";
    ASSERT_TRUE(app.Save());
    EXPECT_FALSE(fake.Has(kBkp));
    app.settings.CompilerPath = "second";
    ASSERT_TRUE(app.Save());
    EXPECT_NE(fake.files[kBkp].find("first"), std::string::npos);
    app.settings.CompilerPath = "third";
    ASSERT_TRUE(app.Save());
    EXPECT_NE(fake.files[kBkp].find("second"), std::string::npos);
    EXPECT_NE(fake.files[kIni].find("third"), std::string::npos);
    EXPECT_FALSE(fake.Has(kTmp));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingsFixture, FailingExistenceTestShowsItsDescriptionAndKeepsTheRecordEmpty) {
    fake.AddFile(kIni, SettingsFileText(Full()));
    fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Exists; };
    app.Load();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(ui.messages[0].text.find("Device unavailable"), std::string::npos);
    EXPECT_EQ(app.settings, Settings{});
}

// A save may fail at any step; whatever step fails, the user is told why and
// the last good settings are still in ombrix.ini.
TEST_F(SettingsFixture, EverySaveStepFailingLosesNothing) {
    struct Step {
        const char* name;
        FakeOp op;
        std::string path;
    } steps[] = {
        {"write temp", FakeOp::Write, kTmp},  {"test backup", FakeOp::Exists, kBkp},
        {"delete backup", FakeOp::Remove, kBkp}, {"test ini", FakeOp::Exists, kIni},
        {"ini to backup", FakeOp::Rename, kIni}, {"temp to ini", FakeOp::Rename, kTmp},
    };
    for (const auto& step : steps) {
        FakePlatform machine{FakePlatform::Kind::Windows};
        RecordingUi local;
        App a{machine, local};
        a.settings.CompilerPath = "previous";
        ASSERT_TRUE(a.Save());
        a.settings.CompilerPath = "good";
        ASSERT_TRUE(a.Save());  // now ini = good, bkp = previous
        a.settings.CompilerPath = "new";
        machine.failWhen = [&](FakeOp op, const std::string& path) { return op == step.op && path == step.path; };
        EXPECT_FALSE(a.Save()) << step.name;
        ASSERT_EQ(local.messages.size(), 1u) << step.name;
        EXPECT_EQ(local.messages[0].icon, MessageIcon::Exclamation);
        ASSERT_TRUE(machine.Has(kIni)) << step.name;
        EXPECT_NE(machine.files[kIni].find("\r\ngood\r\n"), std::string::npos) << step.name;

        machine.failWhen = nullptr;
        Settings reloaded;
        RecordingUi quiet;
        LoadSettings(reloaded, machine, quiet, a.place);
        EXPECT_EQ(reloaded.CompilerPath, "good") << step.name;
        EXPECT_TRUE(quiet.messages.empty()) << step.name;
    }
}

// A save cut short (the process killed) after the old file became the backup
// and before the new one took its place: the next start finds the backup.
TEST_F(SettingsFixture, StartAfterAnInterruptedSaveRestoresTheBackup) {
    app.settings.CompilerPath = "good";
    ASSERT_TRUE(app.Save());
    fake.files[kBkp] = fake.files[kIni];
    fake.files.erase(kIni);
    fake.files[kTmp] = "'1.0 Ombril Design Environment'\r\nhalf";
    app.settings = {};
    app.Load();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(app.settings.CompilerPath, "good");
    EXPECT_TRUE(fake.Has(kIni));
}

TEST_F(SettingsFixture, LoadSaveLoadIsAFixedPointForOddValues) {
    const char raw[] = "'1.0 Ombril Design Environment'\rx\0y\r\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n x \n99999\n-1\n\n7";
    fake.AddFile(kIni, std::string(raw, sizeof raw - 1));
    app.Load();
    Settings first = app.settings;
    ASSERT_TRUE(app.Save());
    Settings second;
    RecordingUi quiet;
    LoadSettings(second, fake, quiet, app.place);
    EXPECT_EQ(first.CompilerPath, std::string("x\0y", 3));
    EXPECT_EQ(second.CompilerPath, first.CompilerPath);
    EXPECT_EQ(second.HideEdit, "x");
    EXPECT_EQ(second.HideCompile, "99999");
    EXPECT_EQ(second.HidePlay, "-1");
    EXPECT_EQ(NumberValue(second.HideExtract), NumberValue(first.HideExtract));
    EXPECT_EQ(second.PlayerChoice, "7");
}

TEST_F(SettingsFixture, AMegabyteLineIsReadAndWrittenBackWhole) {
    const std::string huge(2 * 1024 * 1024, 'm');
    Settings s = Full();
    s.EditorPath = huge;
    fake.AddFile(kIni, SettingsFileText(s));
    app.Load();
    EXPECT_EQ(app.settings.EditorPath, huge);
    ASSERT_TRUE(app.Save());
    EXPECT_EQ(fake.files[kIni], SettingsFileText(s));
}
