/*
 * Builds two modal-style dialogs in which the user edits file locations kept in the settings
 * record, and saves them on OK. A derived constructor hands a table of rows to the shared base,
 * then places each row and finally the buttons, working down the form with a running top position.
 * Loading copies the record's fields into the text boxes, and Browse changes a text box only. The
 * record stays untouched until OK copies the boxes back and saves, which is why Cancel has nothing
 * to undo.
 */
#include "dialogs/SettingsDialogs.h"

#include <utility>

#include "platform/ScriptDialect.h"

namespace ombrix {
namespace {

// Layout in twips (classic 8-point dialog font). Positions on the form; a row
// inside a frame is moved by the frame's own left edge.
constexpr int kMargin = 120;
constexpr int kTextLeft = 2100;
constexpr int kTextWidth = 4500;
constexpr int kButtonLeft = 6720;
constexpr int kButtonWidth = 1100;
constexpr int kButtonHeight = 375;
constexpr int kRight = kButtonLeft + kButtonWidth;  // where the rows end
// The frames start at kMargin and are kRight wide, so they end at 7940; the second margin leaves
// 120 free to their right, giving 8060.
constexpr int kFormWidth = kRight + 2 * kMargin;
constexpr int kRowPitch = 480;
constexpr int kFrameTop = 300;  // first row inside a frame, below its caption

// The programs rows take the platform's own filter.
constexpr const char* kProgramsFilter = "";

// Only the gaps between rows count as pitches, and the last row adds just its button's height:
// three rows give 300 + 2 * 480 + 375 + 120 = 1755.
int FrameHeight(int rows) { return kFrameTop + (rows - 1) * kRowPitch + kButtonHeight + kMargin; }

}  // namespace

// Both orders may name only indexes that are in `rows` and have been placed by the time the form
// loads, since the lookups use at(), which throws on an unknown index. An index left out of
// saveOrder would lose the user's edit without a message.
LocationsDialog::LocationsDialog(std::string name, App& app, std::vector<Row> rows, std::vector<int> loadOrder,
                                 std::vector<int> saveOrder)
    : Form(std::move(name)), app_(app), loadOrder_(std::move(loadOrder)), saveOrder_(std::move(saveOrder)) {
    const ScriptDialect& dialect = app_.platform.Dialect();
    for (auto& row : rows) {
        int index = row.index;
        if (row.filter.empty()) row.filter = dialect.ProgramsFilter();
        // Rows without an alternative title, such as the manuals, keep their one title on every
        // platform.
        if (dialect.ProgramSuffix().empty() && !row.titleWithoutExe.empty()) row.title = row.titleWithoutExe;
        rows_.emplace(index, std::move(row));
    }
    CancelButton.caption = "&Cancel";
    OKButton.caption = "&OK";
    CancelButton.onClick = [this] { CancelButton_Click(); };
    OKButton.onClick = [this] { OKButton_Click(); };
    defaultButton = &OKButton;
    cancelButton = &CancelButton;
}

// Call this once per index: a second call would reuse the controls but register them again. A
// parent needs its rect and caption set beforehand, because both are read here.
void LocationsDialog::PlaceRow(int index, Control* parent, int top) {
    const Row& row = rows_.at(index);
    // Positions inside a frame count from the frame's edge. With a frame at 120 the text box goes
    // to 2100 - 120 = 1980, which is again 2100 on the form.
    const int offset = parent ? parent->rect.left : 0;

    Label& label = Label1.Add(index);
    label.caption = row.label;
    // Moving the 285-high label and text box down by 45 centres them on the 375-high button: 45 +
    // 285 + 45 = 375.
    label.rect = {kMargin, top + 45, kTextLeft - offset - kMargin - 60, 285};
    Register(label, parent);

    TextBox& text = txtFname.Add(index);
    text.rect = {kTextLeft - offset, top + 45, kTextWidth, 285};
    text.onEntry = [this](const std::string& entered) { return AcceptSettingsText(app_.ui, entered); };
    Register(text, parent);

    Button& browse = btnBrowse.Add(index);
    browse.caption = "&Browse";
    browse.rect = {kButtonLeft - offset, top, kButtonWidth, kButtonHeight};
    browse.onClick = [this, index] { btnBrowse_Click(index); };
    // Every row has a Browse button of the same caption: what each one is
    // for, for a screen reader.
    browse.description = "Browse for " + row.label;
    // The frame's caption tells apart rows with short labels, as in "Browse for Windows (Ombril
    // Player Programs)".
    if (parent) browse.description += " (" + parent->caption + ")";
    Register(browse, parent);
}

void LocationsDialog::PlaceButtons(int top) {
    CancelButton.rect = {kButtonLeft - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight};
    OKButton.rect = {kButtonLeft, top, kButtonWidth, kButtonHeight};
    Register(CancelButton);
    Register(OKButton);
    clientRect = {0, 0, kFormWidth, top + kButtonHeight + 180};
}

// Yields a reference into the live settings record, so assigning to the result changes the record
// at once.
std::string& LocationsDialog::FieldOf(int index) const { return app_.settings.*(rows_.at(index).field); }

void LocationsDialog::Form_Load() {
    // SetText does not run onEntry, so stored values appear without being checked again.
    for (int index : loadOrder_) txtFname[index].SetText(FieldOf(index));
}

void LocationsDialog::btnBrowse_Click(int Index) {
    const Row& row = rows_.at(Index);
    std::string chosen = app_.ui.OpenFileDialog(row.title, row.filter, txtFname[Index].text());
    // An empty result leaves the box as it was. The check is made here because SetText bypasses
    // the one in onEntry.
    if (!chosen.empty() && AcceptSettingsText(app_.ui, chosen)) txtFname[Index].SetText(chosen);
}

void LocationsDialog::OKButton_Click() {
    // The copy must be taken before the loop overwrites the fields, or a failed save would have
    // nothing to go back to.
    const Settings before = app_.settings;
    for (int index : saveOrder_) FieldOf(index) = txtFname[index].text();
    if (!app_.Save()) {
        // The file still holds the old locations (the failure has been
        // reported): the record goes back to them, so that it matches the file
        // and a later Cancel really leaves everything as it was. The dialog
        // stays open with the user's entries, so OK can be tried again.
        app_.settings = before;
        return;
    }
    Close();
}

void LocationsDialog::CancelButton_Click() { Close(); }

// The rows are placed in this constructor's body because the frames are members of this class and
// do not exist yet while the base is being constructed.
frmSettings::frmSettings(App& app)
    : LocationsDialog("frmSettings", app,
                      {
                          {0, "Ombril Compiler", &Settings::CompilerPath, "Locate 'ombril.exe' compiler program",
                           kProgramsFilter, "Locate 'ombril' compiler program"},
                          {3, "Windows", &Settings::PlayerGuiPath, "Locate 'winorun.exe' player program",
                           kProgramsFilter, "Locate 'winorun' player program"},
                          {4, "Windows Console", &Settings::PlayerConsolePath,
                           "Locate 'orun.exe' Windows player program", kProgramsFilter,
                           "Locate 'orun' Windows console player program"},
                          {1, "DOS Console", &Settings::PlayerDosPath, "Locate 'orun.exe' MSDOS player program",
                           kProgramsFilter, "Locate 'orun' MSDOS console player program"},
                          {5, "Omex utility", &Settings::ExtractorPath, "Locate 'omex.exe' text extractor program",
                           kProgramsFilter, "Locate 'omex' text extractor program"},
                          {8, "HTML", &Settings::ManualHtmlPath,
                           "Locate the Ombril HTML-format manual - 'ombrilTOC.html'",
                           "HTML (*.html)|*.html|All Files (*.*)|*.*"},
                          {7, "Adobe PDF", &Settings::ManualPdfPath,
                           "Locate the Ombril Adobe Acrobat-format manual - 'ombrilmanual28.pdf'",
                           "Acrobat Files (*.pdf)|*.pdf|All Files (*.*)|*.*"},
                          {6, "Tutorial", &Settings::TutorialPath, "Locate Tutorial 'contents.htm' file",
                           "HTML (*.htm)|*.htm|All Files (*.*)|*.*"},
                      },
                      {0, 3, 4, 1, 5, 8, 7, 6}, {0, 3, 4, 1, 5, 8, 7, 6}) {
    // Frame captions come before any PlaceRow call, which copies them into the Browse
    // descriptions.
    caption = "Ombril Programs and Documenation File Locations";
    Frame1.caption = "Ombril Player Programs";
    Frame2.caption = "Ombril Manuals";

    int top = kMargin;
    PlaceRow(0, nullptr, top);
    top += kRowPitch;

    Frame1.rect = {kMargin, top, kRight, FrameHeight(3)};
    Register(Frame1);
    PlaceRow(3, &Frame1, kFrameTop);
    PlaceRow(4, &Frame1, kFrameTop + kRowPitch);
    PlaceRow(1, &Frame1, kFrameTop + 2 * kRowPitch);
    // Frame1 starts at 600 and is 1755 high, so the next row goes to 600 + 1755 + 120 = 2475.
    top += Frame1.rect.height + kMargin;

    PlaceRow(5, nullptr, top);
    top += kRowPitch;

    Frame2.rect = {kMargin, top, kRight, FrameHeight(2)};
    Register(Frame2);
    PlaceRow(8, &Frame2, kFrameTop);
    PlaceRow(7, &Frame2, kFrameTop + kRowPitch);
    top += Frame2.rect.height + kMargin;

    PlaceRow(6, nullptr, top);
    top += kRowPitch + kMargin;

    PlaceButtons(top);
}

// The row table is built before the base class, so it has to ask the parameter `app`; app_ is not
// yet bound. The load and save orders differ but cover the same four rows, and each row has its
// own field.
frmSettings2::frmSettings2(App& app)
    : LocationsDialog("frmSettings2", app,
                      {
                          {0, "Web Browser", &Settings::BrowserPath,
                           "Locate web-browser or HTML viewer program - eg:IExplore.exe", kProgramsFilter,
                           "Locate web-browser or HTML viewer program - eg: firefox, xdg-open"},
                          {1, app.platform.StartsWindowsPrograms() ? "Acrobat Reader" : "PDF Viewer",
                           &Settings::AcrobatPath,
                           "Locate Adobe Acrobat Reader program - eg:acroread.exe", kProgramsFilter,
                           "Locate PDF viewer program - eg: evince, xdg-open"},
                          {2, "Text Editor", &Settings::EditorPath, "Locate your text editor software - eg 'PFE32.exe'",
                           kProgramsFilter, "Locate your text editor software - eg 'gedit'"},
                          {9, "Wordprocessor", &Settings::WordProcessorPath,
                           "Locate your wordprocessor software - eg 'winword.exe'", kProgramsFilter,
                           "Locate your wordprocessor software - eg 'libreoffice', xdg-open"},
                      },
                      {2, 9, 0, 1}, {0, 1, 2, 9}) {
    caption = "Other Program Locations";

    int top = kMargin;
    PlaceRow(0, nullptr, top);
    top += kRowPitch;
    PlaceRow(1, nullptr, top);
    top += kRowPitch;

    // The separator between the viewers and the editing programs.
    Line1.rect = {kMargin, top, kRight - kMargin, 15};
    Register(Line1);
    // The line takes only a margin, not a full row pitch: it lies at 1080 and the next row starts
    // at 1200.
    top += kMargin;

    PlaceRow(2, nullptr, top);
    top += kRowPitch;
    PlaceRow(9, nullptr, top);
    top += kRowPitch + kMargin;

    PlaceButtons(top);
}

}  // namespace ombrix
