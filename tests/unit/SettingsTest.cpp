#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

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
const std::string kBkp = "C:\\Apps\\Ombrix\\ombrixini.bkp";
const std::string kTempStart = "C:\\Apps\\Ombrix\\~ombrixini";

// The temporary files of saves left in the folder.
std::vector<std::string> Temps(const FakePlatform& fake) {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : fake.files)
        if (path.rfind(kTempStart, 0) == 0) out.push_back(path);
    return out;
}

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
    EXPECT_TRUE(Temps(fake).empty());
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

// A file whose first line is not the header (letter case counts) is never
// saved over: it is moved aside under a name of its own, the user is told
// where, and two exits later it is still there as it was. A UTF-8 byte
// order mark before the header is no part of it: such a file is read.
TEST(SettingsUnknownFormat, AFileThatIsNotOursIsKeptThroughTwoExits) {
    const std::string kept = "C:\\Apps\\Ombrix\\ombrix-unknown.ini";
    const std::string utf16("\xFF\xFE'\0" "1\0.\0" "0\0 \0\r\0\n\0", 16);
    const std::string binary("\x7F" "ELF\x02\x01\x01\0\0\r\n\xFF\xFE", 14);
    struct Case {
        const char* name;
        std::string content;
        bool read;  // the settings in it are used
    } cases[] = {
        {"byte order mark", "\xEF\xBB\xBF" + Lines({kSettingsHeader, "x:\\compiler.exe"}), true},
        {"letter case", Lines({"'1.0 ombril design environment'", "x:\\compiler.exe"}), false},
        {"another header", Lines({"something else", "x:\\compiler.exe"}), false},
        {"UTF-16", utf16, false},
        {"binary", binary, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fake{FakePlatform::Kind::Windows};
        fake.AddFile(kIni, c.content);
        for (int exit = 1; exit <= 2; ++exit) {
            RecordingUi ui;
            App app{fake, ui};
            app.Load();
            EXPECT_TRUE(app.savesSettings);
            if (c.read) {
                EXPECT_TRUE(ui.messages.empty());
                EXPECT_EQ(app.settings.CompilerPath, "x:\\compiler.exe");
            } else if (exit == 1) {
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.texts()[0].rfind(kUnknown, 0), 0u) << ui.texts()[0];
                EXPECT_NE(ui.texts()[0].find("'" + kept + "'"), std::string::npos) << ui.texts()[0];
                EXPECT_EQ(app.settings.CompilerPath, "c:\\ombril\\programs\\ombril.exe");
            } else {
                EXPECT_TRUE(ui.messages.empty()) << ui.texts()[0];
            }
            app.settings.EditFile = "C:\\games\\exit" + std::to_string(exit) + ".omb";
            ASSERT_TRUE(app.Save());
        }
        if (c.read) {
            EXPECT_FALSE(fake.Has(kept));
            // The mark is gone from the file, and from the values.
            EXPECT_EQ(fake.files[kIni].rfind(kSettingsHeader, 0), 0u);
            EXPECT_NE(fake.files[kIni].find("\r\nx:\\compiler.exe\r\n"), std::string::npos);
        } else {
            ASSERT_TRUE(fake.Has(kept));
            EXPECT_EQ(fake.files[kept], c.content);
        }
        EXPECT_NE(fake.files[kIni].find("exit2.omb"), std::string::npos);
        EXPECT_NE(fake.files[kBkp].find("exit1.omb"), std::string::npos);
    }
}

// The name it is kept under is one that no file has yet; where it cannot be
// moved at all, it stays in place and nothing is saved over it.
TEST(SettingsUnknownFormat, KeptUnderAFreeNameOrLeftInPlace) {
    const std::string content = Lines({"not ours"});
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.AddFile(kIni, content);
    fake.AddFile("C:\\Apps\\Ombrix\\ombrix-unknown.ini", "an earlier one");
    RecordingUi ui;
    App app{fake, ui};
    app.Load();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.texts()[0].find("ombrix-unknown-2.ini"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(fake.files["C:\\Apps\\Ombrix\\ombrix-unknown-2.ini"], content);
    EXPECT_EQ(fake.files["C:\\Apps\\Ombrix\\ombrix-unknown.ini"], "an earlier one");

    FakePlatform stuck{FakePlatform::Kind::Windows};
    stuck.AddFile(kIni, content);
    stuck.failWhen = [](FakeOp op, const std::string& path) { return op == FakeOp::Rename && path == kIni; };
    RecordingUi told;
    App second{stuck, told};
    second.Load();
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_NE(told.texts()[0].find("no settings will be saved"), std::string::npos) << told.texts()[0];
    EXPECT_FALSE(second.savesSettings);
    second.settings.EditFile = "C:\\games\\new.omb";
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(stuck.files, (std::map<std::string, std::string>{{kIni, content}}));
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
    EXPECT_TRUE(Temps(fake).empty());
    EXPECT_TRUE(ui.messages.empty());
}

// Settings that could not be read are never saved over: the program runs
// on the defaults, says so, and leaves every file as it was, however many
// times it saves.
TEST_F(SettingsFixture, SettingsThatCannotBeReadAreNeverSavedOver) {
    const std::string good = SettingsFileText(Full());
    const std::string huge = std::string(kSettingsHeader) + "\r\n" + std::string(kSettingsSizeLimit, 'x');
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        FakeOp op;
        std::string failing;  // the path whose operation fails
        const char* told;     // part of the message
    } cases[] = {
        {"ini lookup fails", {{kIni, good}, {kBkp, good}}, FakeOp::Exists, kIni, "Device unavailable"},
        {"ini cannot be read", {{kIni, good}}, FakeOp::Read, kIni, "Input past end of file"},
        {"ini too large", {{kIni, huge}, {kBkp, good}}, FakeOp::Start, "", "larger than 1 MiB"},
        {"backup lookup fails, no ini", {{kBkp, good}}, FakeOp::Exists, kBkp, "Device unavailable"},
        {"old file cannot be read", {{kOld, "x"}}, FakeOp::Read, kOld, "Input past end of file"},
    };
    for (const auto& c : cases) {
        FakePlatform machine{FakePlatform::Kind::Windows};
        RecordingUi local;
        App a{machine, local};
        for (const auto& [path, bytes] : c.files) machine.AddFile(path, bytes);
        machine.failWhen = [&](FakeOp op, const std::string& path) { return op == c.op && path == c.failing; };
        a.Load();
        ASSERT_EQ(local.messages.size(), 1u) << c.name;
        EXPECT_EQ(local.messages[0].icon, MessageIcon::Exclamation) << c.name;
        EXPECT_NE(local.messages[0].text.find(c.told), std::string::npos) << c.name << ": " << local.messages[0].text;
        EXPECT_NE(local.messages[0].text.find("no settings will be saved"), std::string::npos) << c.name;
        EXPECT_FALSE(a.savesSettings) << c.name;
        EXPECT_EQ(a.settings.CompilerPath, "c:\\ombril\\programs\\ombril.exe") << c.name;
        EXPECT_EQ(a.settings.SelectedTab, "1") << c.name;

        machine.failWhen = nullptr;
        a.settings.EditorPath = "changed";
        EXPECT_TRUE(a.Save()) << c.name;
        EXPECT_TRUE(a.Save()) << c.name;
        std::map<std::string, std::string> expected = c.files;
        EXPECT_EQ(machine.files, expected) << c.name;
        EXPECT_EQ(local.messages.size(), 1u) << c.name;
    }
}

// A save may fail at any step; whatever step fails, the user is told why and
// the last good settings are still in ombrix.ini.
TEST_F(SettingsFixture, EverySaveStepFailingLosesNothing) {
    struct Step {
        const char* name;
        FakeOp op;
        std::string path;  // a path that starts so
    } steps[] = {
        {"write temp", FakeOp::Write, kTempStart},  {"test backup", FakeOp::Exists, kBkp},
        {"delete backup", FakeOp::Remove, kBkp},    {"test ini", FakeOp::Exists, kIni},
        {"ini to backup", FakeOp::Rename, kIni},    {"temp to ini", FakeOp::Rename, kTempStart},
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
        machine.failWhen = [&](FakeOp op, const std::string& path) {
            return op == step.op && path.rfind(step.path, 0) == 0;
        };
        EXPECT_FALSE(a.Save()) << step.name;
        ASSERT_EQ(local.messages.size(), 1u) << step.name;
        EXPECT_EQ(local.messages[0].icon, MessageIcon::Exclamation);
        ASSERT_TRUE(machine.Has(kIni)) << step.name;
        EXPECT_NE(machine.files[kIni].find("\r\ngood\r\n"), std::string::npos) << step.name;
        // A failed save leaves no temporary file behind to come back later.
        EXPECT_TRUE(Temps(machine).empty()) << step.name;

        machine.failWhen = nullptr;
        Settings reloaded;
        RecordingUi quiet;
        LoadSettings(reloaded, machine, quiet, a.place);
        EXPECT_EQ(reloaded.CompilerPath, "good") << step.name;
        EXPECT_TRUE(quiet.messages.empty()) << step.name;
    }
}

// With ombrix.ini missing (a save cut short after the old file became the
// backup, or the file deleted), the newest complete generation comes back,
// and the user is told where from: a save's temporary file, the backup, or
// the older file of an earlier release, which is migrated.
TEST(SettingsRestore, NewestCompleteGenerationTakesThePlaceOfAMissingFile) {
    auto withCompiler = [](const std::string& value) {
        Settings s;
        s.CompilerPath = value;
        s.SelectedTab = "3";
        return SettingsFileText(s);
    };
    const std::string oldFile =
        "'Ombril Development Environment' settings file (format version: 0.4.0)\r\nmigrated\r\n";
    const std::string temp = "C:\\Apps\\Ombrix\\~ombrixini-q7.tmp";
    struct Case {
        const char* name;
        std::vector<std::tuple<std::string, std::string, std::int64_t>> files;  // path, bytes, time
        const char* compiler;     // what the record then holds
        const char* from;         // the file named in the message ("" for the migration)
    } cases[] = {
        {"backup only", {{kBkp, withCompiler("backup"), 10}}, "backup", "ombrixini.bkp"},
        {"newer complete temp", {{kBkp, withCompiler("backup"), 10}, {temp, withCompiler("temp"), 20}}, "temp",
         "~ombrixini-q7.tmp"},
        {"older temp", {{kBkp, withCompiler("backup"), 30}, {temp, withCompiler("temp"), 20}}, "backup",
         "ombrixini.bkp"},
        {"torn newer temp", {{kBkp, withCompiler("backup"), 10}, {temp, withCompiler("temp").substr(0, 60), 20}},
         "backup", "ombrixini.bkp"},
        {"old file newer", {{kBkp, withCompiler("backup"), 10}, {kOld, oldFile, 20}}, "migrated", ""},
        {"old file older", {{kBkp, withCompiler("backup"), 30}, {kOld, oldFile, 20}}, "backup", "ombrixini.bkp"},
        {"unknown backup", {{kBkp, "something else\r\n", 30}, {kOld, oldFile, 20}}, "migrated", ""},
    };
    for (const auto& c : cases) {
        FakePlatform fake{FakePlatform::Kind::Windows};
        RecordingUi ui;
        App app{fake, ui};
        for (const auto& [path, bytes, time] : c.files) fake.AddFile(path, bytes, time);
        app.Load();
        EXPECT_EQ(app.settings.CompilerPath, c.compiler) << c.name;
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_TRUE(app.savesSettings) << c.name;
        if (*c.from == '\0') {
            EXPECT_EQ(ui.texts()[0], kMigration) << c.name;
            EXPECT_EQ(app.settings.SelectedTab, "1") << c.name;
            continue;
        }
        EXPECT_NE(ui.texts()[0].find("restored"), std::string::npos) << c.name;
        EXPECT_NE(ui.texts()[0].find(c.from), std::string::npos) << c.name << ": " << ui.texts()[0];
        EXPECT_EQ(app.settings.SelectedTab, "3") << c.name;
        // The restored generation is ombrix.ini again, and the next start is quiet.
        ASSERT_TRUE(fake.Has(kIni)) << c.name;
        EXPECT_EQ(fake.files[kIni], withCompiler(c.compiler)) << c.name;
        RecordingUi quiet;
        App again{fake, quiet};
        again.Load();
        EXPECT_TRUE(quiet.messages.empty()) << c.name;
        EXPECT_EQ(again.settings.CompilerPath, c.compiler) << c.name;
        EXPECT_TRUE(Temps(fake).empty()) << c.name;
    }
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

// A file up to 1 MiB is read whole; a larger one is no settings file of
// ours and is neither read nor saved over; a record whose file would be
// larger is not saved, since it could not be read back.
TEST_F(SettingsFixture, SettingsFilesAreAtMostOneMebibyte) {
    Settings s = Full();
    s.EditorPath.clear();
    s.EditorPath = std::string(kSettingsSizeLimit - SettingsFileText(s).size(), 'm');
    ASSERT_EQ(SettingsFileText(s).size(), kSettingsSizeLimit);
    fake.AddFile(kIni, SettingsFileText(s));
    app.Load();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(app.settings, s);
    ASSERT_TRUE(app.Save());
    EXPECT_EQ(fake.files[kIni], SettingsFileText(s));

    const auto before = fake.files;
    app.settings.EditorPath += "m";
    EXPECT_FALSE(app.Save());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(ui.messages[0].text.find("larger than 1 MiB"), std::string::npos);
    EXPECT_EQ(fake.files, before);
}

// A value holding a line break would shift every later line of the file:
// the writer refuses the whole record, says which value it is, and leaves the
// file as it was. So does an include folder of blanks, which would read back
// as the end of the list, and a name with a blank at either end, which would
// read back without it.
TEST_F(SettingsFixture, ValuesTheFileCannotHoldAreNeverWritten) {
    app.settings = Full();
    ASSERT_TRUE(app.Save());
    const auto before = fake.files;
    struct Case {
        const char* name;
        std::function<void(Settings&)> change;
        const char* told;
    } cases[] = {
        {"LF in a location", [](Settings& s) { s.EditorPath = "C:\\ed\nit.exe"; }, "text editor"},
        {"CR in a file name", [](Settings& s) { s.PlayFile = "C:\\g\r.ocd"; }, "Play panel"},
        {"CR LF at the end", [](Settings& s) { s.CompilerPath += "\r\n"; }, "compiler"},
        {"line break in a number", [](Settings& s) { s.SelectedTab = "1\n2"; }, "selected panel"},
        {"line break in a folder", [](Settings& s) { s.IncludeFolders[1] = "d:\\a\nb"; }, "include folder 2"},
        {"blank folder", [](Settings& s) { s.IncludeFolders[0] = "   "; }, "include folder 1"},
        // The reader removes blanks at both ends: the name would come back changed.
        {"blank after a file name", [](Settings& s) { s.EditFile = "/home/a/game.omb "; },
         "the file name of the Edit panel, '/home/a/game.omb ', begins or ends with a blank"},
        {"blank before a location", [](Settings& s) { s.BrowserPath = " /usr/bin/web"; },
         "the location of the web browser, ' /usr/bin/web'"},
        {"blank after a folder", [](Settings& s) { s.IncludeFolders[1] = "d:\\more "; }, "include folder 2, 'd:\\more '"},
    };
    for (const auto& c : cases) {
        RecordingUi local;
        Settings s = Full();
        c.change(s);
        EXPECT_FALSE(SaveSettings(s, fake, local, app.place)) << c.name;
        ASSERT_EQ(local.messages.size(), 1u) << c.name;
        EXPECT_EQ(local.messages[0].icon, MessageIcon::Exclamation) << c.name;
        EXPECT_NE(local.messages[0].text.find(c.told), std::string::npos) << c.name << ": " << local.messages[0].text;
        EXPECT_EQ(fake.files, before) << c.name;
    }
    // Line breaks behind the end of the include list are never written.
    Settings s = Full();
    s.IncludeFolders[3] = "c:\\never\nused";
    RecordingUi quiet;
    EXPECT_TRUE(SaveSettings(s, fake, quiet, app.place));
    EXPECT_TRUE(quiet.messages.empty());
}

// A second program on the same settings takes no part in them: it is told
// so at start and never writes; the first keeps saving. A folder where no
// lock can be taken leaves the saves as they were.
TEST(SettingsLock, ASecondProgramIsToldAndNeverSavesOverTheFirst) {
    const std::string lock = "C:\\Apps\\Ombrix\\~ombrixini.lck";
    FakePlatform fake{FakePlatform::Kind::Windows};
    Settings first;
    first.CompilerPath = "first";
    fake.AddFile(kIni, SettingsFileText(first));
    fake.AddFile("C:\\Apps\\Ombrix\\~ombrixini-dead.tmp", "torn");

    RecordingUi ui;
    App owner{fake, ui};
    owner.Load();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(fake.locks, std::set<std::string>{lock});
    EXPECT_TRUE(Temps(fake).empty());  // the folder is ours: a dead save's file goes

    fake.lockedElsewhere.insert(lock);
    fake.locks.clear();
    RecordingUi secondUi;
    App second{fake, secondUi};
    second.Load();
    EXPECT_EQ(second.settings.CompilerPath, "first");
    ASSERT_EQ(secondUi.messages.size(), 1u);
    EXPECT_NE(secondUi.texts()[0].find("Another copy of Ombrix"), std::string::npos);
    EXPECT_NE(secondUi.texts()[0].find("will not be saved"), std::string::npos);
    EXPECT_FALSE(second.savesSettings);
    const auto before = fake.files;
    second.settings.CompilerPath = "second";
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(fake.files, before);

    FakePlatform nolocks{FakePlatform::Kind::Windows};
    nolocks.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Lock; };
    RecordingUi thirdUi;
    App third{nolocks, thirdUi};
    third.Load();
    EXPECT_EQ(thirdUi.texts(), std::vector<std::string>{kNotFound});
    EXPECT_TRUE(third.Save());
    EXPECT_TRUE(nolocks.Has(kIni));
}

// Saves of two programs that overlap (where no lock keeps them apart): each
// works on a temporary file of its own, what each reports is true, and the
// step that puts the old file back never undoes the other's save.
TEST(SettingsConcurrency, OverlappingSavesKeepEachOthersWork) {
    const std::string ini = "/opt/ombrix/ombrix.ini";
    const SettingsPlace place{"/opt/ombrix", '/', false};
    auto record = [](const char* compiler) {
        Settings s;
        s.CompilerPath = compiler;
        return s;
    };
    auto compilerIn = [&](FakePlatform& fake) {
        Settings s;
        RecordingUi quiet;
        LoadSettings(s, fake, quiet, place);
        return s.CompilerPath;
    };

    {  // The other save runs whole while ours has written its temporary file.
        FakePlatform fake{FakePlatform::Kind::Posix};
        RecordingUi ui, otherUi;
        ASSERT_TRUE(SaveSettings(record("before"), fake, ui, place));
        bool otherSaved = false, inside = false;
        fake.after = [&](FakeOp op, const std::string&) {
            if (op != FakeOp::Write || inside || otherSaved) return;
            inside = true;
            otherSaved = SaveSettings(record("other"), fake, otherUi, place);
            inside = false;
        };
        EXPECT_TRUE(SaveSettings(record("ours"), fake, ui, place));
        EXPECT_TRUE(otherSaved);
        fake.after = nullptr;
        EXPECT_EQ(compilerIn(fake), "ours");
        EXPECT_NE(fake.files["/opt/ombrix/ombrixini.bkp"].find("other"), std::string::npos);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(otherUi.messages.empty());
    }
    {  // Ours fails at its last step after the other has put its file in place.
        FakePlatform fake{FakePlatform::Kind::Posix};
        RecordingUi ui;
        ASSERT_TRUE(SaveSettings(record("before"), fake, ui, place));
        fake.after = [&](FakeOp op, const std::string& path) {
            if (op == FakeOp::Rename && path == ini) fake.files[ini] = SettingsFileText(record("other"));
        };
        fake.failWhen = [](FakeOp op, const std::string& path) {
            return op == FakeOp::Rename && path.find("~ombrixini-") != std::string::npos;
        };
        EXPECT_FALSE(SaveSettings(record("ours"), fake, ui, place));
        EXPECT_EQ(ui.messages.size(), 1u);
        fake.after = nullptr;
        fake.failWhen = nullptr;
        EXPECT_EQ(compilerIn(fake), "other");
    }
    {  // The other removes the backup just before ours does, then moves its
       // ombrix.ini there: the new backup makes way too, and ours is saved.
        FakePlatform fake{FakePlatform::Kind::Posix};
        RecordingUi ui;
        ASSERT_TRUE(SaveSettings(record("before"), fake, ui, place));
        ASSERT_TRUE(SaveSettings(record("second"), fake, ui, place));
        const std::string bkp = "/opt/ombrix/ombrixini.bkp";
        ASSERT_TRUE(fake.Has(bkp));
        bool raced = false;
        fake.failWhen = [&](FakeOp op, const std::string& path) {
            if (raced || op != FakeOp::Remove || path != bkp) return false;
            raced = true;
            fake.files[bkp] = fake.files[ini];
            fake.files.erase(ini);
            return true;
        };
        EXPECT_TRUE(SaveSettings(record("ours"), fake, ui, place));
        EXPECT_TRUE(raced);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        fake.failWhen = nullptr;
        EXPECT_EQ(compilerIn(fake), "ours");
    }
}

// Each save's temporary file carries the id of the program that saves. A
// start removes only the files that no running save can own: those of
// programs that have ended, and, while it holds the lock, those of earlier
// releases. The file of a save that still runs is neither removed nor
// taken to restore a missing ombrix.ini: the start waits for that save.
TEST(SettingsTemps, OnlyFilesNoRunningSaveOwnsAreRemovedOrRestored) {
    const std::string folder = "C:\\Apps\\Ombrix\\";
    Settings record;
    record.CompilerPath = "saved";
    const std::string complete = SettingsFileText(record);
    {  // A save's own file is named after its program.
        FakePlatform fake{FakePlatform::Kind::Windows};
        fake.processId = 31;
        std::vector<std::string> seen;
        fake.after = [&](FakeOp op, const std::string& path) {
            if (op == FakeOp::Write) seen.push_back(path);
        };
        RecordingUi ui;
        ASSERT_TRUE(SaveSettings(record, fake, ui, SettingsPlace{"C:\\Apps\\Ombrix"}));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].rfind(folder + "~ombrixini-31-", 0), 0u) << seen[0];
    }
    struct Case {
        const char* name;
        bool lockHeld;  // else no lock can be taken
        std::vector<std::string> left;
    } cases[] = {
        {"with the lock", true, {"~ombrixini-77-b.tmp"}},
        {"without a lock", false, {"~ombrixini-77-b.tmp", "~ombrixini-q7.tmp", "~ombrixini.tmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fake{FakePlatform::Kind::Windows};
        fake.AddFile(kIni, complete);
        fake.running = {77};
        for (const char* name : {"~ombrixini-77-b.tmp", "~ombrixini-78-c.tmp", "~ombrixini-4242-d.tmp",
                                 "~ombrixini-q7.tmp", "~ombrixini.tmp"})
            fake.AddFile(folder + name, complete);
        if (!c.lockHeld) fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Lock; };
        RecordingUi ui;
        App app{fake, ui};
        app.Load();
        EXPECT_TRUE(ui.messages.empty());
        std::vector<std::string> left;
        for (const auto& path : Temps(fake)) left.push_back(path.substr(folder.size()));
        EXPECT_EQ(left, c.left);
    }
    // ombrix.ini missing while another program's save runs: the start waits
    // until that save has put its file in place, and is quiet. A save that
    // runs on and never finishes is waited for a while only; its file is not
    // touched, and the backup stands in.
    for (const bool finishes : {true, false}) {
        SCOPED_TRACE(finishes ? "the save finishes" : "the save never finishes");
        FakePlatform fake{FakePlatform::Kind::Windows};
        fake.running = {77};
        const std::string running = folder + "~ombrixini-77-b.tmp";
        Settings older;
        older.CompilerPath = "older";
        fake.AddFile(kBkp, SettingsFileText(older), 10);
        fake.AddFile(running, complete, 20);
        int lookups = 0;
        fake.failWhen = [&](FakeOp op, const std::string& path) {
            if (finishes && op == FakeOp::Exists && path == kIni && ++lookups == 3) {
                fake.files[kIni] = fake.files[running];
                fake.files.erase(running);
            }
            return false;
        };
        RecordingUi ui;
        App app{fake, ui};
        app.Load();
        if (finishes) {
            EXPECT_TRUE(ui.messages.empty()) << ui.texts()[0];
            EXPECT_EQ(app.settings.CompilerPath, "saved");
            EXPECT_EQ(fake.files[kBkp], SettingsFileText(older));
        } else {
            EXPECT_EQ(app.settings.CompilerPath, "older");
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.texts()[0].find("ombrixini.bkp"), std::string::npos) << ui.texts()[0];
            EXPECT_EQ(fake.files[running], complete);
        }
    }
}

// A save that cannot put its file in place leaves no temporary file, keeps
// ombrix.ini's place as it was, and says why.
TEST(SettingsSave, AFolderInTheWayIsNamedAndNothingIsLeftBehind) {
    FakePlatform fake{FakePlatform::Kind::Windows};
    fake.folders.insert(kIni);
    for (int exit = 1; exit <= 3; ++exit) {
        RecordingUi ui;
        Settings s;
        s.CompilerPath = "c:\\x.exe";
        EXPECT_FALSE(SaveSettings(s, fake, ui, SettingsPlace{"C:\\Apps\\Ombrix"}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_NE(ui.texts()[0].find("'" + kIni + "' is a folder"), std::string::npos) << ui.texts()[0];
        EXPECT_TRUE(Temps(fake).empty());
    }
    RecordingUi ui;
    App app{fake, ui};
    app.Load();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{kNotFound});
}

// A program folder that cannot be written keeps the settings in the user's
// own folder; until the user has settings there, those beside the program
// are read, and they are never written.
TEST(SettingsPlaces, TheProgramFoldersSettingsServeUntilTheUserHasTheirOwn) {
    FakePlatform fake{FakePlatform::Kind::Posix};
    fake.dataFolder = "/home/author/.config/ombrix";
    Settings shared;
    shared.CompilerPath = "/opt/ombril/bin/ombril";
    shared.SelectedTab = "2";
    const std::string sharedIni = "/opt/ombrix/ombrix.ini";
    const std::string ownIni = "/home/author/.config/ombrix/ombrix.ini";
    fake.AddFile(sharedIni, SettingsFileText(shared));

    RecordingUi ui;
    App app{fake, ui};
    EXPECT_EQ(app.place.sharedFolder, "/opt/ombrix");
    app.Load();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(app.settings.CompilerPath, "/opt/ombril/bin/ombril");
    app.settings.CompileFile = "/home/author/game.omb";
    ASSERT_TRUE(app.Save());
    EXPECT_EQ(fake.files[sharedIni], SettingsFileText(shared));
    ASSERT_TRUE(fake.Has(ownIni));

    fake.files[sharedIni] = SettingsFileText(Settings{});
    RecordingUi again;
    App next{fake, again};
    next.Load();
    EXPECT_TRUE(again.messages.empty());
    EXPECT_EQ(next.settings.CompileFile, "/home/author/game.omb");
    EXPECT_EQ(next.settings.CompilerPath, "/opt/ombril/bin/ombril");

    // The older file beside the program is migrated the same way.
    FakePlatform older{FakePlatform::Kind::Posix};
    older.dataFolder = "/home/author/.config/ombrix";
    older.AddFile("/opt/ombrix/ombrilcons.ini",
                  "'Ombril Development Environment' settings file (format version: 0.4.0)\r\n/old/ombril\r\n");
    RecordingUi olderUi;
    App migrated{older, olderUi};
    migrated.Load();
    EXPECT_EQ(olderUi.texts(), std::vector<std::string>{kMigration});
    EXPECT_EQ(migrated.settings.CompilerPath, "/old/ombril");
}

// Where the settings and scripts go: the program's folder when a file can be
// made there, else the user's own folder, else (no user's folder at all) the
// program's folder still, so that a save says why it fails.
TEST(SettingsPlaces, DataFolderIsTheProgramFolderOnlyWhenFilesCanBeMadeThere) {
    struct Machine : FakePlatform {
        bool writable = true;
        std::string user;
        mutable std::vector<std::string> probed;
        bool CanMakeFilesIn(const std::string& folder) const override {
            probed.push_back(folder);
            return writable;
        }
        std::string UserFolder() const override { return user; }
    };
    struct Case {
        bool writable;
        const char* user;
        const char* expected;
    } cases[] = {
        {true, "C:\\Users\\author\\AppData\\Roaming\\Ombrix", "C:\\Program Files\\Ombrix"},
        {false, "C:\\Users\\author\\AppData\\Roaming\\Ombrix", "C:\\Users\\author\\AppData\\Roaming\\Ombrix"},
        {false, "", "C:\\Program Files\\Ombrix"},
    };
    for (const auto& c : cases) {
        Machine m;
        m.programFolder = "C:\\Program Files\\Ombrix";
        m.writable = c.writable;
        m.user = c.user;
        EXPECT_EQ(m.Platform::DataFolder(), c.expected) << c.writable << " " << c.user;
        EXPECT_EQ(m.probed, std::vector<std::string>{"C:\\Program Files\\Ombrix"});
    }
}
