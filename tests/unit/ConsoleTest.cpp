/*
 * Exercises the console window from start-up through use to shutdown, together with the splash
 * screen shown ahead of it, using an in-memory platform, UI and store. The console tests build a
 * Fixture, which turns a Settings value into file text, reads it back through App and constructs
 * the console; Load() then runs Form_Load to fill the window. Whatever must influence start-up,
 * such as stored geometry or wrapped handlers, has to be in place before Load(). Saved state lives
 * in two places: window geometry in the store, and the remaining choices in the settings file,
 * which Reloaded() parses afresh. The splash tests do without the Fixture and drive Main or a
 * frmSplash directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "console/Splash.h"
#include "console/Console.h"

using namespace ombrix;
using ombrix::test::FakePlatform;
using ombrix::test::RecordingUi;

namespace {

using ombrix::test::MemoryStore;

// The fixture puts its settings text under this path, so it has to be the one App reads from on
// the fake platform; otherwise the tests would run on something other than the sample values.
const char* kIni = "C:\\Apps\\Ombrix\\ombrix.ini";

// Begins with the defaults so that fields not named here still hold usable values, then overrides
// the ones the tests look at. The hide flags alternate 0, 1, 0, 1 and the file names differ, so a
// value that lands in the wrong panel shows up as a mismatch.
Settings SampleSettings() {
    Settings s;
    ApplyDefaultSettings(s, true);
    s.EditFile = "C:\\games\\edit.omb";
    s.CompileFile = "C:\\games\\mygame.omb";
    s.PlayFile = "C:\\games\\mygame.ocd";
    s.ExtractFile = "C:\\games\\words.omb";
    s.HideEdit = "0";
    s.HideCompile = "1";
    s.HidePlay = "0";
    s.HideExtract = "1";
    s.PlayerChoice = "2";
    s.SelectedTab = "4";
    s.ManualHtmlPath = "C:\\ombril\\manual.htm";
    for (int i = 0; i < kIncludeSlots; ++i) s.IncludeFolders[i] = "C:\\lib" + std::to_string(i);
    return s;
}

// Holds a console with everything it depends on. Construction stops short of Form_Load, which
// leaves a test room to write to the store or wrap handlers before it calls Load().
struct Fixture {
    // The order matters: the file must exist before app.Load() reads it, and the settings must be
    // loaded before the console is built on app. Sending the values through SettingsFileText means
    // each test also covers writing and parsing the file.
    explicit Fixture(const Settings& s) {
        platform.AddFile(kIni, SettingsFileText(s));
        app.Load();
        console = std::make_unique<frmConsole>(app);
    }
    void Load() { console->Form_Load(store); }
    // Parses the settings file as it now stands on the fake platform instead of looking at
    // app.settings, so a shutdown test proves that the values were written out. A separate
    // RecordingUi keeps messages from this second read out of ui.
    Settings Reloaded() {
        Settings out;
        RecordingUi quiet;
        LoadSettings(out, platform, quiet, app.place);
        return out;
    }
    // Members are initialised in declaration order, so platform and ui exist before app is given
    // them. The console comes last and is therefore destroyed first, while the app it was built on
    // is still alive.
    FakePlatform platform;
    RecordingUi ui;
    App app{platform, ui};
    MemoryStore store;
    std::unique_ptr<frmConsole> console;
};

// Tabs count from 1 and containers from 0, so tab 4 must bring picOptions[3] into view. Both
// inView and enabled are checked on all four containers, because one that is out of view yet
// enabled would be wrong too.
void ExpectOnlyInView(frmConsole& c, int tab) {
    EXPECT_EQ(c.tbsOptions.selected(), tab);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.picOptions[i].inView, i == tab - 1) << "container " << i;
        EXPECT_EQ(c.picOptions[i].enabled, i == tab - 1) << "container " << i;
    }
}

// Passes only if every control matches the wanted state, so a single stray control fails it. An
// empty list gives true for either value.
bool AllVisible(const std::vector<Control*>& controls, bool visible) {
    for (auto* c : controls)
        if (c->visible != visible) return false;
    return true;
}

}  // namespace

TEST(ConsoleStartUp, FillsThePanelsFromTheSettingsFile) {
    Fixture f(SampleSettings());
    f.Load();
    frmConsole& c = *f.console;

    EXPECT_EQ(c.edit.txtFnameE.text(), "C:\\games\\edit.omb");
    EXPECT_EQ(c.compile.txtFname.text(), "C:\\games\\mygame.omb");
    EXPECT_EQ(c.play.txtFnameP.text(), "C:\\games\\mygame.ocd");
    EXPECT_EQ(c.spelling.txtFnameS.text(), "C:\\games\\words.omb");

    EXPECT_FALSE(c.edit.chkHideE.ticked());
    EXPECT_TRUE(c.compile.chkHideC.ticked());
    EXPECT_FALSE(c.play.chkHideP.ticked());
    EXPECT_TRUE(c.spelling.chkHideS.ticked());
    // A ticked hide box means hidden options, so each expectation here is the opposite of the tick
    // checked above: edit is unticked and shows its options, compile is ticked and hides them.
    EXPECT_TRUE(AllVisible(c.edit.OptionControls(), true));
    EXPECT_TRUE(AllVisible(c.compile.OptionControls(), false));
    EXPECT_TRUE(AllVisible(c.play.OptionControls(), true));
    EXPECT_TRUE(AllVisible(c.spelling.OptionControls(), false));
    // The command controls start hidden in each panel, whatever its hide box says.
    for (Panel* p : c.panels()) EXPECT_TRUE(AllVisible(p->CommandControls(), false)) << p->name();

    EXPECT_EQ(c.play.optPlayer.selectedIndex(), 2);

    // This is an ASSERT because the loop below indexes the list; with a wrong size the test must
    // stop before it reads past the end.
    ASSERT_EQ(c.compile.lstInclude.items.size(), 21u);
    for (int i = 0; i < kIncludeSlots; ++i) EXPECT_EQ(c.compile.lstInclude.items[i], "C:\\lib" + std::to_string(i));

    ExpectOnlyInView(c, 4);
    EXPECT_EQ(&c.CurrentPanel(), &c.spelling);

    // An empty store gives the default place.
    EXPECT_EQ(c.geometry.left, 1000);
    EXPECT_EQ(c.geometry.top, 1000);
    EXPECT_EQ(c.geometry.width, 6500);
    EXPECT_EQ(c.geometry.height, 6500);
}

// An empty name in the settings has to overwrite the text a file box was designed with. Skipping
// empty values during the fill would leave the design text standing.
TEST(ConsoleStartUp, EmptyFileNamesClearTheDesignTexts) {
    Settings s = SampleSettings();
    s.EditFile = s.CompileFile = s.PlayFile = s.ExtractFile = "";
    Fixture f(s);
    f.Load();
    for (Panel* p : f.console->panels()) EXPECT_EQ(p->FileBox().text(), "") << p->name();
}

TEST(ConsoleStartUp, RunsItsStepsInOrderAndEveryFillRunsItsOperation) {
    Settings s = SampleSettings();
    // With "1" saved, chkHideE is already in the wanted state, which is why it is absent from the
    // expected sequence below, while the three boxes saved as "0" each report a click.
    s.HideEdit = "1";  // the design state: the box does not change, so no click
    s.HideCompile = s.HidePlay = s.HideExtract = "0";
    Fixture f(s);
    frmConsole& c = *f.console;
    std::vector<std::string> seen;
    // Wraps a handler so that it records its name and then runs whatever was there before. The old
    // handler is copied into the lambda before op is overwritten, and the name is held by value
    // because the lambda outlives this call; only seen is shared by reference.
    auto chain = [&seen](std::function<void()>& op, std::string name) {
        op = [&seen, name, original = op] {
            seen.push_back(name);
            if (original) original();
        };
    };
    chain(c.tbsOptions.onClick, "tab");
    chain(c.edit.txtFnameE.onChange, "txtFnameE");
    chain(c.compile.txtFname.onChange, "txtFname");
    chain(c.play.txtFnameP.onChange, "txtFnameP");
    chain(c.spelling.txtFnameS.onChange, "txtFnameS");
    for (Panel* p : c.panels()) chain(p->HideBox().onClick, p->HideBox().name());
    auto player = c.play.optPlayer.onClick;
    // Wrapped by hand because this handler takes the chosen index, which does not fit the
    // argument-free signature chain() works on.
    c.play.optPlayer.onClick = [&seen, player](int i) {
        seen.push_back("optPlayer(" + std::to_string(i) + ")");
        if (player) player(i);
    };
    f.Load();
    // The tab comes first, then the four file names, then the hide boxes that change, and the
    // player last. Since setting a value fires its handler, reordering the steps in Form_Load
    // alters this list.
    EXPECT_EQ(seen, (std::vector<std::string>{"tab", "txtFnameE", "txtFname", "txtFnameP", "txtFnameS", "chkHideC",
                                              "chkHideP", "chkHideS", "optPlayer(2)"}));
    // The boxes' operations ran as the console wired them: the options follow.
    EXPECT_TRUE(AllVisible(c.compile.OptionControls(), true));
    EXPECT_TRUE(AllVisible(c.edit.OptionControls(), false));
}

TEST(ConsoleStartUp, TheSavedTabIsSelectedAgainEvenWhenItIsTheFirst) {
    Settings s = SampleSettings();
    s.SelectedTab = "1";
    Fixture f(s);
    // Counting clicks is the only way to see this: tab 1 is also the fallback, so the final view
    // alone would not tell whether the saved tab had really been selected.
    int clicks = 0;
    auto original = f.console->tbsOptions.onClick;
    f.console->tbsOptions.onClick = [&] {
        ++clicks;
        original();
    };
    f.Load();
    EXPECT_EQ(clicks, 1);
    ExpectOnlyInView(*f.console, 1);
}

TEST(ConsoleStartUp, ValuesOutOfRangeFallBackToTheDefaults) {
    // Valid tabs are 1 to 4 and valid players 0 to 2; anything else gives 1, so tab "5" and player
    // "3" both end as 1. An empty player is the exception and gives 0, whereas "abc" gives 1.
    // Among the hide values only "1" ticks the box; "2", "-1", "yes" and the empty string leave it
    // clear.
    struct Case {
        const char* tab;
        const char* player;
        const char* hide;
        int wantTab;
        int wantPlayer;
        bool wantTicked;
    } cases[] = {
        {"0", "3", "2", 1, 1, false},     {"5", "-1", "-1", 1, 1, false}, {"x", "abc", "yes", 1, 1, false},
        {"", "", "", 1, 0, false},        {"3", "0", "1", 3, 0, true},    {"2", "2", "0", 2, 2, false},
        {"99999", "1", "99999", 1, 1, false},
    };
    for (const auto& k : cases) {
        Settings s = SampleSettings();
        s.SelectedTab = k.tab;
        s.PlayerChoice = k.player;
        s.HideEdit = s.HideCompile = s.HidePlay = s.HideExtract = k.hide;
        Fixture f(s);
        f.Load();
        SCOPED_TRACE(std::string("tab ") + k.tab + " player " + k.player + " hide " + k.hide);
        ExpectOnlyInView(*f.console, k.wantTab);
        EXPECT_EQ(f.console->play.optPlayer.selectedIndex(), k.wantPlayer);
        for (Panel* p : f.console->panels()) {
            EXPECT_EQ(p->HideBox().ticked(), k.wantTicked) << p->name();
            EXPECT_TRUE(AllVisible(p->OptionControls(), !k.wantTicked)) << p->name();
        }
    }
}

TEST(ConsoleStartUp, StoredGeometryIsUsedWhenItIsANumber) {
    // Each value is judged by itself, so one bad entry does not discard the others. A negative top
    // such as -300 is kept, but a width of 0 or a height of -5 falls back to 6500. In the last row
    // " 2000 " is accepted despite its spaces, "12.6" rounds to 13, and "9000x" and "1e3" are
    // refused, giving 6500 rather than 9000 or 1000.
    struct Case {
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        Rect want;
    } cases[] = {
        {"1500", "-300", "8000", "7000", {1500, -300, 8000, 7000}},
        {"abc", "", "0", "-5", {1000, 1000, 6500, 6500}},
        {" 2000 ", "12.6", "9000x", "1e3", {2000, 13, 6500, 6500}},
    };
    for (const auto& k : cases) {
        Fixture f(SampleSettings());
        // Form_Load reads the geometry, so these entries must be written before f.Load().
        f.store.Write("Settings", "MainLeft", k.left);
        f.store.Write("Settings", "MainTop", k.top);
        f.store.Write("Settings", "MainWidth", k.width);
        f.store.Write("Settings", "MainHeight", k.height);
        f.Load();
        const Rect& g = f.console->geometry;
        SCOPED_TRACE(std::string(k.left) + "," + k.top + "," + k.width + "," + k.height);
        EXPECT_EQ(g.left, k.want.left);
        EXPECT_EQ(g.top, k.want.top);
        EXPECT_EQ(g.width, k.want.width);
        EXPECT_EQ(g.height, k.want.height);
    }
}

TEST(ConsoleStartUp, HelpItemsFollowTheDocumentPathsAtStartUpOnly) {
    struct Case {
        bool html, pdf, tutorial;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    // The paths are changed after loading, yet the items must still match the values from k. That
    // shows the enabled flags are fixed during Form_Load and not worked out from the settings on
    // each query.
    for (const auto& k : cases) {
        Settings s = SampleSettings();
        s.ManualHtmlPath = k.html ? "C:\\m.htm" : "";
        s.ManualPdfPath = k.pdf ? "C:\\m.pdf" : "";
        s.TutorialPath = k.tutorial ? "C:\\t.htm" : "";
        Fixture f(s);
        f.Load();
        frmConsole& c = *f.console;
        // Locations set later take effect at the next start only.
        f.app.settings.ManualHtmlPath = "C:\\later.htm";
        f.app.settings.ManualPdfPath = "C:\\later.pdf";
        f.app.settings.TutorialPath = "C:\\later.htm";
        EXPECT_EQ(c.FindMenuItem("mnuHelpManual").enabled, k.html);
        EXPECT_EQ(c.FindMenuItem("mnuHelpManPDF").enabled, k.pdf);
        EXPECT_EQ(c.FindMenuItem("mnuHelpTutorial").enabled, k.tutorial);
        EXPECT_TRUE(c.FindMenuItem("mnuHelpStart").enabled);
        EXPECT_TRUE(c.FindMenuItem("mnuHelpAbout").enabled);
    }
}

TEST(ConsoleTabs, CtrlTabAndCtrlShiftTabWrapAround) {
    // Ctrl is required and Shift picks the direction. Forward from 4 wraps to 1 and backward from
    // 1 wraps to 4; without Ctrl, or with another key, the tab stays where it was.
    struct Case {
        int from;
        int key;
        int shift;
        int want;
    } cases[] = {
        {4, kKeyTab, kCtrlMask, 1},
        {1, kKeyTab, kCtrlMask | kShiftMask, 4},
        {2, kKeyTab, kCtrlMask, 3},
        {3, kKeyTab, kCtrlMask | kShiftMask, 2},
        {1, kKeyTab, kCtrlMask | kAltMask, 2},                // Alt is ignored
        {1, kKeyTab, kCtrlMask | kShiftMask | kAltMask, 4},
        {2, kKeyTab, 0, 2},                                   // plain Tab moves the focus only
        {2, kKeyTab, kShiftMask, 2},
        {2, 'A', kCtrlMask, 2},                               // other keys are left alone
    };
    for (const auto& k : cases) {
        Fixture f(SampleSettings());
        f.Load();
        frmConsole& c = *f.console;
        // The sample settings open on tab 4, so each row first moves to its own starting tab.
        c.tbsOptions.Select(k.from);
        c.Form_KeyDown(k.key, k.shift);
        SCOPED_TRACE("from " + std::to_string(k.from) + " shift " + std::to_string(k.shift));
        ExpectOnlyInView(c, k.want);
    }
}

TEST(ConsoleTabs, OnlyOnePanelIsEverInView) {
    Fixture f(SampleSettings());
    f.Load();
    frmConsole& c = *f.console;
    const int steps[][2] = {{kKeyTab, kCtrlMask}, {kKeyTab, kCtrlMask}, {kKeyTab, kCtrlMask | kShiftMask},
                            {kKeyTab, kCtrlMask}, {kKeyTab, kCtrlMask}, {kKeyTab, kCtrlMask}};
    // Tracks the tab alongside the console, starting from the saved 4. The six key presses lead to
    // 1, 2, back to 1, then 2, 3 and 4, so the walk wraps once and changes direction twice.
    int expected = 4;
    for (const auto& s : steps) {
        c.Form_KeyDown(s[0], s[1]);
        expected = (s[1] & kShiftMask) ? (expected == 1 ? 4 : expected - 1) : (expected == 4 ? 1 : expected + 1);
        ExpectOnlyInView(c, expected);
    }
    c.tbsOptions.Select(2);
    ExpectOnlyInView(c, 2);
    // An unknown tab number must leave the selection and the view untouched, not blank out the
    // panels.
    c.tbsOptions.Select(7);  // no such tab
    ExpectOnlyInView(c, 2);
}

TEST(ConsoleHideOptions, HidesAndShowsExactlyTheOptionControls) {
    Settings s = SampleSettings();
    // All boxes start clear, so the options are visible in the snapshot taken below and the first
    // click on each box is a tick.
    s.HideCompile = s.HidePlay = s.HideExtract = s.HideEdit = "0";
    Fixture f(s);
    f.Load();
    frmConsole& c = *f.console;
    for (Panel* p : c.panels()) {
        SCOPED_TRACE(p->name());
        // Visibility of each control before any click, keyed by address. Controls that are neither
        // options nor command controls must keep this state throughout, and the options must
        // return to it once the box is cleared.
        std::map<Control*, bool> before;
        for (Control* ctl : p->controls()) before[ctl] = ctl->visible;
        // Joins the text of the command area's text boxes; the cast skips controls of other kinds.
        // Comparing the result before and after shows that hiding and showing options does not
        // rewrite the command text.
        auto scriptOf = [](Panel* panel) {
            std::string text;
            for (Control* ctl : panel->CommandControls())
                if (auto* box = dynamic_cast<TextBox*>(ctl)) text += box->text();
            return text;
        };
        const std::string script = scriptOf(p);
        const int player = c.play.optPlayer.selectedIndex();
        auto options = p->OptionControls();
        auto command = p->CommandControls();
        auto isIn = [](const std::vector<Control*>& v, Control* x) { return std::find(v.begin(), v.end(), x) != v.end(); };

        p->HideBox().UserClick();  // tick
        EXPECT_TRUE(p->HideBox().ticked());
        for (Control* ctl : p->controls()) {
            if (isIn(options, ctl) || isIn(command, ctl))
                EXPECT_FALSE(ctl->visible) << ctl->name();
            else
                EXPECT_EQ(ctl->visible, before[ctl]) << ctl->name();
        }
        // Clearing the box brings back the options only. The command controls were hidden before
        // the tick and must stay so, which a handler that simply showed everything in the panel
        // would break.
        p->HideBox().UserClick();  // clear
        EXPECT_FALSE(p->HideBox().ticked());
        for (Control* ctl : p->controls()) {
            if (isIn(command, ctl))
                EXPECT_FALSE(ctl->visible) << ctl->name();
            else
                EXPECT_EQ(ctl->visible, before[ctl]) << ctl->name();
        }
        EXPECT_EQ(scriptOf(p), script);
        EXPECT_EQ(c.play.optPlayer.selectedIndex(), player);
    }
}

TEST(ConsoleShutdown, CopiesTheWindowStateBackAndSaves) {
    Fixture f(SampleSettings());
    f.Load();
    frmConsole& c = *f.console;
    // Every file name is changed, one of them to empty, because an emptied box must be saved as
    // empty and not keep the old name. Two hide boxes are flipped in opposite directions and two
    // left alone, so both changed and unchanged flags are covered.
    c.edit.txtFnameE.SetText("C:\\new\\e.omb");
    c.compile.txtFname.SetText("");
    c.play.txtFnameP.SetText("C:\\new\\p.ocd");
    c.spelling.txtFnameS.SetText("C:\\new\\s.omb");
    c.edit.chkHideE.UserClick();      // 0 -> 1
    c.compile.chkHideC.UserClick();   // 1 -> 0
    c.play.optPlayer.UserClick(0);
    c.Form_KeyDown(kKeyTab, kCtrlMask | kShiftMask);  // 4 -> 3

    // The second argument says whether the window is minimised and the last gives its left, top,
    // width and height. The geometry goes to the store as text, and the other window state to the
    // settings file.
    c.Form_Unload(f.store, false, {120, -40, 7300, 7900});

    EXPECT_EQ(f.store.values["Settings/MainLeft"], "120");
    EXPECT_EQ(f.store.values["Settings/MainTop"], "-40");
    EXPECT_EQ(f.store.values["Settings/MainWidth"], "7300");
    EXPECT_EQ(f.store.values["Settings/MainHeight"], "7900");

    Settings saved = f.Reloaded();
    EXPECT_EQ(saved.EditFile, "C:\\new\\e.omb");
    EXPECT_EQ(saved.CompileFile, "");
    EXPECT_EQ(saved.PlayFile, "C:\\new\\p.ocd");
    EXPECT_EQ(saved.ExtractFile, "C:\\new\\s.omb");
    EXPECT_EQ(saved.HideEdit, "1");
    EXPECT_EQ(saved.HideCompile, "0");
    EXPECT_EQ(saved.HidePlay, "0");
    EXPECT_EQ(saved.HideExtract, "1");
    EXPECT_EQ(saved.PlayerChoice, "0");
    EXPECT_EQ(saved.SelectedTab, "3");
    // Everything else is written back as it was loaded.
    Settings expected = SampleSettings();
    EXPECT_EQ(saved.CompilerPath, expected.CompilerPath);
    EXPECT_EQ(saved.ManualHtmlPath, expected.ManualHtmlPath);
    EXPECT_EQ(saved.IncludeFolders, expected.IncludeFolders);
}

TEST(ConsoleShutdown, AMinimisedWindowStoresNoGeometry) {
    Fixture f(SampleSettings());
    f.store.Write("Settings", "MainLeft", "10");
    f.store.Write("Settings", "MainTop", "20");
    f.store.Write("Settings", "MainWidth", "7000");
    f.store.Write("Settings", "MainHeight", "7100");
    f.Load();
    // Taken after Load(), so the comparison below covers only what Form_Unload writes. The stored
    // numbers differ from the rectangle passed in, so an unwanted write would be noticed.
    auto before = f.store.values;
    f.console->play.optPlayer.UserClick(0);
    f.console->Form_Unload(f.store, true, {-32000, -32000, 2000, 400});
    EXPECT_EQ(f.store.values, before);
    EXPECT_EQ(f.Reloaded().PlayerChoice, "0");  // the settings are still saved
}

TEST(ConsoleMenus, ItemsRunTheirOperations) {
    Fixture f(SampleSettings());
    f.Load();
    frmConsole& c = *f.console;
    c.FindMenuItem("mnuOptionsPrograms").Click();
    c.FindMenuItem("mnuOptionsOther").Click();
    c.FindMenuItem("mnuHelpAbout").Click();
    // The dialogs are recorded in the order they were opened, so this also proves that each click
    // opened one dialog and no other.
    EXPECT_EQ(f.ui.dialogs, (std::vector<std::string>{"frmSettings", "frmSettings2", "frmAbout"}));
    EXPECT_FALSE(c.closed());
    c.FindMenuItem("mnuFileExit").Click();
    EXPECT_TRUE(c.closed());

    // Captions with their access keys and the separators, menu by menu.
    std::vector<std::string> help;
    // Separators carry no caption to compare, so they are turned into "-" to keep their positions
    // in the expected list. An ampersand marks the access key, so moving one within a caption
    // fails the test as well.
    for (const auto& i : c.menus[2].items) help.push_back(i.separator ? "-" : i.caption);
    EXPECT_EQ(c.menus[0].caption, "&File");
    EXPECT_EQ(c.menus[1].caption, "Settin&gs");
    EXPECT_EQ(c.menus[2].caption, "&Help");
    EXPECT_EQ(help, (std::vector<std::string>{"Getting &Started", "&Contents", "-", "Ombril &Tutorial (HTML)",
                                              "Ombril &Manual (HTML)", "Ombril Manual (&PDF)", "-",
                                              "Source Code &Examples", "Using the STD.I &Library",
                                              "Installing the P&FE Text Editor", "-", "C&redits", "&About"}));
}

TEST(ConsoleMenus, AGreyedItemDoesNothing) {
    Settings s = SampleSettings();
    // The empty path is what makes Form_Load disable the item. The handler is replaced afterwards,
    // so if ran stays false, Click() itself has refused to run it.
    s.ManualPdfPath = "";
    Fixture f(s);
    f.Load();
    bool ran = false;
    MenuItem& pdf = f.console->FindMenuItem("mnuHelpManPDF");
    pdf.onClick = [&] { ran = true; };
    pdf.Click();
    EXPECT_FALSE(ran);
}

TEST(Splash, MainShowsTheSplashBeforeReadingSettingsAndCreatesNoConsole) {
    FakePlatform platform;  // no settings file: reading shows a message
    RecordingUi ui;
    App app(platform, ui);
    frmSplash splash;
    std::vector<std::string> order;
    splash.onDismiss = [&] { order.push_back("console"); };
    // The callback runs at the moment the splash is shown and notes the message count then. Zero
    // there and one after Main returns proves that the settings are read after the splash appears.
    // "console" must not turn up in order, since Main leaves dismissal to the user.
    Main(app, splash, [&](frmSplash& s) {
        order.push_back("shown " + s.lblProductName.caption + " messages " + std::to_string(ui.messages.size()));
    });
    ASSERT_EQ(order, (std::vector<std::string>{"shown The Ombril Design Environment messages 0"}));
    EXPECT_EQ(ui.messages.size(), 1u);  // the settings file's own message, after the splash
    EXPECT_FALSE(splash.closed());
}

TEST(Splash, NamesTheSystemItRunsOn) {
    for (auto [kind, line] : {std::pair{FakePlatform::Kind::Windows, "For Windows"},
                              std::pair{FakePlatform::Kind::Posix, "For Linux"}}) {
        FakePlatform platform(kind);
        RecordingUi ui;
        App app(platform, ui);
        frmSplash splash;
        std::string shown;
        // The caption is read inside the callback, so Main has to set it before showing the
        // splash; setting it later would leave the wrong system name on screen.
        Main(app, splash, [&](frmSplash& s) { shown = s.Label1.caption; });
        EXPECT_EQ(shown, line);
    }
}

TEST(Splash, EachDismissalUnloadsItAndCreatesTheConsoleOnce) {
    enum How { Ok, Key, FrameClick };
    for (How how : {Ok, Key, FrameClick}) {
        frmSplash splash;
        splash.Load();
        int consoles = 0;
        // The dismissal handler expects the splash to be closed already, so closing must come
        // before the callback.
        splash.onDismiss = [&] {
            EXPECT_TRUE(splash.closed());  // unloaded before the console is made
            ++consoles;
        };
        if (how == Ok) splash.Command1.Click();
        if (how == Key) splash.Form_KeyPress('x');
        if (how == FrameClick) splash.Frame1_Click();
        // A second key press after the splash has gone must be ignored; without that guard it
        // would create another console and the count would be 2.
        splash.Form_KeyPress(' ');
        EXPECT_EQ(consoles, 1) << how;
        EXPECT_TRUE(splash.closed());
    }
    // This splash is neither loaded nor passed to Main, so the captions checked at the end are the
    // ones it is constructed with.
    frmSplash splash;
    int consoles = 0;
    splash.onDismiss = [&] { ++consoles; };
    splash.CloseBox();  // closed without a console: the program ends
    EXPECT_TRUE(splash.closed());
    EXPECT_EQ(consoles, 0);
    EXPECT_EQ(splash.Command1.caption, "&OK");
    EXPECT_EQ(splash.lblVersion.caption, "Version 1, January 2002");
    EXPECT_EQ(splash.Label1.caption, "For Windows");
}

TEST(ConsoleTabs, EnterClicksExtractOnlyWhileTheSpellingPanelIsInView) {
    Fixture f(SampleSettings());
    f.Load();
    frmConsole& c = *f.console;
    int clicks = 0;
    // Replaces the button's own operation with a counter, so pressing Enter does not start an
    // extraction.
    c.spelling.btnExtract.onClick = [&] { ++clicks; };
    // Enter is pressed once on each tab, yet only tab 4 may count, giving a total of 1. The loop
    // also ends with the spelling panel in view, which the final check relies on.
    for (int tab = 1; tab <= 4; ++tab) {
        c.tbsOptions.Select(tab);
        c.PressEnter();
        EXPECT_EQ(c.DefaultButtonReady(), tab == 4) << tab;
    }
    EXPECT_EQ(clicks, 1);
    // The right panel is still in view here, so the disabled button is the only thing that can
    // stop Enter from raising the count to 2.
    c.spelling.btnExtract.enabled = false;
    c.PressEnter();
    EXPECT_EQ(clicks, 1);
}
