/*
 * Exercises registry reading, the start of the system information tool and the About dialog on a
 * FakePlatform and a RecordingUi. The tests plant registry values or files in the fake, call the
 * code, and then compare what the fakes noted: registry reads, started programs and messages. The
 * GetKeyValue tests fix the rules for one value, the StartSysInfo cases cover the choice between
 * two registered places, and the dialog tests reach the same unavailable message through a button.
 * Values have to be planted before the call, since the lookup happens during it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "dialogs/AboutBox.h"
#include "dialogs/HelpDocuments.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

// Builds the name under which the fake holds a value: the hive as a decimal number, a backslash,
// the key, a bar and the value name. The fake's list of reads leaves out the hive part, so names
// made here don't match entries of registryReads.
std::string RegistryName(const std::string& key, const std::string& value) {
    return std::to_string(kHkeyLocalMachine) + "\\" + key + "|" + value;
}

// The blanks in this path are why the command lines expected below are in quotes.
const std::string kToolPath = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kToolFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";

}  // namespace

TEST(GetKeyValue, TextIsCutAtItsFirstNul) {
    FakePlatform fake(FakePlatform::Kind::Windows);
    // The length is given because a plain literal would end at the first NUL. The 23 bytes are 13
    // of path, a NUL, 8 of old tail and the literal's own closing NUL; only the first 13 may come
    // out.
    fake.registry[RegistryName("SOFTWARE\\X", "PATH")] = {kRegString, std::string("C:\\x\\tool.exe\0old tail", 23)};
    std::string out = "before";
    EXPECT_TRUE(GetKeyValue(fake, kHkeyLocalMachine, "SOFTWARE\\X", "PATH", out));
    EXPECT_EQ(out, "C:\\x\\tool.exe");
}

// The four bytes are read lowest first and as an unsigned number: 78 56 34 12 is 0x12345678, so
// 305419896, and 02 01 00 00 is 2 + 1 * 256 = 258. Four ff bytes give 4294967295, not -1.
TEST(GetKeyValue, NumbersBecomeTheirDecimalText) {
    struct Case {
        std::string bytes;  // lowest byte first
        const char* text;
    } cases[] = {
        {std::string("\x05\0\0\0", 4), "5"},
        {std::string("\x78\x56\x34\x12", 4), "305419896"},
        // Zero bytes inside the number count like any other byte.
        {std::string("\x02\x01\0\0", 4), "258"},
        {std::string("\0\0\0\x01", 4), "16777216"},
        {std::string("\0\0\0\0", 4), "0"},
        {std::string("\xff\xff\xff\xff", 4), "4294967295"},
    };
    FakePlatform fake(FakePlatform::Kind::Windows);
    for (const auto& c : cases) {
        // Each case overwrites the same entry, so one fake serves them all.
        fake.registry[RegistryName("K", "N")] = {kRegNumber, c.bytes};
        std::string out = "before";
        EXPECT_TRUE(GetKeyValue(fake, kHkeyLocalMachine, "K", "N", out));
        EXPECT_EQ(out, c.text);
    }
}

// Success and a changed output are separate things: a value of another type returns true with the
// caller's text untouched, while a failure returns false and empties it. Callers can't take true
// to mean that new text arrived.
TEST(GetKeyValue, OtherTypesLeaveTheOutputAndFailuresEmptyIt) {
    FakePlatform fake(FakePlatform::Kind::Windows);
    fake.registry[RegistryName("K", "Binary")] = {3, "\x01\x02"};
    std::string out = "before";
    EXPECT_TRUE(GetKeyValue(fake, kHkeyLocalMachine, "K", "Binary", out));
    EXPECT_EQ(out, "before");

    EXPECT_FALSE(GetKeyValue(fake, kHkeyLocalMachine, "K", "Missing", out));
    EXPECT_EQ(out, "");

    // A machine without a registry has no values at all.
    FakePlatform posix(FakePlatform::Kind::Posix);
    // This entry is text and would be readable on a Windows fake, so the failure comes from the
    // kind of machine and not from an absent value.
    posix.registry[RegistryName("K", "Binary")] = {kRegString, "x"};
    out = "before";
    EXPECT_FALSE(GetKeyValue(posix, kHkeyLocalMachine, "K", "Binary", out));
    EXPECT_EQ(out, "");
}

TEST(StartSysInfo, FindsTheToolOrSaysItIsUnavailable) {
    // Written as the fake logs its reads, without the hive number.
    const std::string first = std::string(kSysInfoPathKey) + "|" + kSysInfoPathValue;
    const std::string second = std::string(kSysInfoFolderKey) + "|" + kSysInfoFolderValue;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, RegistryValue>> registry;
        bool toolFilePresent;
        bool startFails;
        std::string started;  // empty: the message instead
        std::vector<std::string> reads;
    } cases[] = {
        {"full path registered: the folder key is never read",
         {{RegistryName(kSysInfoPathKey, kSysInfoPathValue), {kRegString, kToolPath}},
          {RegistryName(kSysInfoFolderKey, kSysInfoFolderValue), {kRegString, kToolFolder}}},
         true, false, "\"" + kToolPath + "\"", {first}},
        {"registered path already in quotes",
         {{RegistryName(kSysInfoPathKey, kSysInfoPathValue), {kRegString, "\"" + kToolPath + "\""}}},
         false, false, "\"" + kToolPath + "\"", {first}},
        {"registered path that fails to start",
         {{RegistryName(kSysInfoPathKey, kSysInfoPathValue), {kRegString, kToolPath}}},
         true, true, "", {first}},
        {"registered path is empty",
         {{RegistryName(kSysInfoPathKey, kSysInfoPathValue), {kRegString, ""}},
          {RegistryName(kSysInfoFolderKey, kSysInfoFolderValue), {kRegString, kToolFolder}}},
         true, false, "", {first}},
        {"only the folder registered, tool present",
         {{RegistryName(kSysInfoFolderKey, kSysInfoFolderValue), {kRegString, kToolFolder}}},
         true, false, "\"" + kToolFolder + "\\MSINFO32.EXE\"", {first, second}},
        {"only the folder registered, no MSINFO32.EXE in it",
         {{RegistryName(kSysInfoFolderKey, kSysInfoFolderValue), {kRegString, kToolFolder}}},
         false, false, "", {first, second}},
        {"nothing registered", {}, true, false, "", {first, second}},
    };
    for (const auto& c : cases) {
        FakePlatform fake(FakePlatform::Kind::Windows);
        RecordingUi ui;
        App app(fake, ui);
        for (const auto& [name, value] : c.registry) fake.registry[name] = value;
        // This is the very name the folder cases are expected to build. In the last case the file
        // exists too, but with nothing registered it must not be found.
        if (c.toolFilePresent) fake.AddFile(kToolFolder + "\\MSINFO32.EXE");
        // Only the start is refused; registry reads and file checks go on working, so the case
        // reaches the start before failing.
        if (c.startFails) fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Start; };

        StartSysInfo(app);

        // Comparing whole lists pins the order and number of reads, which shows that no second
        // lookup follows a path value that was found.
        EXPECT_EQ(fake.registryReads, c.reads) << c.what;
        if (c.started.empty()) {
            // Holds for the refused start as well: it must leave no entry among the started
            // programs.
            EXPECT_TRUE(fake.started.empty()) << c.what;
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0].text, kSysInfoUnavailable) << c.what;
            EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
            EXPECT_EQ(ui.messages[0].title, kAppTitle);
        } else {
            ASSERT_EQ(fake.started.size(), 1u) << c.what;
            EXPECT_EQ(fake.started[0].commandLine, c.started) << c.what;
            EXPECT_EQ(fake.started[0].style, WindowStyle::NormalFocus);
            EXPECT_EQ(fake.started[0].kind, StartKind::Program);
            EXPECT_TRUE(ui.messages.empty()) << c.what;
        }
    }
}

// Parts are neither padded nor cut, so 10 stays two digits. The program's own text must come from
// the build's version macros, which keeps this test valid when the version changes.
TEST(About, VersionTextJoinsThePlainNumbers) {
    EXPECT_EQ(VersionText(1, 0, 0), "Version 1.0.0");
    EXPECT_EQ(VersionText(2, 10, 3), "Version 2.10.3");
    EXPECT_EQ(ProgramVersionText(),
              VersionText(OMBRIX_VERSION_MAJOR, OMBRIX_VERSION_MINOR, OMBRIX_VERSION_PATCH));
}

TEST(About, LoadShowsTitleAndVersionAndEnterOrEscapeCloses) {
    for (bool enter : {true, false}) {
        FakePlatform fake(FakePlatform::Kind::Windows);
        RecordingUi ui;
        App app(fake, ui);
        frmAbout about(app);
        EXPECT_EQ(about.caption, "About the Ombril Design Environment");
        // Starts as false and is set only inside the dialog action, so the test also fails if the
        // action never runs.
        bool stillOpenAfterLoad = false;
        // Queued before ShowModal because it has to act while the dialog is up. The cast holds as
        // the only form shown here is a frmAbout.
        ui.dialogActions.push_back([&](Form& form) {
            auto& dialog = static_cast<frmAbout&>(form);
            EXPECT_EQ(dialog.lblTitle.caption, kAppTitle);
            EXPECT_EQ(dialog.lblVersion.caption, ProgramVersionText());
            stillOpenAfterLoad = !dialog.closed();
            Button* key = enter ? dialog.defaultButton : dialog.cancelButton;
            // A failed assertion here leaves only the lambda; the dialog then stays unclosed and
            // the check after ShowModal reports it too.
            ASSERT_NE(key, nullptr);
            key->Click();
        });
        ui.ShowModal(about, nullptr);
        EXPECT_TRUE(stillOpenAfterLoad);
        EXPECT_TRUE(about.closed()) << (enter ? "Enter" : "Escape");
        // Enter and Escape are both bound to the one OK button, so there is no separate way to
        // cancel.
        EXPECT_EQ(about.defaultButton, &about.cmdOK);
        EXPECT_EQ(about.cancelButton, &about.cmdOK);
    }
}

TEST(About, SystemInfoWithoutATool) {
    // Windows keeps the button and answers a click with its message; where
    // no such tool can be, the button is greyed and its tip says why.
    const struct {
        FakePlatform::Kind kind;
        bool enabled;
        // Compared only where the button is disabled; the enabled case is held against the
        // designed tip instead.
        std::string toolTip;
        std::vector<std::string> messages;
    } cases[] = {
        {FakePlatform::Kind::Windows, true, "", {kSysInfoUnavailable}},
        {FakePlatform::Kind::Posix, false, "There is no system information program to start on Linux", {}},
    };
    for (const auto& c : cases) {
        FakePlatform fake(c.kind);
        RecordingUi ui;
        App app(fake, ui);
        frmAbout about(app);
        // Taken before Load, which may replace the tip.
        const std::string designedTip = about.cmdSysInfo.toolTip;
        about.Load();
        EXPECT_EQ(about.cmdSysInfo.enabled, c.enabled) << fake.SystemName();
        EXPECT_EQ(about.cmdSysInfo.toolTip, c.enabled ? designedTip : c.toolTip) << fake.SystemName();
        // A greyed button takes no click.
        if (about.cmdSysInfo.enabled) about.cmdSysInfo.Click();
        // The Windows fake has no registry values, so its click runs into the unavailable message.
        // That message must not close the dialog.
        EXPECT_EQ(ui.texts(), c.messages) << fake.SystemName();
        EXPECT_TRUE(fake.started.empty());
        EXPECT_FALSE(about.closed());
    }
}

TEST(About, LayoutKeepsEveryControlInsideTheDialogWithoutOverlaps) {
    FakePlatform fake;
    RecordingUi ui;
    App app(fake, ui);
    frmAbout about(app);
    const auto& controls = about.controls();
    // Adding or removing a control fails here first, so the count has to change along with the
    // layout.
    ASSERT_EQ(controls.size(), 7u);
    for (const auto* c : controls) {
        EXPECT_GT(c->rect.width, 0) << c->name();
        EXPECT_GT(c->rect.height, 0) << c->name();
        EXPECT_GE(c->rect.left, 0) << c->name();
        EXPECT_GE(c->rect.top, 0) << c->name();
        EXPECT_LE(c->rect.left + c->rect.width, about.clientRect.width) << c->name();
        EXPECT_LE(c->rect.top + c->rect.height, about.clientRect.height) << c->name();
    }
    // Starting j at i + 1 compares each pair once: 21 pairs for 7 controls.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& a = controls[i]->rect;
            const Rect& b = controls[j]->rect;
            // Two rectangles are apart if one ends at or before the start of the other in either
            // direction. Touching edges pass: left 10 with width 20 ends at 30, and a neighbour
            // may start at 30.
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << controls[i]->name() << " overlaps " << controls[j]->name();
        }
    }
    EXPECT_EQ(about.picIcon.kind(), ControlKind::Picture);
    EXPECT_EQ(about.picIcon.image, "icon");
    // The ampersand marks S as the access key and is part of the stored caption.
    EXPECT_EQ(about.cmdSysInfo.caption, "&System Info...");
    EXPECT_EQ(about.cmdOK.caption, "OK");
}
