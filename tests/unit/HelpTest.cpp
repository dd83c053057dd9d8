/*
 * Checks how a Help menu item becomes a command line: a viewer taken from the settings, followed
 * by the document, each quoted by the rules of the system. OpenHelpItem is run against a fake
 * platform that records starts and a user interface that records messages. A test changes
 * settings, files or failures on the fixture first, then opens the item and looks at both records.
 * Normally exactly one of them gains an entry: a start when the viewer is found and the names can
 * be passed, otherwise one message.
 */
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "dialogs/HelpDocuments.h"
#include "scripts/CommandScript.h"

using namespace ombrix;
using ombrix::test::FakeOp;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

struct HelpFixture {
    // The paths are assigned in the body, after app has been built, so OpenHelpItem must read the
    // settings at the moment it is called. The tests rely on this too when they replace a path
    // later.
    explicit HelpFixture(FakePlatform::Kind kind) : fake(kind), app(fake, ui) {
        if (kind == FakePlatform::Kind::Windows) {
            fake.programFolder = "C:\\Apps\\Design";
            app.settings.BrowserPath = "C:\\Web\\browser.exe";
            app.settings.AcrobatPath = "C:\\Acrobat\\AcroRd32.exe";
            app.settings.TutorialPath = "C:\\Ombril\\Tutorial\\contents.htm";
            app.settings.ManualHtmlPath = "C:\\Ombril\\Manual\\ombrilTOC.html";
            app.settings.ManualPdfPath = "C:\\Ombril\\Manual\\ombrilmanual28.pdf";
        } else {
            fake.programFolder = "/opt/ombrix";
            app.settings.BrowserPath = "/usr/bin/browser";
            app.settings.AcrobatPath = "/usr/bin/pdfviewer";
            app.settings.TutorialPath = "/usr/share/ombril/tutorial/contents.htm";
            app.settings.ManualHtmlPath = "/usr/share/ombril/manual/ombrilTOC.html";
            app.settings.ManualPdfPath = "/usr/share/ombril/manual/ombrilmanual28.pdf";
        }
        // Only the two viewers are added as files. The documents are not, and items still start,
        // so a missing document is left for the viewer to deal with.
        fake.AddFile(app.settings.BrowserPath);
        fake.AddFile(app.settings.AcrobatPath);
    }
    FakePlatform fake;
    RecordingUi ui;
    App app;
};

// Begins with a blank because it follows the program path directly. With an empty path the
// caller's own blank meets this one and the message shows two in a row.
const std::string kNotFound = " not found. Please correct program location in Settings menu.";

}  // namespace

TEST(HelpDocuments, EachItemStartsItsViewerWithItsDocument) {
    // Six of the items open a page beside the program and follow programFolder; Tutorial, Manual
    // and ManPDF take their whole path from the settings. ManPDF is the only one that goes to the
    // Acrobat viewer. The Windows lines are raw strings, so their backslashes and quotes appear
    // exactly as they are passed.
    struct Case {
        HelpItem item;
        const char* windows;
        const char* posix;
    } cases[] = {
        {HelpItem::Start, R"("C:\Web\browser.exe" "C:\Apps\Design\GettingStarted.htm")",
         "'/usr/bin/browser' '/opt/ombrix/GettingStarted.htm'"},
        {HelpItem::Contents, R"("C:\Web\browser.exe" "C:\Apps\Design\default.htm")",
         "'/usr/bin/browser' '/opt/ombrix/default.htm'"},
        {HelpItem::Tutorial, R"("C:\Web\browser.exe" "C:\Ombril\Tutorial\contents.htm")",
         "'/usr/bin/browser' '/usr/share/ombril/tutorial/contents.htm'"},
        {HelpItem::Manual, R"("C:\Web\browser.exe" "C:\Ombril\Manual\ombrilTOC.html")",
         "'/usr/bin/browser' '/usr/share/ombril/manual/ombrilTOC.html'"},
        {HelpItem::ManPDF, R"("C:\Acrobat\AcroRd32.exe" "C:\Ombril\Manual\ombrilmanual28.pdf")",
         "'/usr/bin/pdfviewer' '/usr/share/ombril/manual/ombrilmanual28.pdf'"},
        {HelpItem::Example, R"("C:\Web\browser.exe" "C:\Apps\Design\examples.htm")",
         "'/usr/bin/browser' '/opt/ombrix/examples.htm'"},
        {HelpItem::Library, R"("C:\Web\browser.exe" "C:\Apps\Design\UsingStd-iLibraryContents.htm")",
         "'/usr/bin/browser' '/opt/ombrix/UsingStd-iLibraryContents.htm'"},
        {HelpItem::PFE, R"("C:\Web\browser.exe" "C:\Apps\Design\SettingUpPFEContents.htm")",
         "'/usr/bin/browser' '/opt/ombrix/SettingUpPFEContents.htm'"},
        {HelpItem::Credits, R"("C:\Web\browser.exe" "C:\Apps\Design\credits.htm")",
         "'/usr/bin/browser' '/opt/ombrix/credits.htm'"},
    };
    for (auto kind : {FakePlatform::Kind::Windows, FakePlatform::Kind::Posix}) {
        for (const auto& c : cases) {
            // A new fixture for each item keeps the record of starts empty beforehand, so a count
            // of 1 belongs to this item alone.
            HelpFixture f(kind);
            OpenHelpItem(f.app, c.item);
            const std::string expected = kind == FakePlatform::Kind::Windows ? c.windows : c.posix;
            ASSERT_EQ(f.fake.started.size(), 1u) << expected;
            EXPECT_EQ(f.fake.started[0].commandLine, expected);
            EXPECT_EQ(f.fake.started[0].style, WindowStyle::NormalFocus);
            EXPECT_EQ(f.fake.started[0].kind, StartKind::Program);
            EXPECT_TRUE(f.ui.messages.empty()) << expected;
        }
    }
}

TEST(HelpDocuments, MissingViewerIsReportedAndNothingStarts) {
    // Each row breaks one thing: an empty setting, a path that is not on disk, or a lookup that
    // fails. They all read as "not found", and the message names the viewer which that item needs,
    // even when the other one is present.
    struct Case {
        const char* what;
        HelpItem item;
        std::string browser, acrobat;  // "-" keeps the fixture's present viewer
        bool lookupFails;
        std::string message;
    } cases[] = {
        {"empty browser", HelpItem::Start, "", "-", false, "Web Browser program  not found. Please correct program location in Settings menu."},
        {"empty browser, configured page", HelpItem::Manual, "", "-", false,
         "Web Browser program  not found. Please correct program location in Settings menu."},
        {"browser not on disk", HelpItem::Credits, "C:\\Web\\gone.exe", "-", false, "Web Browser program C:\\Web\\gone.exe" + kNotFound},
        {"only the browser set: PDF item", HelpItem::ManPDF, "-", "", false, "Acrobat Reader program " + kNotFound},
        {"Acrobat not on disk", HelpItem::ManPDF, "-", "C:\\Acrobat\\missing.exe", false,
         "Acrobat Reader program C:\\Acrobat\\missing.exe" + kNotFound},
        {"lookup cannot be made", HelpItem::Contents, "-", "-", true, "Web Browser program C:\\Web\\browser.exe" + kNotFound},
    };
    for (const auto& c : cases) {
        HelpFixture f(FakePlatform::Kind::Windows);
        // A replaced path is deliberately not added to the fake's files, so C:\Web\gone.exe is set
        // but cannot be found.
        if (c.browser != "-") f.app.settings.BrowserPath = c.browser;
        if (c.acrobat != "-") f.app.settings.AcrobatPath = c.acrobat;
        // Both viewers are present in this row. Failing only the existence check shows that an
        // unanswered lookup is treated like a missing program and does not lead to a start.
        if (c.lookupFails) f.fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Exists; };
        OpenHelpItem(f.app, c.item);
        EXPECT_TRUE(f.fake.started.empty()) << c.what;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.ui.messages[0].text, c.message) << c.what;
        EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(f.ui.messages[0].title, kAppTitle);
    }
}

TEST(HelpDocuments, WithOnlyTheBrowserSetHtmlItemsWorkAndThePdfItemReports) {
    HelpFixture f(FakePlatform::Kind::Windows);
    f.app.settings.AcrobatPath = "";
    OpenHelpItem(f.app, HelpItem::Manual);
    // The item that fails stands between two that work, to show that its message does not hold up
    // the next one. The second recorded start is therefore the Start page.
    OpenHelpItem(f.app, HelpItem::ManPDF);
    OpenHelpItem(f.app, HelpItem::Start);
    ASSERT_EQ(f.fake.started.size(), 2u);
    EXPECT_EQ(f.fake.started[0].commandLine, R"("C:\Web\browser.exe" "C:\Ombril\Manual\ombrilTOC.html")");
    EXPECT_EQ(f.fake.started[1].commandLine, R"("C:\Web\browser.exe" "C:\Apps\Design\GettingStarted.htm")");
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Acrobat Reader program " + kNotFound});
}

TEST(HelpDocuments, DocumentsAndViewersReachTheCommandLineWhole) {
    // In a POSIX command line the single quotes keep $HOME as plain text, and only the apostrophe
    // needs care: it's is written as 'it'\''s'. The empty document matters because leaving it out
    // would change the number of arguments the viewer receives.
    struct Case {
        FakePlatform::Kind kind;
        std::string browser, tutorial;
        const char* expected;
    } cases[] = {
        // An empty configured document is still passed, as an empty argument.
        {FakePlatform::Kind::Windows, "C:\\Web\\browser.exe", "", R"("C:\Web\browser.exe" "")"},
        {FakePlatform::Kind::Posix, "/usr/bin/browser", "", "'/usr/bin/browser' ''"},
        // Blanks stay inside the quotes; a program started directly sees "%" as it is.
        {FakePlatform::Kind::Windows, "C:\\Program Files\\Web Browser\\browser.exe",
         "C:\\My Documents\\100% Ombril\\tutorial.htm",
         R"("C:\Program Files\Web Browser\browser.exe" "C:\My Documents\100% Ombril\tutorial.htm")"},
        {FakePlatform::Kind::Posix, "/opt/web browser/browser", "/home/author/My Docs/it's $HOME.htm",
         R"('/opt/web browser/browser' '/home/author/My Docs/it'\''s $HOME.htm')"},
    };
    for (const auto& c : cases) {
        HelpFixture f(c.kind);
        f.app.settings.BrowserPath = c.browser;
        // The fixture registered only its default viewer, so the replacement must be added or the
        // item would end in the not-found message.
        f.fake.AddFile(c.browser);
        f.app.settings.TutorialPath = c.tutorial;
        OpenHelpItem(f.app, HelpItem::Tutorial);
        ASSERT_EQ(f.fake.started.size(), 1u) << c.expected;
        EXPECT_EQ(f.fake.started[0].commandLine, c.expected);
        EXPECT_TRUE(f.ui.messages.empty());
    }
}

TEST(HelpDocuments, NamesThatCannotBePassedSafelyAreRefused) {
    // The refused column holds the name that the message must quote: the document in the first and
    // third rows, the viewer itself in the second. A double quote would end the quoted part of a
    // Windows command line early, and a line break is refused on POSIX, although an apostrophe
    // there can be written.
    struct Case {
        FakePlatform::Kind kind;
        std::string browser, tutorial, refused;
    } cases[] = {
        {FakePlatform::Kind::Windows, "C:\\Web\\browser.exe", "C:\\x\" & del C:\\y.htm", "C:\\x\" & del C:\\y.htm"},
        {FakePlatform::Kind::Windows, "C:\\We\"b\\browser.exe", "C:\\t.htm", "C:\\We\"b\\browser.exe"},
        {FakePlatform::Kind::Posix, "/usr/bin/browser", "/tmp/a\nrm -rf /tmp/b", "/tmp/a\nrm -rf /tmp/b"},
    };
    for (const auto& c : cases) {
        HelpFixture f(c.kind);
        f.app.settings.BrowserPath = c.browser;
        // Even the viewer with a quote in its name is registered, so the refusal comes from the
        // name and not from a failed lookup.
        f.fake.AddFile(c.browser);
        f.app.settings.TutorialPath = c.tutorial;
        OpenHelpItem(f.app, HelpItem::Tutorial);
        EXPECT_TRUE(f.fake.started.empty()) << c.refused;
        // Comparing the whole list also proves that there is just one message, with no not-found
        // report beside it.
        EXPECT_EQ(f.ui.texts(), std::vector<std::string>{UnsafeNameMessage(c.refused)});
    }
}

TEST(HelpDocuments, FailedStartShowsItsDescription) {
    HelpFixture f(FakePlatform::Kind::Windows);
    // The viewer is still found, and only the start itself fails. The user then sees the system's
    // description with an exclamation icon, unlike the not-found message, which has no icon.
    f.fake.failWhen = [](FakeOp op, const std::string&) { return op == FakeOp::Start; };
    OpenHelpItem(f.app, HelpItem::Contents);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "The system cannot find the file specified.");
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Exclamation);
}

// The page name is appended with its separator as it stands, so a root
// folder reported with a trailing separator gives two in a row (which both
// systems read as one).
TEST(HelpDocuments, PagesBesideAProgramInARootFolder) {
    struct Case {
        FakePlatform::Kind kind;
        const char* folder;
        const char* page;
    } cases[] = {
        {FakePlatform::Kind::Windows, "C:\\", "C:\\\\credits.htm"},
        {FakePlatform::Kind::Windows, "C:\\Apps", "C:\\Apps\\credits.htm"},
        {FakePlatform::Kind::Posix, "/", "//credits.htm"},
        {FakePlatform::Kind::Posix, "/opt/my ombrix", "/opt/my ombrix/credits.htm"},
    };
    for (const auto& c : cases) {
        // The path is asked for directly, without an App or a viewer, since only the joining of
        // folder and page matters here. "C:\Apps" gains one separator, while "C:\" already ends in
        // one and gets a second.
        FakePlatform fake(c.kind);
        fake.programFolder = c.folder;
        EXPECT_EQ(HelpPagePath(fake, kPageCredits), c.page);
    }
}
