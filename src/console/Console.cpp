/*
 * Runs the main window: it wires the controls, switches between the four panels, and moves their
 * state to and from the settings. Selecting a tab, by click, key or code, runs tbsOptions_Click,
 * which brings one container into view and lets its panel adjust itself. Containers, panels and
 * tab captions are matched by position, tab n going with index n - 1, so their orders must stay
 * the same. Form_Load needs the menu items the constructor made, and Form_Unload writes back the
 * window place, file names, Hide boxes, player and tab that Form_Load reads.
 */
#include "console/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "dialogs/AboutBox.h"
#include "dialogs/HelpDocuments.h"
#include "dialogs/SettingsDialogs.h"

namespace ombrix {
namespace {

// Form_Load and Form_Unload share the section and key names, so renaming one here leaves the value
// stored under the old name unread.
constexpr const char* kSection = "Settings";
constexpr const char* kLeftKey = "MainLeft";
constexpr const char* kTopKey = "MainTop";
constexpr const char* kWidthKey = "MainWidth";
constexpr const char* kHeightKey = "MainHeight";

// A stored geometry value: the decimal text of a number (a fraction is
// rounded); nullopt for anything else.
std::optional<int> StoredNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = *text;
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    t = t.substr(b, t.find_last_not_of(' ') - b + 1);
    double value = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars ignores the locale, and the fixed format takes no exponent. For "1e3" it stops at
    // the "e", so ptr differs from last and the text is refused, as "12px" is.
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    // The limit comes before the cast so that the rounded value fits an int; lround takes halves
    // away from zero, so 12.5 gives 13 and -12.5 gives -13.
    if (value < -1e9 || value > 1e9) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

// A number field of the settings record that must lie in [low, high].
std::optional<int> FieldInRange(const std::string& field, int low, int high) {
    auto v = NumberValue(field);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

}  // namespace

frmConsole::frmConsole(App& a)
    : Form("frmConsole"), app(a), edit(a), compile(a), play(a), spelling(a) {
    caption = kAppTitle;
    clientRect = {0, 0, kConsoleClientWidth, kConsoleClientHeight};

    tbsOptions.tabs = {
        {"  Edit  ", "edit an Ombril source code file with a text editor program"},
        {" Compile ", "Compile an Ombril source code file into an Ombril game"},
        {"   Play   ", "Play and test a compiled Ombril game"},
        {"Spelling ", "Get all game text from an Ombril source file for spell checking"},
    };
    tbsOptions.onClick = [this] { tbsOptions_Click(); };

    edit.chkHideE.onClick = [this] { chkHideE_Click(); };
    compile.chkHideC.onClick = [this] { chkHideC_Click(); };
    play.chkHideP.onClick = [this] { chkHideP_Click(); };
    spelling.chkHideS.onClick = [this] { chkHideS_Click(); };
    // The file names are saved in the settings, one on each line.
    for (Panel* panel : std::initializer_list<Panel*>{&edit, &compile, &play, &spelling})
        panel->FileBox().onEntry = [this](const std::string& text) { return AcceptSettingsText(app.ui, text); };

    sbStatusBar[0].kind = StatusPanel::Kind::Text;
    sbStatusBar[1].kind = StatusPanel::Kind::Date;
    sbStatusBar[2].kind = StatusPanel::Kind::Time;

    // The button sits on the Spelling panel, so Enter does nothing through it while another tab is
    // in view; DefaultButtonReady makes that test.
    defaultButton = &spelling.btnExtract;

    BuildMenus();
    // Until Form_Load selects the saved tab, the first panel is the one in view.
    picOptions[0] = {true, true};
}

void frmConsole::BuildMenus() {
    auto item = [](std::string name, std::string text, std::function<void()> op) {
        MenuItem m;
        m.name = std::move(name);
        m.caption = std::move(text);
        m.onClick = std::move(op);
        return m;
    };
    auto separator = [](std::string name) {
        MenuItem m;
        m.name = std::move(name);
        m.separator = true;
        return m;
    };
    // The inner handler copies `which` and `this` because it outlives BuildMenus, while `item` may
    // be taken by reference, as `help` is called only inside it.
    auto help = [this, &item](std::string name, std::string text, HelpItem which) {
        return item(std::move(name), std::move(text), [this, which] { OpenHelpItem(app, which); });
    };

    menus.push_back({"mnuFile", "&File", {item("mnuFileExit", "E&xit", [this] { mnuFileExit_Click(); })}});
    menus.push_back({"mnuOptions",
                     "Settin&gs",
                     {item("mnuOptionsPrograms", "&Ombril Programs ...", [this] { mnuOptionsPrograms_Click(); }),
                      item("mnuOptionsOther", "&Other Programs ...", [this] { mnuOptionsOther_Click(); })}});
    menus.push_back({"mnuHelp",
                     "&Help",
                     {help("mnuHelpStart", "Getting &Started", HelpItem::Start),
                      help("mnuHelpContents", "&Contents", HelpItem::Contents), separator("mnuHelpSep1"),
                      help("mnuHelpTutorial", "Ombril &Tutorial (HTML)", HelpItem::Tutorial),
                      help("mnuHelpManual", "Ombril &Manual (HTML)", HelpItem::Manual),
                      help("mnuHelpManPDF", "Ombril Manual (&PDF)", HelpItem::ManPDF), separator("mnuHelpSep2"),
                      help("mnuHelpExample", "Source Code &Examples", HelpItem::Example),
                      help("mnuHelpLibrary", "Using the STD.I &Library", HelpItem::Library),
                      help("mnuHelpPFE", "Installing the P&FE Text Editor", HelpItem::PFE),
                      separator("mnuHelpSep3"), help("mnuHelpBeta", "C&redits", HelpItem::Credits),
                      item("mnuHelpAbout", "&About", [this] { mnuHelpAbout_Click(); })}});
}

MenuItem& frmConsole::FindMenuItem(const std::string& name) {
    for (auto& m : menus)
        for (auto& i : m.items)
            if (i.name == name) return i;
    // Form_Load looks up three Help items by name; renaming one in BuildMenus alone would end the
    // loading here with an exception.
    throw std::out_of_range("no menu item " + name);
}

bool frmConsole::DefaultButtonReady() {
    if (!defaultButton) return false;
    auto all = panels();
    // Finds the panel that has the button among its controls; its index is also the index of its
    // container. A button on no panel gives false.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& controls = all[i]->controls();
        if (std::find(controls.begin(), controls.end(), defaultButton) == controls.end()) continue;
        if (!picOptions[i].inView || !picOptions[i].enabled) return false;
        for (const Control* c = defaultButton; c; c = c->parent)
            if (!c->visible || !c->enabled) return false;
        return true;
    }
    return false;
}

void frmConsole::PressEnter() {
    if (DefaultButtonReady()) defaultButton->Click();
}

void frmConsole::tbsOptions_Click() {
    // Tabs count from 1 and the arrays from 0: tab 3 shows picOptions[2] and runs Shown on
    // panels()[2], the Play panel. Select ignores numbers outside the tab list, which keeps n - 1
    // inside both arrays.
    const int n = tbsOptions.selected();
    for (int i = 0; i < static_cast<int>(picOptions.size()); ++i) {
        const bool current = (i == n - 1);
        picOptions[i] = {current, current};
    }
    // Edit, Compile and Spelling adjust themselves on show; Play has nothing to do.
    panels()[n - 1]->Shown();
}

// Option controls follow the box both ways, but command controls are only hidden here. Clearing
// the box leaves them as they are, so a command line hidden by ticking does not come back with the
// options.
void frmConsole::ApplyHideBox(Panel& panel) {
    const bool hide = panel.HideBox().ticked();
    for (Control* c : panel.OptionControls()) c->visible = !hide;
    if (hide)
        for (Control* c : panel.CommandControls()) c->visible = false;
}

void frmConsole::chkHideE_Click() { ApplyHideBox(edit); }
void frmConsole::chkHideC_Click() { ApplyHideBox(compile); }
void frmConsole::chkHideP_Click() { ApplyHideBox(play); }
void frmConsole::chkHideS_Click() { ApplyHideBox(spelling); }

void frmConsole::Form_KeyDown(int keyCode, int shift) {
    if (keyCode != kKeyTab || (shift & kCtrlMask) == 0) return;
    const int count = static_cast<int>(tbsOptions.tabs.size());
    const int n = tbsOptions.selected();
    // The ends wrap round: with four tabs, forward from 4 gives 1 and back from 1 gives 4. Select
    // then runs the tab's click operation.
    if (shift & kShiftMask)
        tbsOptions.Select(n == 1 ? count : n - 1);
    else
        tbsOptions.Select(n == count ? 1 : n + 1);
}

void frmConsole::Form_Load(GeometryStore& store) {
    Settings& s = app.settings;

    // 1. The window's place; a value that is no number keeps its default, and
    //    a size must be positive.
    auto read = [&](const char* key, int fallback, bool positive) {
        // A position may be zero or negative, while a width or height of 0 falls back to the
        // default.
        auto v = StoredNumber(store.Read(kSection, key));
        if (!v || (positive && *v <= 0)) return fallback;
        return *v;
    };
    geometry.left = read(kLeftKey, kDefaultConsoleGeometry.left, false);
    geometry.top = read(kTopKey, kDefaultConsoleGeometry.top, false);
    geometry.width = read(kWidthKey, kDefaultConsoleGeometry.width, true);
    geometry.height = read(kHeightKey, kDefaultConsoleGeometry.height, true);

    // 2. The saved panel, shown and adjusted even when it is already selected.
    tbsOptions.Select(FieldInRange(s.SelectedTab, 1, 4).value_or(1));

    // 3. Help documents that have no location stay unavailable for this run.
    FindMenuItem("mnuHelpManual").enabled = !s.ManualHtmlPath.empty();
    FindMenuItem("mnuHelpManPDF").enabled = !s.ManualPdfPath.empty();
    FindMenuItem("mnuHelpTutorial").enabled = !s.TutorialPath.empty();

    // 4. File names; each fill runs the box's change operation.
    edit.txtFnameE.SetTextAndNotify(s.EditFile);
    compile.txtFname.SetTextAndNotify(s.CompileFile);
    play.txtFnameP.SetTextAndNotify(s.PlayFile);
    spelling.txtFnameS.SetTextAndNotify(s.ExtractFile);

    // 5. Hide Options boxes: 1 ticks, anything else clears (options shown).
    auto hidden = [](const std::string& field) { return FieldInRange(field, 1, 1).has_value(); };
    edit.chkHideE.SetTicked(hidden(s.HideEdit));
    compile.chkHideC.SetTicked(hidden(s.HideCompile));
    play.chkHideP.SetTicked(hidden(s.HidePlay));
    spelling.chkHideS.SetTicked(hidden(s.HideExtract));

    // 6. The player; out of range means the Windows console player.
    play.optPlayer.Select(FieldInRange(s.PlayerChoice, 0, 2).value_or(1));

    // 7. Include folders, in entry order.
    compile.lstInclude.items = s.IncludeList();
    compile.lstInclude.selected = -1;

    // 8. The scripts, matching the filled panels.
    compile.BuildCompileScript();
    // Step 2 may have run a panel's Shown before the boxes, options and include folders were
    // filled, so the scripts are built at the end, whichever tab is selected.
    play.BuildPlayScript();
    spelling.BuildExtractScript();
}

void frmConsole::Form_Unload(GeometryStore& store, bool minimised, Rect geometryTwips) {
    Settings& s = app.settings;
    // A minimised window leaves the stored place alone, so the next start uses the place last
    // written. The values come from the argument, not from `geometry`, which Form_Load set.
    if (!minimised) {
        store.Write(kSection, kLeftKey, std::to_string(geometryTwips.left));
        store.Write(kSection, kTopKey, std::to_string(geometryTwips.top));
        store.Write(kSection, kWidthKey, std::to_string(geometryTwips.width));
        store.Write(kSection, kHeightKey, std::to_string(geometryTwips.height));
    }
    s.EditFile = edit.txtFnameE.text();
    s.CompileFile = compile.txtFname.text();
    s.PlayFile = play.txtFnameP.text();
    s.ExtractFile = spelling.txtFnameS.text();
    s.HideEdit = NumberText(edit.chkHideE.ticked() ? 1 : 0);
    s.HideCompile = NumberText(compile.chkHideC.ticked() ? 1 : 0);
    s.HidePlay = NumberText(play.chkHideP.ticked() ? 1 : 0);
    s.HideExtract = NumberText(spelling.chkHideS.ticked() ? 1 : 0);
    // 2 stands when neither option 0 nor option 1 is selected, so the stored choice lies in the 0
    // to 2 that Form_Load accepts.
    int player = 2;
    if (play.optPlayer.IsSelected(0))
        player = 0;
    else if (play.optPlayer.IsSelected(1))
        player = 1;
    s.PlayerChoice = NumberText(player);
    s.SelectedTab = NumberText(tbsOptions.selected());
    // Save comes last so that the record holds the fields copied above; the window's place is not
    // among them and went to the store.
    app.Save();
}

void frmConsole::mnuFileExit_Click() { Close(); }

void frmConsole::mnuOptionsPrograms_Click() {
    // The dialog is a local object, made anew for each click and gone when the handler returns, so
    // nothing may keep a pointer to it.
    frmSettings dialog(app);
    app.ui.ShowModal(dialog, this);
}

void frmConsole::mnuOptionsOther_Click() {
    frmSettings2 dialog(app);
    app.ui.ShowModal(dialog, this);
}

void frmConsole::mnuHelpAbout_Click() {
    frmAbout dialog(app);
    app.ui.ShowModal(dialog, this);
}

}  // namespace ombrix
