/*
 * Drives the program's Qt windows with synthetic key and mouse events and checks three things
 * against each other: the widgets, the toolkit-neutral forms behind them and the settings left on
 * disk. The ProgramTest cases launch the whole program on given settings, dismiss the splash so
 * that the console comes into being, act on it, and often end the program to read back what it
 * saved. The other cases build a ViewHub with single forms or dialogs and need no running program.
 * Dialogs block their caller, so the code that answers one is queued before the call that opens
 * it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "FakePlatform.h"
#include "GuiSupport.h"
#include "RecordingUi.h"
#include "console/Splash.h"
#include "dialogs/HelpDocuments.h"
#include "dialogs/IncludeDialogs.h"
#include "dialogs/AboutBox.h"
#include "dialogs/SettingsDialogs.h"
#include "gui/ConsoleWindow.h"
#include "gui/Fonts.h"
#include "gui/Program.h"
#include "gui/QtGeometryStore.h"
#include "gui/QtUserInterface.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::gui;

namespace {

using guitest::Pump;
// These tests send their input to the widgets themselves, so a dialog need
// not be the active window first.
void WhenModal(const QString& name, std::function<void(QWidget*)> action) {
    guitest::WhenModal(name, std::move(action), 5000, false);
}

// Both events live on the stack, which is right for sendEvent: it delivers at once and leaves
// ownership with the caller, where postEvent would need them on the heap. The text defaults to
// empty, so a key meant to type or to count as a character needs its text passed as well as its
// key code.
void SendKey(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &release);
    Pump();
}

// A left click near the left edge of the widget (where a check box or an
// option button has its indicator), as the mouse sends it. Controls not laid
// out yet get a size first.
void Click(QWidget* w) {
    // The click lands at x = 6, so a widget narrower than 8 pixels would not hold the point. Each
    // side grows only up to its minimum: 200 by 5 becomes 200 by 20, and 5 by 5 becomes 160 by 20.
    if (w->width() < 8 || w->height() < 8) w->resize(std::max(w->width(), 160), std::max(w->height(), 20));
    const QPointF at(6.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // A release names the left button as its cause but reports no button as still held, hence
    // NoButton where the press has LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    Pump();
}

// The shared sample with the Compile panel's options hidden, the Spelling
// panel in view and all 21 include folders set.
Settings SampleSettings(const std::string& folder) {
    // The stored tab number counts from 1 while the tab widget counts from 0, so "4" here shows up
    // as index 3 in the tests. The folders run from lib0 to lib20.
    Settings s = guitest::SampleSettings(folder);
    s.HideCompile = "1";
    s.SelectedTab = "4";
    for (int i = 0; i < kIncludeSlots; ++i) s.IncludeFolders[i] = folder + "/lib" + std::to_string(i);
    return s;
}

// The program started in a temporary program folder with its own store; the
// splash stays up until a test dismisses it.
class ProgramTest : public guitest::ProgramFixture {
protected:
    void Start(const Settings& s) { Launch(s); }
    // A fatal assertion leaves only this helper, not the test that called it. When one fails here
    // the test body still runs on, so the first reported failure is the one to look at.
    void StartAndDismiss(const Settings& s) {
        Start(s);
        ASSERT_NE(program->splashWindow(), nullptr);
        SendKey(program->splashWindow(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        ASSERT_NE(program->consoleWindow(), nullptr);
    }
    // isVisible() is true only when every ancestor is visible too, so this counts the panels
    // really on view. It gives 0 for a window that is not shown, and 1 whenever exactly one tab's
    // panel is up.
    int VisibleContainers() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += window().container(i)->isVisible() ? 1 : 0;
        return n;
    }
};

}  // namespace

// Checks the order of start-up: before the splash is dismissed neither the console form nor its
// window exists, and afterwards both do, with every field already filled.
TEST_F(ProgramTest, TheConsoleIsMadeOnlyWhenTheSplashIsDismissedAndIsFilledFromTheSettings) {
    const Settings s = SampleSettings(folder());
    Start(s);
    ASSERT_NE(program->splashWindow(), nullptr);
    EXPECT_TRUE(program->splashWindow()->isVisible());
    EXPECT_EQ(program->console(), nullptr);
    EXPECT_EQ(program->consoleWindow(), nullptr);
    // A key that is no character (Shift alone) does not dismiss.
    SendKey(program->splashWindow(), Qt::Key_Shift);
    EXPECT_EQ(program->console(), nullptr);
    // The same call as for Shift, but with a character in the event's text, and that is what
    // dismisses the splash.
    SendKey(program->splashWindow(), Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    ASSERT_NE(program->consoleWindow(), nullptr);
    EXPECT_FALSE(program->splashWindow()->isVisible());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("The Ombril Design Environment"));

    // The first argument of Widget is the tab index of the panel that owns the control: 0 Edit, 1
    // Compile, 2 Play, 3 Spelling. It has to match the control's own panel, since the lookup goes
    // through that panel's view.
    frmConsole& c = console();
    EXPECT_EQ(Widget<QLineEdit>(1, c.compile.txtFname)->text().toStdString(), s.CompileFile);
    EXPECT_EQ(Widget<QLineEdit>(0, c.edit.txtFnameE)->text().toStdString(), s.EditFile);
    EXPECT_EQ(Widget<QLineEdit>(2, c.play.txtFnameP)->text().toStdString(), s.PlayFile);
    EXPECT_EQ(Widget<QLineEdit>(3, c.spelling.txtFnameS)->text().toStdString(), s.ExtractFile);
    EXPECT_TRUE(Widget<QCheckBox>(1, c.compile.chkHideC)->isChecked());
    EXPECT_FALSE(Widget<QCheckBox>(0, c.edit.chkHideE)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(2, c.play.optPlayer[1])->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(2, c.play.optPlayer[0])->isChecked());
    auto* includes = Widget<QListWidget>(1, c.compile.lstInclude);
    ASSERT_EQ(includes->count(), 21);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(includes->item(i)->text().toStdString(), s.IncludeFolders[i]);
    EXPECT_EQ(window().tabs()->currentIndex(), 3);
    EXPECT_TRUE(window().container(3)->isVisible());
    EXPECT_EQ(VisibleContainers(), 1);
    // isHidden() asks whether the control itself was hidden. isVisible() would be no use here,
    // because the Spelling panel is in front and the controls of the other panels report false
    // whatever their hide box says.
    for (Control* opt : c.compile.OptionControls()) EXPECT_TRUE(window().panelView(1).WidgetFor(opt)->isHidden());
    for (Control* opt : c.edit.OptionControls()) EXPECT_FALSE(window().panelView(0).WidgetFor(opt)->isHidden());

    // Help items without a document location are greyed out.
    EXPECT_FALSE(window().action("mnuHelpManPDF")->isEnabled());
    EXPECT_TRUE(window().action("mnuHelpStart")->isEnabled());
    EXPECT_TRUE(window().action("mnuHelpSep1")->isSeparator());
    EXPECT_EQ(window().action("mnuHelpPFE")->text(), QStringLiteral("Installing the P&FE Text Editor"));
    // Status bar: nothing, the date, the time.
    EXPECT_TRUE(window().statusSection(0)->text().isEmpty());
    EXPECT_EQ(window().statusSection(1)->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The time moves on while the test runs, so only its presence is checked.
    EXPECT_FALSE(window().statusSection(2)->text().isEmpty());
}

TEST_F(ProgramTest, AClickOnTheSplashFrameDismissesItAsOkDoes) {
    Start(SampleSettings(folder()));
    frmSplash& splash = program->splash;
    Click(program->splashWindow()->view().WidgetFor(&splash.Frame1));
    EXPECT_NE(program->consoleWindow(), nullptr);
}

// The steps form one chain, each starting from the tab the last one left: index 3 wraps to 0, goes
// back to 3, then 2, then 3 again, and stays there. A row added or moved in the middle changes
// what the later rows must expect. The fourth row also shows that Alt held along with Ctrl does
// not stop the move.
TEST_F(ProgramTest, CtrlTabAndCtrlShiftTabMoveOneTabAndWrap) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    QWidget* box = window().panelView(3).WidgetFor(&c.spelling.txtFnameS);
    box->setFocus();
    struct Step {
        QWidget* to;
        int key;
        Qt::KeyboardModifiers mods;
        int wantIndex;
    } steps[] = {
        {box, Qt::Key_Tab, Qt::ControlModifier, 0},  // 4 -> 1
        {window().tabs()->tabBar(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},  // 1 -> 4
        {window().tabs()->tabBar(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {&window(), Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 3},
        {&window(), Qt::Key_Tab, Qt::NoModifier, 3},  // a plain Tab only moves the focus
    };
    for (const auto& s : steps) {
        // Keys go to the widget that has the focus, as the window system sends them.
        s.to->setFocus();
        // When the step names the window itself, the focus may rest on some widget inside it, so
        // the assertion lets that case through. The key then goes to that widget, and to the
        // window only if nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == s.to || s.to == &window());
        SendKey(focus ? focus : s.to, s.key, s.mods);
        EXPECT_EQ(window().tabs()->currentIndex(), s.wantIndex);
        // The form's tab strip counts from 1, so widget index 0 must be selection 1 there.
        EXPECT_EQ(c.tbsOptions.selected(), s.wantIndex + 1);
        EXPECT_TRUE(window().container(s.wantIndex)->isVisible());
        EXPECT_EQ(VisibleContainers(), 1);
    }
}

TEST_F(ProgramTest, AClickOnATabShowsItsPanel) {
    StartAndDismiss(SampleSettings(folder()));
    QTabBar* bar = window().tabs()->tabBar();
    // tabRect gives the tab's place in the tab bar's own coordinates. The events must therefore go
    // to the bar and not to the tab widget around it.
    const QRect tab = bar->tabRect(1);
    const QPointF at = tab.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    Pump();
    EXPECT_EQ(console().tbsOptions.selected(), 2);
    EXPECT_TRUE(window().container(1)->isVisible());
    EXPECT_EQ(VisibleContainers(), 1);
}

// Runs the same check over all four panels through the Panel interface, so each panel's hide box,
// options and commands are covered without naming them.
TEST_F(ProgramTest, HideOptionsFollowsRealClicks) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    for (int i = 0; i < 4; ++i) {
        Panel& p = *c.panels()[i];
        SCOPED_TRACE(p.name());
        window().tabs()->setCurrentIndex(i);
        auto* box = Widget<QCheckBox>(i, p.HideBox());
        const bool startTicked = box->isChecked();
        // Two clicks bring each box back to where it began. Compile starts ticked, so its first
        // click brings the options into view and its second hides them again; Edit starts unticked
        // and goes the other way.
        for (int round = 0; round < 2; ++round) {
            Click(box);
            const bool ticked = box->isChecked();
            // After the first click the state must differ from the start, and after the second it
            // must differ from the opposite of the start, which means it equals the start again.
            EXPECT_NE(ticked, round == 0 ? startTicked : !startTicked);
            EXPECT_EQ(p.HideBox().ticked(), ticked);
            for (Control* opt : p.OptionControls()) EXPECT_EQ(window().panelView(i).WidgetFor(opt)->isHidden(), ticked);
            // The command controls have to stay hidden in both states; only the options follow the
            // box.
            for (Control* cmd : p.CommandControls()) EXPECT_TRUE(window().panelView(i).WidgetFor(cmd)->isHidden());
        }
    }
}

// In Qt a click on a radio button that is already checked emits clicked but not toggled, while a
// change of choice toggles two buttons. A binding made on toggled alone would miss the first case
// and could run twice in the second.
TEST_F(ProgramTest, AClickOnTheSelectedRadioRunsItsOperationOnce) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    window().tabs()->setCurrentIndex(2);
    Pump();
    std::vector<int> clicks;
    // The handler already in place is kept and called from the new one, so the counting does not
    // switch off what the panel does on a click.
    auto original = c.play.optPlayer.onClick;
    c.play.optPlayer.onClick = [&clicks, original](int i) {
        clicks.push_back(i);
        if (original) original(i);
    };
    Click(Widget<QRadioButton>(2, c.play.optPlayer[1]));  // already selected
    EXPECT_EQ(clicks, std::vector<int>{1});
    Click(Widget<QRadioButton>(2, c.play.optPlayer[0]));  // a change: both buttons toggle, one operation
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Widget<QRadioButton>(2, c.play.optPlayer[0])->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(2, c.play.optPlayer[1])->isChecked());
}

// Guards against echoes. Setting a value in the form updates the widget, the widget signals its
// change, and that signal must not come back as a second change to the form.
TEST_F(ProgramTest, ChangesMadeByCodeReachTheModelOnce) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    int textChanges = 0, playerClicks = 0, hideClicks = 0;
    auto text = c.compile.txtFname.onChange;
    c.compile.txtFname.onChange = [&, text] {
        ++textChanges;
        if (text) text();
    };
    auto player = c.play.optPlayer.onClick;
    c.play.optPlayer.onClick = [&, player](int i) {
        ++playerClicks;
        if (player) player(i);
    };
    auto hide = c.play.chkHideP.onClick;
    c.play.chkHideP.onClick = [&, hide] {
        ++hideClicks;
        if (hide) hide();
    };
    // All three changes go through one Route call, which is how code outside a widget event alters
    // the forms here. Each handler must have run exactly once when it is over.
    program->hub.Route([&] {
        c.compile.txtFname.SetText("/elsewhere/other.omb");
        c.play.optPlayer.Select(2);
        c.play.chkHideP.SetTicked(true);
    });
    Pump();
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(playerClicks, 1);
    EXPECT_EQ(hideClicks, 1);
    EXPECT_EQ(Widget<QLineEdit>(1, c.compile.txtFname)->text(), QStringLiteral("/elsewhere/other.omb"));
    EXPECT_TRUE(Widget<QRadioButton>(2, c.play.optPlayer[2])->isChecked());
    EXPECT_TRUE(Widget<QCheckBox>(2, c.play.chkHideP)->isChecked());

    // The user's typing reaches the model once per change.
    auto* edit = Widget<QLineEdit>(1, c.compile.txtFname);
    window().tabs()->setCurrentIndex(1);
    edit->setFocus();
    SendKey(edit, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    // One change came from the code above and one from the typed letter. The key's release must
    // add nothing.
    EXPECT_EQ(textChanges, 2);
    EXPECT_EQ(c.compile.txtFname.text(), edit->text().toStdString());
}

TEST_F(ProgramTest, EnterClicksExtractWhileTheSpellingPanelIsInView) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    int extracts = 0;
    // Unlike the counting handlers elsewhere, this one replaces the original outright, so Enter is
    // counted but no extraction is run.
    c.spelling.btnExtract.onClick = [&] { ++extracts; };
    QWidget* box = window().panelView(3).WidgetFor(&c.spelling.txtFnameS);
    box->setFocus();
    SendKey(box, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(extracts, 1);
    EXPECT_TRUE(Widget<QPushButton>(3, c.spelling.btnExtract)->isDefault());
    window().tabs()->setCurrentIndex(0);
    QWidget* edit = window().panelView(0).WidgetFor(&c.edit.txtFnameE);
    edit->setFocus();
    SendKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The count must stay at 1: once another tab is in front, Enter in its text box may no longer
    // reach the Extract button, which also loses its default mark.
    EXPECT_EQ(extracts, 1);
    EXPECT_FALSE(Widget<QPushButton>(3, c.spelling.btnExtract)->isDefault());
}

TEST_F(ProgramTest, FileExitSavesTheWindowStateAndTheGeometry) {
    StartAndDismiss(SampleSettings(folder()));
    frmConsole& c = console();
    // Both values differ from the ones the program started with, so finding them in the saved file
    // proves that the exit wrote the current state.
    program->hub.Route([&] {
        c.edit.txtFnameE.SetText(folder() + "/changed.omb");
        c.tbsOptions.Select(2);
    });
    window().action("mnuFileExit")->trigger();
    Pump();
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(window().isVisible());
    const Settings saved = SavedSettings();
    EXPECT_EQ(saved.EditFile, folder() + "/changed.omb");
    EXPECT_EQ(saved.SelectedTab, "2");
    EXPECT_EQ(saved.HideCompile, "1");
    // Neither moved nor resized: the values it started from, exactly.
    QSettings store(storeFile(), QSettings::IniFormat);
    // Compared as text, because a trip through whole pixels would change the numbers. At 15 twips
    // to the pixel, 1000 twips is 66.67 pixels, and 67 pixels would come back as 1005.
    EXPECT_EQ(store.value("Settings/MainLeft").toString(), QStringLiteral("1000"));
    EXPECT_EQ(store.value("Settings/MainTop").toString(), QStringLiteral("1000"));
    EXPECT_EQ(store.value("Settings/MainWidth").toString(), QStringLiteral("6500"));
    EXPECT_EQ(store.value("Settings/MainHeight").toString(), QStringLiteral("6500"));
}

// Once the program has ended, the settings folder holds the settings file
// and its backup, and nothing else of the program's own: no lock, no
// temporary file. (store.ini is this test's own geometry store.)
TEST_F(ProgramTest, AfterFileExitOnlyTheSettingsFileAndItsBackupAreLeft) {
    StartAndDismiss(SampleSettings(folder()));
    window().action("mnuFileExit")->trigger();
    Pump();
    ASSERT_TRUE(program->ended());
    // Destroying the program first lets its destructors finish, so the listing shows what is left
    // for good.
    program.reset();
    // Hidden and system entries are asked for as well, or a dot file left behind would go
    // unnoticed. QDir sorts by name, and "." sorts before "i", so the joined text has a fixed
    // order.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("store.ini"));
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "ombrix.ini ombrixini.bkp");
}

// Here the window has been moved and resized, so the stored place must be worked out again from
// pixels.
TEST_F(ProgramTest, AMovedAndResizedWindowStoresItsNewOuterPlace) {
    StartAndDismiss(SampleSettings(folder()));
    window().move(window().pos() + QPoint(30, 20));
    window().resize(window().size() + QSize(50, 40));
    Pump();
    // Taken before the window is closed, and with the frame included, since the outer rectangle is
    // what gets stored. FromX and FromY turn pixels into twips; X and Y go the other way.
    const QRect outer = window().frameGeometry();
    window().close();
    Pump();
    QSettings store(storeFile(), QSettings::IniFormat);
    const Twips& t = program->hub.twips;
    EXPECT_EQ(store.value("Settings/MainLeft").toInt(), t.FromX(outer.left()));
    EXPECT_EQ(store.value("Settings/MainTop").toInt(), t.FromY(outer.top()));
    EXPECT_EQ(store.value("Settings/MainWidth").toInt(), t.FromX(outer.width()));
    EXPECT_EQ(store.value("Settings/MainHeight").toInt(), t.FromY(outer.height()));
    // Makes sure the resize took effect; without it the checks above could pass on a window that
    // never changed.
    EXPECT_NE(store.value("Settings/MainWidth").toString(), QStringLiteral("6500"));
}

TEST_F(ProgramTest, AMinimisedWindowStoresNoGeometryButSaves) {
    {
        // The store is filled before the program starts, because the window takes its place from
        // it when it is made. The inner block destroys the QSettings object, which writes the
        // values out to the file.
        QSettings store(storeFile(), QSettings::IniFormat);
        store.setValue("Settings/MainLeft", "1500");
        store.setValue("Settings/MainTop", "1200");
        store.setValue("Settings/MainWidth", "8000");
        store.setValue("Settings/MainHeight", "7500");
    }
    StartAndDismiss(SampleSettings(folder()));
    const Twips& t = program->hub.twips;
    // The stored place is used: it lies on the screen and is big enough.
    EXPECT_NEAR(window().frameGeometry().left(), t.X(1500), 1);
    EXPECT_NEAR(window().frameGeometry().width(), t.X(8000), 1);
    // The sample starts with player 1, so a stored "0" at the end shows that the settings were
    // saved although the geometry was left alone.
    program->hub.Route([&] { console().play.optPlayer.Select(0); });
    window().showMinimized();
    Pump();
    window().close();
    Pump();
    QSettings store(storeFile(), QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/MainLeft").toString(), QStringLiteral("1500"));
    EXPECT_EQ(store.value("Settings/MainWidth").toString(), QStringLiteral("8000"));
    EXPECT_EQ(SavedSettings().PlayerChoice, "0");
}

TEST_F(ProgramTest, AStoredPlaceOffTheScreensOrTooSmallIsBroughtBack) {
    {
        QSettings store(storeFile(), QSettings::IniFormat);
        // Far to the left, far below and too small all at once. At 15 twips to the pixel the
        // corner would be at -6000, 6000.
        store.setValue("Settings/MainLeft", "-90000");
        store.setValue("Settings/MainTop", "90000");
        store.setValue("Settings/MainWidth", "1000");
        store.setValue("Settings/MainHeight", "900");
    }
    StartAndDismiss(SampleSettings(folder()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window need not lie wholly on the screen; it is enough that some part of it can be seen
    // and reached.
    EXPECT_TRUE(screen.intersects(window().frameGeometry()));
    const Twips& t = program->hub.twips;
    EXPECT_GE(window().centralWidget()->width(), t.X(7080));
    // The least height covers the content and the status bar together, so the two are added before
    // comparing. The pixel taken off allows for rounding.
    EXPECT_GE(window().centralWidget()->height() + window().statusBar()->height(), t.Y(6810) - 1);
}

// The input is a row of label and pattern pairs split by "|". In the result the pattern goes into
// brackets after the label, replacing any the label had, ";" between patterns becomes a space, and
// pairs are joined by ";;". "*.*" turns into "*", as it would otherwise leave out names without a
// dot. A last label with no pattern is dropped.
TEST(FileChooser, FiltersSelectByTheirPatterns) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"Source File (*.omb)|*.omb|All Files (*.*)|*.*", "Source File (*.omb);;All Files (*)"},
        {"Log File|*.log", "Log File (*.log)"},
        {"Ombril sources (*.omb;*.i)|*.omb;*.i", "Ombril sources (*.omb *.i)"},
        {"Programs (*.exe)|*.exe|Dangling", "Programs (*.exe)"},
        {"", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(QtNameFilters(k.in).toStdString(), k.want) << k.in;
}

TEST(FileChooser, CancelGivesBackTheInitialNameAndAPickGivesTheFullPath) {
    QTemporaryDir dir;
    QFile game(dir.filePath("mygame.ocd"));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.close();
    ViewHub hub;
    QtUserInterface ui(hub);
    // An empty name, a relative one and a full path to a file that does not exist: after a cancel
    // each must come back unchanged, not completed or cleaned up.
    for (const std::string& initial : {std::string(), std::string("relative/none.omb"), dir.filePath("x.omb").toStdString()}) {
        // Queued first, because OpenFileDialog does not return until the dialog is closed. The
        // cast relies on the object name being that of a QFileDialog.
        WhenModal(QStringLiteral("ombrixFileChooser"), [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
        EXPECT_EQ(ui.OpenFileDialog("Select game file", "Game File (*.ocd)|*.ocd", initial), initial);
    }
    WhenModal(QStringLiteral("ombrixFileChooser"), [&](QWidget* w) {
        auto* chooser = static_cast<QFileDialog*>(w);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select game file"));
        chooser->selectFile(dir.filePath("mygame.ocd"));
        // QFileDialog declares accept() as protected, while it is public in QDialog. The call
        // through the base class compiles and, being virtual, still runs the file dialog's own
        // version.
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_EQ(ui.OpenFileDialog("Select game file", "Game File (*.ocd)|*.ocd", dir.filePath("x.ocd").toStdString()),
              QDir::toNativeSeparators(dir.filePath("mygame.ocd")).toStdString());

    // A name that does not exist yet (an output or a log to be written) is
    // given back as well, as its full path; nothing is created.
    guitest::ModalGuard guard;
    WhenModal(QStringLiteral("ombrixFileChooser"), [&](QWidget* w) {
        auto* chooser = static_cast<QFileDialog*>(w);
        chooser->selectFile(dir.filePath("words.txt"));
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_EQ(ui.OpenFileDialog("Select output file", "Text File (*.txt)|*.txt", "words.txt"),
              QDir::toNativeSeparators(dir.filePath("words.txt")).toStdString());
    EXPECT_FALSE(QFile::exists(dir.filePath("words.txt")));
}

namespace {

// A small dialog: OK (default) and Cancel; "Open" opens a second dialog over it.
class TestDialog : public Form {
public:
    // The log and the user interface are held by reference and must outlive the dialog. The form's
    // name is read through this->name(), because the parameter of the same name hides the method
    // and has already been moved from.
    TestDialog(std::string name, UserInterface& ui, std::vector<std::string>& log)
        : Form(std::move(name)), ui_(ui), log_(log) {
        caption = "Dialog " + this->name();
        clientRect = {0, 0, 4000, 2000};
        ok.caption = "&OK";
        ok.rect = {120, 120, 1200, 375};
        cancel.caption = "&Cancel";
        cancel.rect = {1440, 120, 1200, 375};
        open.caption = "O&pen";
        open.rect = {2760, 120, 1200, 375};
        Register(ok);
        Register(cancel);
        Register(open);
        defaultButton = &ok;
        cancelButton = &cancel;
        ok.onClick = [this] { Done("ok"); };
        cancel.onClick = [this] { Done("cancel"); };
        open.onClick = [this] {
            // The inner dialog can be a local variable because ShowModal returns only after it has
            // closed. The "back" entry is therefore written after everything the inner dialog
            // logs.
            TestDialog inner("inner", ui_, log_);
            ui_.ShowModal(inner, this);
            log_.push_back(this->name() + " back");
        };
    }
    void Load() override { log_.push_back(name() + " load"); }
    void Activate() override { log_.push_back(name() + " activate"); }
    void CloseBox() override { Done("closebox"); }
    Button ok{"ok"}, cancel{"cancel"}, open{"open"};

private:
    // The single way out for all the buttons and the close box. The entry names the route taken,
    // so the log tells which operation a key or a click really ran.
    void Done(const std::string& how) {
        log_.push_back(name() + " " + how);
        Close();
    }
    UserInterface& ui_;
    std::vector<std::string>& log_;
};

}  // namespace

// The log is the measure in both parts: it must hold every load, activation and closing, in order,
// with none doubled or missing.
TEST(ModalDialogs, KeysAndTheCloseBoxRunTheFormsOperationsAndNestedDialogsReturn) {
    ViewHub hub;
    QtUserInterface ui(hub);
    std::vector<std::string> log;

    WhenModal("outer", [](QWidget* w) { SendKey(w, Qt::Key_Escape); });
    TestDialog a("outer", ui, log);
    ui.ShowModal(a, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"outer load", "outer activate", "outer cancel"}));

    log.clear();
    // The answer to the inner dialog is queued from within the outer one's, before the click that
    // opens it. That click does not return until the inner dialog has closed, so the timer for the
    // outer one is set only then.
    WhenModal("outer", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dialog outer"));
        WhenModal("inner", [](QWidget* inner) {
            EXPECT_NE(inner->parentWidget(), nullptr);
            EXPECT_EQ(inner->parentWidget()->objectName(), QStringLiteral("outer"));
            SendKey(inner, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));  // the default button
        });
        w->findChild<QPushButton*>("open")->click();
        // Back from the inner dialog: close the outer one by its close box.
        QTimer::singleShot(50, w, [w] { w->close(); });
    });
    TestDialog b("outer", ui, log);
    ui.ShowModal(b, nullptr);
    // The second "outer activate" comes after "outer back": the outer form is told that it is
    // active again once the inner one has gone. Closing from a delayed timer leaves time for that.
    EXPECT_EQ(log, (std::vector<std::string>{"outer load", "outer activate", "inner load", "inner activate", "inner ok",
                                             "outer back", "outer activate", "outer closebox"}));
}

TEST(TextFits, EveryVisibleCaptionFitsItsControlInItsOwnWindow) {
    // Each form in the window that shows it, in that window's fonts, once the
    // event loop has run (a platform theme may change fonts only then).
    guitest::StandaloneViews views;
    App& app = views.app;
    ViewHub& hub = views.hub;
    QTemporaryDir dir;
    QtGeometryStore store(dir.filePath(QStringLiteral("store.ini")));

    frmSplash splash;
    Main(app, splash, nullptr);
    SplashWindow splashWindow(splash, hub);
    splashWindow.show();

    std::vector<std::unique_ptr<Form>> forms;
    forms.push_back(std::make_unique<frmSettings>(app));
    forms.push_back(std::make_unique<frmSettings2>(app));
    forms.push_back(std::make_unique<frmAbout>(app));
    frmConsole console(app);
    auto includes = std::make_unique<frmIncludeList>(app, console.compile.lstInclude);
    includes->List1.items = {"/usr/local/lib/ombril"};
    // The reference passed here stays good after the next line, as moving a unique_ptr leaves the
    // form where it is. The two lines may not change places, since includes is null once it has
    // been moved.
    forms.push_back(std::make_unique<frmIncludeAdd>(app, *includes));
    forms.push_back(std::move(includes));
    // Declared after the forms, so the dialogs are destroyed before the forms they show.
    std::vector<std::unique_ptr<FormDialog>> dialogs;
    for (auto& f : forms) {
        f->Load();
        dialogs.push_back(std::make_unique<FormDialog>(*f, hub, nullptr));
        dialogs.back()->show();
    }
    // Every option in view.
    for (Panel* p : console.panels()) p->HideBox().SetTicked(false);
    ConsoleWindow consoleWindow(console, hub, store);
    for (int i = 0; i < 4; ++i) consoleWindow.panelView(i);
    consoleWindow.show();
    hub.RefreshAll();

    QTest::qWait(200);
    // Refreshed again after the wait, so the captions are measured with whatever fonts are in
    // force by then.
    hub.RefreshAll();
    QApplication::processEvents();
    // Under a theme that gives its own font, the theme has really acted.
    if (!qEnvironmentVariableIsEmpty("OMBRIX_TEST_THEME_FONT")) {
        EXPECT_NE(QApplication::font().pointSizeF(), DialogFont().pointSizeF()) << "the theme gave no font";
    }

    // CutCaptions names the controls whose text does not fit, so an empty list is a pass and a
    // failure prints the culprits.
    EXPECT_EQ(splashWindow.view().CutCaptions(), std::vector<std::string>{}) << "frmSplash";
    for (auto& d : dialogs) EXPECT_EQ(d->view().CutCaptions(), std::vector<std::string>{}) << d->objectName().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(consoleWindow.panelView(i).CutCaptions(), std::vector<std::string>{}) << console.panels()[i]->name();
    // The title is the splash's own italic serif at its designed size.
    const QFont title = splashWindow.view().WidgetFor(&splash.lblProductName)->font();
    EXPECT_TRUE(title.italic());
    // font() tells what was asked for and QFontInfo what the system found. A family with no italic
    // could pass the check above and fail this one.
    EXPECT_TRUE(QFontInfo(title).italic()) << QFontInfo(title).family().toStdString();
    // A serif face: the designed one or one of its stand-ins, never the
    // font system's general fallback.
    EXPECT_TRUE(SerifFamilies().contains(QFontInfo(title).family())) << QFontInfo(title).family().toStdString();
    // The size is a fraction, so pointSizeF() is needed; the whole-number pointSize() could not
    // show it.
    EXPECT_DOUBLE_EQ(title.pointSizeF(), 21.75);
    // The forms keep the dialog font the layouts are made for.
    EXPECT_DOUBLE_EQ(consoleWindow.panelView(0).WidgetFor(&console.edit.btnEdit)->font().pointSizeF(), 8.0);
    // The cast holds only because frmSettings was the first form added and the dialogs were made
    // in the same order. Putting another form in front breaks it.
    EXPECT_DOUBLE_EQ(dialogs.front()->view().WidgetFor(&static_cast<frmSettings&>(*forms.front()).OKButton)->font().pointSizeF(), 8.0);

    // The check is real: a caption longer than its control is reported, and
    // so is a label with more lines than its height holds.
    struct NarrowForm : Form {
        // At 15 twips to the pixel the box is 40 pixels wide, far less than its caption needs. The
        // label is wide enough, but its 285 twips hold a single row of text and not two.
        NarrowForm() : Form("narrowForm") {
            box.caption = "A caption far too long for this box";
            box.rect = {0, 0, 600, 255};
            lines.caption = "First line\nsecond line";
            lines.rect = {0, 300, 3000, 285};
            Register(box);
            Register(lines);
        }
        CheckBox box{"box"};
        Label lines{"lines"};
    } cut;
    QWidget host;
    FormView view(cut, &host, hub);
    EXPECT_EQ(view.CutCaptions(), (std::vector<std::string>{"box", "lines"}));
}

TEST(TextFits, TheDialogFontMatchesTheTwipsLayouts) {
    // The layouts assume an 8 point dialog font: about 90 to 110 twips per
    // average character and a text row of at most 285 twips.
    const Twips t = Twips::OfPrimaryScreen();
    const QFontMetrics fm(DialogFont());
    // The division is done in whole pixels before the change to twips. At 15 twips to the pixel,
    // an advance of 364 pixels over 52 letters gives 7 pixels, or 105 twips, while 363 drops to 6
    // pixels, or 90. The limits below are a little wider than the range named above to leave room
    // for such steps.
    const int average = t.FromX(fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52);
    EXPECT_GE(average, 80);
    EXPECT_LE(average, 120);
    EXPECT_LE(t.FromY(fm.height()), 285);
}

TEST(FolderPicker, ShowsTheFoldersAboveAndBelowAndRoutesPicks) {
    test::FakePlatform platform(test::FakePlatform::Kind::Posix);
    platform.folders = {"/home", "/home/author", "/home/author/games", "/home/author/lib", "/home/author/games/old"};
    ViewHub hub;
    hub.platform = &platform;
    struct PickerForm : Form {
        PickerForm() : Form("picker") {
            drives.rect = {0, 0, 2000, 300};
            tree.rect = {0, 400, 2000, 2000};
            drives.drives = {"/", "/home/author"};
            drives.drive = "/";
            tree.path = "/home/author";
            Register(drives);
            Register(tree);
            // Ties the two controls together as a real picker form would, so a new drive must show
            // in the tree without any further call.
            drives.onChange = [this] { tree.SetPath(drives.drive); };
        }
        DriveList drives{"drives"};
        FolderTree tree{"tree"};
    } form;
    QWidget host;
    FormView view(form, &host, hub);
    auto* list = qobject_cast<QListWidget*>(view.WidgetFor(&form.tree));
    auto texts = [list] {
        QStringList out;
        // Trimmed so that only the folder names are compared, whatever space a row carries around
        // them.
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
        return out;
    };
    // The rows are the root, each folder down to the current one, and then its direct subfolders.
    // "old" is missing because it lies one level further down. The current folder, author, is row
    // 2.
    EXPECT_EQ(texts(), (QStringList{"/", "home", "author", "games", "lib"}));
    EXPECT_EQ(list->currentRow(), 2);

    int changes = 0;
    form.tree.onChange = [&] { ++changes; };
    const auto games = list->findItems(QStringLiteral("games"), Qt::MatchContains);
    ASSERT_EQ(games.size(), 1);
    // The signal is emitted directly, so the test covers what the view does with a pick and not
    // the mouse handling of the list.
    emit list->itemClicked(games.front());
    EXPECT_EQ(form.tree.path, "/home/author/games");
    EXPECT_EQ(changes, 1);
    // With games as the current folder its sibling lib is gone and its own subfolder has come in.
    // The rows have changed, so the next pick asks the list for its item afresh.
    EXPECT_EQ(texts(), (QStringList{"/", "home", "author", "games", "old"}));
    emit list->itemClicked(list->item(1));  // up to /home
    EXPECT_EQ(form.tree.path, "/home");

    auto* combo = qobject_cast<QComboBox*>(view.WidgetFor(&form.drives));
    ASSERT_EQ(combo->count(), 2);
    // Emitting activated does not itself move the combo box. That it shows row 1 afterwards must
    // come from the view following the form.
    emit combo->activated(1);
    EXPECT_EQ(form.drives.drive, "/home/author");
    EXPECT_EQ(form.tree.path, "/home/author");
    EXPECT_EQ(combo->currentIndex(), 1);

    // Windows folders start at the drive's root.
    test::FakePlatform windows(test::FakePlatform::Kind::Windows);
    windows.folders = {"c:\\games", "c:\\games\\old"};
    // The platform is swapped before the path is set, so the refresh that follows splits the path
    // by Windows rules, with "c:\" as one row at the top.
    hub.platform = &windows;
    hub.Route([&] { form.tree.SetPath("c:\\games"); });
    EXPECT_EQ(texts(), (QStringList{"c:\\", "games", "old"}));
    emit list->itemClicked(list->item(2));
    EXPECT_EQ(form.tree.path, "c:\\games\\old");
}
