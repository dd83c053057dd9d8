// The program-locations dialog and the other-programs dialog: which row edits
// which location, browsing, confirming and dismissing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "dialogs/SettingsDialogs.h"

namespace ombrix {
namespace {

using test::FakePlatform;
using test::RecordingUi;

// The fixture stores the starting settings under this path before App loads, and the tests compare
// the text found here after a dialog closes.
constexpr const char* kIni = "C:\\Apps\\Ombrix\\ombrix.ini";
// The chooser filter is a row of label|pattern pairs; this one offers programs first and then all
// files, and is what the program rows use on Windows.
constexpr const char* kExe = "Programs (*.exe)|*.exe|All Files (*.*)|*.*";

// The numeric value shows up in failure traces: 0 for Programs, 1 for Others.
enum class Which { Programs, Others };

// Hands out the chosen form through the common base, so one test body can drive both dialogs. The
// caller owns the result; the tests build a new one per case, so no box text carries over.
std::unique_ptr<LocationsDialog> Make(Which which, App& app) {
    if (which == Which::Programs) return std::make_unique<frmSettings>(app);
    return std::make_unique<frmSettings2>(app);
}

// Every field gets a value of its own, so that a row wired to the wrong
// field shows up.
Settings StartSettings() {
    Settings s;
    s.CompilerPath = "C:\\ombril\\ombril.exe";
    s.PlayerGuiPath = "C:\\ombril\\winorun.exe";
    s.PlayerConsolePath = "C:\\ombril\\orun32.exe";
    s.PlayerDosPath = "C:\\ombril\\orun16.exe";
    s.ExtractorPath = "C:\\ombril\\omex.exe";
    s.EditorPath = "C:\\pfe\\pfe32.exe";
    s.WordProcessorPath = "C:\\office\\winword.exe";
    s.ManualHtmlPath = "C:\\ombril\\doc\\ombrilTOC.html";
    s.ManualPdfPath = "C:\\ombril\\doc\\ombrilmanual28.pdf";
    s.TutorialPath = "C:\\ombril\\tutorial\\contents.htm";
    s.BrowserPath = "C:\\ie\\iexplore.exe";
    s.AcrobatPath = "C:\\acrobat\\acrord32.exe";
    // From here on come settings that no row in kRows edits. They are filled as well, so that a
    // dialog save which drops or overwrites them fails the comparison of the whole struct.
    s.EditFile = "C:\\games\\edit.omb";
    s.CompileFile = "C:\\games\\compile.omb";
    s.PlayFile = "C:\\games\\play.ocd";
    s.ExtractFile = "C:\\games\\extract.omb";
    s.HideEdit = "1";
    s.HideCompile = "0";
    s.HidePlay = "1";
    s.HideExtract = "1";
    s.PlayerChoice = "2";
    s.SelectedTab = "3";
    s.IncludeFolders[0] = "C:\\ombril\\lib";
    return s;
}

class LocationsDialogTest : public ::testing::Test {
protected:
    // The order matters: the file has to exist before Load reads it, and messages are cleared last
    // so that a test counts only what its own dialog reports.
    LocationsDialogTest() {
        platform.AddFile(kIni, SettingsFileText(StartSettings()));
        app.Load();
        ui.messages.clear();
    }
    // Opens the dialog as the console does and lets `user` act inside it.
    void Open(LocationsDialog& dialog, std::function<void(LocationsDialog&)> user) {
        // The action is queued before ShowModal because ShowModal is what runs it. The cast holds
        // since Open accepts nothing but a LocationsDialog. When Open returns, the action has run,
        // so lambdas may capture the test's locals by reference.
        ui.dialogActions.push_back([user](Form& f) { user(static_cast<LocationsDialog&>(f)); });
        app.ui.ShowModal(dialog, nullptr);
    }

    // App works on this platform and this ui, so both are declared before it: members are built in
    // this order and destroyed in reverse.
    FakePlatform platform{FakePlatform::Kind::Windows};
    RecordingUi ui;
    App app{platform, ui};
};

// One row of a dialog and what it must show. Index is the key into the Label1, txtFname and
// btnBrowse arrays, and the member pointer lets one loop read or change whichever setting belongs
// to the row.
struct RowCase {
    Which which;
    int index;
    std::string Settings::*field;
    const char* label;
    const char* title;
    const char* filter;
};

// The rows stand in the order they appear on screen, not by index: the Programs dialog runs 0, 3,
// 4, 1, 5, 8, 7, 6. Index 0 and 1 occur in both dialogs with different fields, so a row is
// identified by which and index together.
const RowCase kRows[] = {
    {Which::Programs, 0, &Settings::CompilerPath, "Ombril Compiler", "Locate 'ombril.exe' compiler program", kExe},
    {Which::Programs, 3, &Settings::PlayerGuiPath, "Windows", "Locate 'winorun.exe' player program", kExe},
    {Which::Programs, 4, &Settings::PlayerConsolePath, "Windows Console", "Locate 'orun.exe' Windows player program",
     kExe},
    {Which::Programs, 1, &Settings::PlayerDosPath, "DOS Console", "Locate 'orun.exe' MSDOS player program", kExe},
    {Which::Programs, 5, &Settings::ExtractorPath, "Omex utility", "Locate 'omex.exe' text extractor program", kExe},
    {Which::Programs, 8, &Settings::ManualHtmlPath, "HTML", "Locate the Ombril HTML-format manual - 'ombrilTOC.html'",
     "HTML (*.html)|*.html|All Files (*.*)|*.*"},
    {Which::Programs, 7, &Settings::ManualPdfPath, "Adobe PDF",
     "Locate the Ombril Adobe Acrobat-format manual - 'ombrilmanual28.pdf'",
     "Acrobat Files (*.pdf)|*.pdf|All Files (*.*)|*.*"},
    {Which::Programs, 6, &Settings::TutorialPath, "Tutorial", "Locate Tutorial 'contents.htm' file",
     "HTML (*.htm)|*.htm|All Files (*.*)|*.*"},
    {Which::Others, 0, &Settings::BrowserPath, "Web Browser",
     "Locate web-browser or HTML viewer program - eg:IExplore.exe", kExe},
    {Which::Others, 1, &Settings::AcrobatPath, "Acrobat Reader",
     "Locate Adobe Acrobat Reader program - eg:acroread.exe", kExe},
    {Which::Others, 2, &Settings::EditorPath, "Text Editor", "Locate your text editor software - eg 'PFE32.exe'", kExe},
    {Which::Others, 9, &Settings::WordProcessorPath, "Wordprocessor",
     "Locate your wordprocessor software - eg 'winword.exe'", kExe},
};

// Names the row in a failure trace, for example "frmSettings2 row 9".
std::string Name(const RowCase& row) {
    return std::string(row.which == Which::Programs ? "frmSettings" : "frmSettings2") + " row " +
           std::to_string(row.index);
}

// Where programs have no ".exe" ending, the program rows list files of any
// name and their titles name programs without the ending.
TEST(LocationsDialogPosix, ProgramRowsUseThePlatformsFilterAndNames) {
    const char* const kAny = "Programs (*)|*|All Files (*.*)|*.*";
    struct Case {
        Which which;
        int index;
        const char* title;
        const char* filter;
    } cases[] = {
        {Which::Programs, 0, "Locate 'ombril' compiler program", kAny},
        {Which::Programs, 3, "Locate 'winorun' player program", kAny},
        {Which::Programs, 4, "Locate 'orun' Windows console player program", kAny},
        {Which::Programs, 1, "Locate 'orun' MSDOS console player program", kAny},
        {Which::Programs, 5, "Locate 'omex' text extractor program", kAny},
        {Which::Programs, 8, "Locate the Ombril HTML-format manual - 'ombrilTOC.html'",
         "HTML (*.html)|*.html|All Files (*.*)|*.*"},
        {Which::Others, 0, "Locate web-browser or HTML viewer program - eg: firefox, xdg-open", kAny},
        {Which::Others, 1, "Locate PDF viewer program - eg: evince, xdg-open", kAny},
        {Which::Others, 2, "Locate your text editor software - eg 'gedit'", kAny},
        {Which::Others, 9, "Locate your wordprocessor software - eg 'libreoffice', xdg-open", kAny},
    };
    // This test sets up its own Posix platform, as the fixture's is Windows. No settings are
    // loaded, because only the title and filter of the chooser are checked.
    FakePlatform platform{FakePlatform::Kind::Posix};
    RecordingUi ui;
    App app{platform, ui};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Emptied per case, so that the size check and choosers[0] refer to the click below.
        ui.choosers.clear();
        auto dialog = Make(c.which, app);
        // The form is not shown first: a browse button already works once the form is constructed.
        // With no file queued in chosenFiles, the chooser acts as cancelled.
        dialog->btnBrowse[c.index].Click();
        // An assertion that stops here, since the next lines read choosers[0].
        ASSERT_EQ(ui.choosers.size(), 1u);
        EXPECT_EQ(ui.choosers[0].title, c.title);
        EXPECT_EQ(ui.choosers[0].filter, c.filter);
    }
}

TEST_F(LocationsDialogTest, EachRowShowsBrowsesAndStoresItsOwnField) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(Name(row));
        // Taken anew for each row, because earlier rows have already saved their pick: by the
        // second row CompilerPath holds the picked path, not its starting value.
        const Settings before = app.settings;
        // Blanks, a comma and double quotes must all get through to the settings and the file text
        // unaltered.
        const std::string picked = "D:\\new place\\chosen, \"file\".exe";
        auto dialog = Make(row.which, app);
        Open(*dialog, [&](LocationsDialog& d) {
            EXPECT_EQ(d.Label1[row.index].caption, row.label);
            // Every row starts with its own field.
            for (const auto& other : kRows)
                if (other.which == row.which) {
                    EXPECT_EQ(d.txtFname[other.index].text(), before.*other.field);
                }

            // Browsing and cancelling keeps the text.
            d.btnBrowse[row.index].Click();
            // A failing ASSERT inside this lambda leaves just the lambda; the test body carries on
            // after Open.
            ASSERT_EQ(ui.choosers.size(), 1u);
            EXPECT_EQ(ui.choosers[0].title, row.title);
            EXPECT_EQ(ui.choosers[0].filter, row.filter);
            // The chooser starts from the path the row currently shows.
            EXPECT_EQ(ui.choosers[0].initialName, before.*row.field);
            EXPECT_EQ(d.txtFname[row.index].text(), before.*row.field);

            // Picking a file puts its path into this row only, and nothing
            // reaches the settings yet.
            ui.chosenFiles.push_back(picked);
            // The second click takes the queued file, so the chooser now answers with a pick
            // instead of a cancel.
            d.btnBrowse[row.index].Click();
            for (const auto& other : kRows)
                if (other.which == row.which) {
                    EXPECT_EQ(d.txtFname[other.index].text(), other.index == row.index ? picked : before.*other.field);
                }
            // Settings change on OK, not on browsing.
            EXPECT_EQ(app.settings, before);

            d.OKButton.Click();
        });
        // Starting from the earlier state and changing one field makes the comparison catch a row
        // that also writes to a neighbour's field.
        Settings expected = before;
        expected.*row.field = picked;
        EXPECT_EQ(app.settings, expected);
        EXPECT_EQ(platform.files[kIni], SettingsFileText(expected));
        EXPECT_TRUE(ui.messages.empty());
        // Without this the next row would find two choosers from this one and fail its size check.
        ui.choosers.clear();
    }
}

TEST_F(LocationsDialogTest, CancelEscapeAndCloseBoxChangeNothing) {
    // Three ways out: the Cancel button itself, the form's cancelButton pointer, which stands for
    // Escape, and the close box.
    const std::function<void(LocationsDialog&)> ways[] = {
        [](LocationsDialog& d) { d.CancelButton.Click(); },
        [](LocationsDialog& d) { d.cancelButton->Click(); },
        [](LocationsDialog& d) { d.CloseBox(); },
    };
    // A copy of the text, since the map entry itself would change with a save.
    const std::string file = platform.files[kIni];
    const Settings before = app.settings;
    for (Which which : {Which::Programs, Which::Others}) {
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE("dialog " + std::to_string(static_cast<int>(which)) + " way " + std::to_string(way));
            auto dialog = Make(which, app);
            Open(*dialog, [&](LocationsDialog& d) {
                // Every stored location is non-empty at the start, so blanking all boxes means a
                // save by mistake would alter every row's field.
                for (int index : d.txtFname.indexes()) d.txtFname[index].SetText("");
                ways[way](d);
            });
            EXPECT_TRUE(dialog->closed());
            EXPECT_EQ(app.settings, before);
            EXPECT_EQ(platform.files[kIni], file);
            EXPECT_FALSE(platform.Has("C:\\Apps\\Ombrix\\ombrixini.bkp"));

            // The next opening shows the stored values again.
            auto again = Make(which, app);
            // Load fills the boxes from the settings; calling it directly is enough here, as
            // nothing is clicked.
            again->Load();
            for (int index : again->txtFname.indexes())
                EXPECT_EQ(again->txtFname[index].text(), again->FieldOf(index));
        }
    }
}

TEST_F(LocationsDialogTest, OkWithoutChangeStillSavesAndEnterConfirms) {
    for (Which which : {Which::Programs, Which::Others}) {
        // With both files removed, finding the settings file afterwards proves that OK wrote it.
        // The removal is repeated for the second dialog because the first one has just saved.
        platform.files.erase(kIni);
        platform.files.erase("C:\\Apps\\Ombrix\\ombrixini.bkp");
        auto dialog = Make(which, app);
        // Checked with ASSERT because the action below dereferences defaultButton; clicking
        // through that pointer stands for pressing Enter.
        ASSERT_EQ(dialog->defaultButton, &dialog->OKButton);
        ASSERT_EQ(dialog->cancelButton, &dialog->CancelButton);
        Open(*dialog, [](LocationsDialog& d) { d.defaultButton->Click(); });
        EXPECT_TRUE(dialog->closed());
        ASSERT_TRUE(platform.Has(kIni));
        // No box was edited, so the file is recreated with exactly the starting values, whichever
        // dialog saved it.
        EXPECT_EQ(platform.files[kIni], SettingsFileText(StartSettings()));
    }
}

TEST_F(LocationsDialogTest, SaveKeepsStartUpValuesOfPanelFieldsAndStoresRowsUnchanged) {
    // The console copies the panels' fields only when it closes, so a
    // dialog's save writes them as start-up left them.
    // A row is stored as typed; only a blank at either end, which the file
    // cannot keep, is refused, with the dialog still open.
    auto dialog = Make(Which::Programs, app);
    Open(*dialog, [&](LocationsDialog& d) {
        // Two blanks in front and one behind; the message must quote the text with all three, so
        // the user can see what was refused.
        d.txtFname[0].SetText("  C:\\has blanks\\ombril.exe ");
        d.OKButton.Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.texts()[0].find("'  C:\\has blanks\\ombril.exe '"), std::string::npos) << ui.texts()[0];
        EXPECT_FALSE(d.closed());
        // The double blank inside the path is accepted, since just the ends are restricted. An
        // empty box is accepted too and clears the setting, as row 5 shows below.
        d.txtFname[0].SetText("C:\\has  blanks\\ombril.exe");
        d.txtFname[5].SetText("");
        d.OKButton.Click();
        EXPECT_TRUE(d.closed());
    });
    // Both edits of the second OK and nothing else: the refused first OK must not have left a
    // trace.
    Settings expected = StartSettings();
    expected.CompilerPath = "C:\\has  blanks\\ombril.exe";
    expected.ExtractorPath = "";
    EXPECT_EQ(app.settings, expected);

    // A second App on the same platform reads the file back, so these checks see what was written
    // and not what the first App holds in memory.
    App other{platform, ui};
    other.Load();
    EXPECT_EQ(other.settings.EditFile, "C:\\games\\edit.omb");
    EXPECT_EQ(other.settings.ExtractFile, "C:\\games\\extract.omb");
    EXPECT_EQ(other.settings.HideCompile, "0");
    EXPECT_EQ(other.settings.PlayerChoice, "2");
    EXPECT_EQ(other.settings.SelectedTab, "3");
    // Just folder 0 was filled at the start, so the list has one entry.
    EXPECT_EQ(other.settings.IncludeList(), std::vector<std::string>{"C:\\ombril\\lib"});
    EXPECT_EQ(other.settings.ExtractorPath, "");
}

TEST_F(LocationsDialogTest, FailedSaveKeepsTheDialogOpenWithTheEntries) {
    const std::string file = platform.files[kIni];
    // Fails writes to any path while other operations go on working.
    platform.failWhen = [](test::FakeOp op, const std::string&) { return op == test::FakeOp::Write; };
    auto dialog = Make(Which::Others, app);
    Open(*dialog, [&](LocationsDialog& d) {
        d.txtFname[2].SetText("C:\\vim\\gvim.exe");
        d.OKButton.Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_FALSE(d.closed());
        EXPECT_EQ(d.txtFname[2].text(), "C:\\vim\\gvim.exe");
        // After a failed write the old value must still be in force, although the box shows the
        // new one.
        EXPECT_EQ(app.settings.EditorPath, "C:\\pfe\\pfe32.exe");

        // Clearing the hook lets the same open dialog save on a second OK, without the user typing
        // the entry again.
        platform.failWhen = nullptr;
        d.OKButton.Click();
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(app.settings.EditorPath, "C:\\vim\\gvim.exe");
    EXPECT_NE(platform.files[kIni], file);
}

// A location with a line break would shift the settings file: typed,
// pasted or picked with Browse, it is refused with a message and the box
// keeps its text, in both dialogs.
TEST_F(LocationsDialogTest, ALocationWithALineBreakIsRefusedWhereItEnters) {
    for (Which which : {Which::Programs, Which::Others}) {
        SCOPED_TRACE(which == Which::Programs ? "programs" : "others");
        // The first dialog leaves four messages behind, which would spoil the exact comparison for
        // the second.
        ui.messages.clear();
        const Settings before = app.settings;
        auto dialog = Make(which, app);
        // Row 0 of Programs edits CompilerPath and row 2 of Others edits EditorPath; the expected
        // settings below rely on this pairing.
        const int row = which == Which::Programs ? 0 : 2;
        Open(*dialog, [&](LocationsDialog& d) {
            const std::string shown = d.txtFname[row].text();
            // A line feed, a carriage return, and the pair at the very end of the text, as copying
            // a whole line would give.
            for (const char* pasted : {"C:\\new\nname.exe", "C:\\new\rname.exe", "C:\\name.exe\r\n"}) {
                d.txtFname[row].Enter(pasted);
                EXPECT_EQ(d.txtFname[row].text(), shown);
            }
            ui.chosenFiles.push_back("C:\\picked\n.exe");
            d.btnBrowse[row].Click();
            EXPECT_EQ(d.txtFname[row].text(), shown);
            // A refusal must not block the box: a proper path entered afterwards is taken and
            // saved.
            d.txtFname[row].Enter("C:\\typed.exe");
            EXPECT_EQ(d.txtFname[row].text(), "C:\\typed.exe");
            d.OKButton.Click();
        });
        // Three pasted texts and one picked file make four messages; the valid entry and OK add
        // none.
        ASSERT_EQ(ui.texts(), std::vector<std::string>(4, kLineBreakMessage));
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
        Settings expected = before;
        (which == Which::Programs ? expected.CompilerPath : expected.EditorPath) = "C:\\typed.exe";
        EXPECT_EQ(app.settings, expected);
        // A separate ui keeps messages from rereading out of the ones checked above.
        RecordingUi quiet;
        Settings reread;
        LoadSettings(reread, platform, quiet, app.place);
        // All fields are compared, because a stray line break in the file would move the values
        // after it into the wrong fields.
        EXPECT_EQ(reread, expected);
    }
}

// Checks the forms as constructed, without opening them: captions, parents, order and geometry.
TEST_F(LocationsDialogTest, FormsAreCompleteForTheRenderer) {
    frmSettings programs(app);
    frmSettings2 others(app);
    EXPECT_EQ(programs.caption, "Ombril Programs and Documenation File Locations");
    EXPECT_EQ(others.caption, "Other Program Locations");
    // The gaps are intended: 2 and 9 belong to the other dialog.
    EXPECT_EQ(programs.txtFname.indexes(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(others.txtFname.indexes(), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(programs.Frame1.caption, "Ombril Player Programs");
    EXPECT_EQ(programs.Frame2.caption, "Ombril Manuals");
    for (int i : {3, 4, 1}) EXPECT_EQ(programs.txtFname[i].parent, &programs.Frame1) << i;
    for (int i : {8, 7}) EXPECT_EQ(programs.btnBrowse[i].parent, &programs.Frame2) << i;
    // No parent means the control lies directly on the form and not in a frame.
    for (int i : {0, 5, 6}) EXPECT_EQ(programs.Label1[i].parent, nullptr) << i;

    // Tab order follows the rows from top to bottom, then Cancel and OK.
    std::vector<std::string> order;
    for (auto* c : programs.controls()) order.push_back(c->name());
    // Eight rows of label, box and button, two frames and two buttons make 28 names. A frame comes
    // right before the rows it holds, and the numbers follow the screen from top to bottom, not
    // the index.
    const std::vector<std::string> expected = {
        "Label1(0)", "txtFname(0)", "btnBrowse(0)", "Frame1",       "Label1(3)",    "txtFname(3)",
        "btnBrowse(3)", "Label1(4)", "txtFname(4)", "btnBrowse(4)", "Label1(1)",    "txtFname(1)",
        "btnBrowse(1)", "Label1(5)", "txtFname(5)", "btnBrowse(5)", "Frame2",       "Label1(8)",
        "txtFname(8)", "btnBrowse(8)", "Label1(7)", "txtFname(7)", "btnBrowse(7)", "Label1(6)",
        "txtFname(6)", "btnBrowse(6)", "CancelButton", "OKButton"};
    EXPECT_EQ(order, expected);

    // The separator runs between "Acrobat Reader" and "Text Editor".
    EXPECT_GT(others.Line1.rect.top, others.txtFname[1].rect.top + others.txtFname[1].rect.height);
    EXPECT_LT(others.Line1.rect.top, others.txtFname[2].rect.top);
    EXPECT_EQ(others.Find("Line1"), &others.Line1);

    // The casts give both list elements the same pointer type, which the braced list needs to be
    // deduced.
    for (LocationsDialog* d : {static_cast<LocationsDialog*>(&programs), static_cast<LocationsDialog*>(&others)}) {
        SCOPED_TRACE(d->name());
        EXPECT_LT(d->CancelButton.rect.left, d->OKButton.rect.left);
        EXPECT_EQ(d->CancelButton.caption, "&Cancel");
        EXPECT_EQ(d->OKButton.caption, "&OK");
        for (int i : d->txtFname.indexes()) {
            EXPECT_EQ(d->btnBrowse[i].caption, "&Browse");
            // Sizes are in twips, 1440 to the inch, so a path box is at least a little over three
            // inches wide.
            EXPECT_GE(d->txtFname[i].rect.width, 4500);
            EXPECT_TRUE(d->txtFname[i].toolTip.empty());
        }
        for (auto* c : d->controls()) {
            SCOPED_TRACE(c->name());
            // Inside its parent, and wide enough for its caption at about 100
            // twips a character.
            const Rect outer = c->parent ? c->parent->rect : d->clientRect;
            // Positions count from the parent's own corner, which is why the edges are compared
            // with 0 and with the outer width and height, without adding the parent's left and
            // top.
            EXPECT_GE(c->rect.left, 0);
            EXPECT_GE(c->rect.top, 0);
            EXPECT_LE(c->rect.left + c->rect.width, outer.width);
            EXPECT_LE(c->rect.top + c->rect.height, outer.height);
            std::string shown = c->caption;
            // The ampersand marks the access key and is not drawn, so it takes no width: "&Browse"
            // counts as 6 characters and needs 6 * 100 + 120 = 720 twips. A control without a
            // caption still needs 120.
            std::erase(shown, '&');
            EXPECT_GE(c->rect.width, static_cast<int>(shown.size()) * 100 + 120);
        }
    }
}

}  // namespace
}  // namespace ombrix
