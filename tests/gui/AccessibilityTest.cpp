// What a screen reader finds in every window of the program, read through
// Qt's accessibility interfaces: every control that can take the focus has a
// name, labels name the control they are meant for and nothing else, the
// Browse buttons of the settings dialogs say their row, the folder list gives
// each folder's depth, and the window's own parts (tabs, status bar, splash,
// pictures) are named.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>

#include "GuiSupport.h"
#include "app/UserInterface.h"
#include "console/Splash.h"
#include "dialogs/AboutBox.h"
#include "dialogs/IncludeDialogs.h"
#include "dialogs/SettingsDialogs.h"
#include "view/FormLogic.h"

using namespace guitest;

namespace {

QString NameOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString DescriptionOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// The labels a screen reader is told name `w`.
std::vector<QObject*> LabelsOf(QWidget* w) {
    std::vector<QObject*> out;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) return out;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) out.push_back(other->object());
    return out;
}

// What a screen reader reads as the control's name: the label that names
// it (a drop-down list here gives its value as its own name), else its name.
QString ReadName(QWidget* w) {
    for (QObject* label : LabelsOf(w))
        if (auto* l = qobject_cast<QLabel*>(label)) return l->text().remove(QLatin1Char('&'));
    return NameOf(w);
}

struct Counts {
    int checked = 0, unnamed = 0;
};

// Every focusable control in view has a name, and every label names the
// control it is meant for (a box or list after it) or nothing.
void ExpectNamed(const FormView& view, Counts& counts) {
    const Form& form = view.form();
    for (const Control* c : form.controls()) {
        QWidget* w = view.WidgetFor(c);
        ASSERT_NE(w, nullptr) << c->name();
        if (c->kind() == ControlKind::Label) {
            const Control* target = view::LabelTarget(form, *c);
            auto* label = qobject_cast<QLabel*>(w);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->buddy(), target ? view.WidgetFor(target) : nullptr) << c->name();
            if (target) {
                const auto labels = LabelsOf(view.WidgetFor(target));
                EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << c->name();
                EXPECT_EQ(ReadName(view.WidgetFor(target)), DrawnText(c->caption).trimmed()) << c->name();
            }
            continue;
        }
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) continue;
        ++counts.checked;
        const QString name = ReadName(w);
        if (name.isEmpty()) ++counts.unnamed;
        EXPECT_FALSE(name.isEmpty()) << form.name() << " " << c->name();
        EXPECT_EQ(name, name.trimmed()) << c->name();  // no padding blanks read out
    }
}

void Report(const char* program, const Counts& counts) {
    std::printf("[ accessibility ] %s: %d focusable controls checked, %d without a name\n", program, counts.checked,
                counts.unnamed);
}

class AccessibilityTest : public RunningProgram {};

}  // namespace

TEST(Accessibility, EveryDialogNamesItsControlsAndItsLabelsNameTheRightOnes) {
    Dialogs d;
    frmConsole console(d.app);
    frmIncludeList list(d.app, console.compile.lstInclude);
    list.List1.items = {"/home/author/lib"};
    frmSettings programs(d.app);
    frmSettings2 others(d.app);
    frmAbout about(d.app);
    frmIncludeAdd add(d.app, list);
    frmSplash splash;
    Counts counts;
    for (Form* form : std::initializer_list<Form*>{&programs, &others, &about, &list, &add, &splash}) {
        SCOPED_TRACE(form->name());
        ShownDialog shown(*form, d.hub);
        ExpectNamed(shown.dialog.view(), counts);
    }
    Report("dialogs", counts);
    EXPECT_GT(counts.checked, 30);
}

TEST(Accessibility, BrowseButtonsSayTheirRowAndListsTheirContents) {
    Dialogs d;
    d.platform.folders = {"/", "/home", "/home/author", "/home/author/games"};
    frmSettings programs(d.app);
    {
        ShownDialog shown(programs, d.hub);
        const FormView& view = shown.dialog.view();
        struct Case {
            int index;
            const char* says;
        } cases[] = {{0, "Ombril Compiler"}, {3, "Windows (Ombril Player Programs)"}, {6, "Tutorial"}};
        for (const auto& k : cases) {
            QWidget* browse = view.WidgetFor(&programs.btnBrowse[k.index]);
            EXPECT_EQ(NameOf(browse), QStringLiteral("Browse"));
            EXPECT_EQ(DescriptionOf(browse), QStringLiteral("Browse for ") + QString::fromLatin1(k.says));
        }
    }
    frmConsole console(d.app);
    frmIncludeList list(d.app, console.compile.lstInclude);
    frmIncludeAdd add(d.app, list);
    ShownDialog shown(add, d.hub);
    const FormView& view = shown.dialog.view();
    EXPECT_EQ(ReadName(view.WidgetFor(&add.Drive1)), QStringLiteral("Drive"));  // not its value, "/"
    auto* folders = qobject_cast<QListWidget*>(view.WidgetFor(&add.Dir1));
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(NameOf(folders), QStringLiteral("Folders"));
    // Each folder is read by its name and its depth, not by the blanks that
    // indent it.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(folders);
    ASSERT_NE(tree, nullptr);
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* row = tree->child(i);
        if (row && row->role() == QAccessible::ListItem)
            rows.emplace_back(row->text(QAccessible::Name), row->text(QAccessible::Description));
    }
    const std::vector<std::pair<QString, QString>> want{{"/", "level 1"},
                                                        {"home", "level 2"},
                                                        {"author", "level 3"},
                                                        {"games", "level 4"}};
    EXPECT_EQ(rows, want);
}

TEST_F(AccessibilityTest, EveryPanelNamesItsControlsAndTheWindowItsParts) {
    Settings s = SampleSettings(folder());
    Start(s);
    frmConsole& c = console();
    Counts counts;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(c.panels()[i]->name());
        program->hub.Route([&] { c.tbsOptions.Select(i + 1); });
        Pump();
        ExpectNamed(window().panelView(i), counts);
    }
    Report("console", counts);
    EXPECT_GT(counts.checked, 50);
    // The include-folder list is named by its frame.
    EXPECT_EQ(NameOf(window().panelView(1).WidgetFor(&c.compile.lstInclude)),
              DrawnText(c.compile.fraIncludes.caption));
    // The Spelling panel's note on the default name names nothing.
    auto* note = qobject_cast<QLabel*>(window().panelView(3).WidgetFor(&c.spelling.lblDefname));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->buddy(), nullptr);
    const auto labels = LabelsOf(window().panelView(3).WidgetFor(&c.spelling.chkOverwrite));
    EXPECT_EQ(std::find(labels.begin(), labels.end(), note), labels.end());

    // Tabs by their names without padding, the status bar by its name.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window().tabs()->tabBar());
    ASSERT_NE(bar, nullptr);
    QStringList tabs;
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->role() == QAccessible::PageTab) tabs << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(tabs, (QStringList{"Edit", "Compile", "Play", "Spelling"}));
    EXPECT_FALSE(NameOf(window().statusBar()).isEmpty());
    EXPECT_FALSE(NameOf(window().tabs()).isEmpty());
    // The focus mark shows before the first key.
    EXPECT_TRUE(window().testAttribute(Qt::WA_KeyboardFocusChange));
}

// A control's name follows the caption that gives it, when that caption
// changes while the window is open: its label's, its frame's, its own.
TEST_F(AccessibilityTest, ANameFollowsTheCaptionThatGivesIt) {
    Start(SampleSettings(folder()));
    frmConsole& c = console();
    program->hub.Route([&] { c.tbsOptions.Select(2); });
    Pump();
    struct Case {
        Control& named;
        Control& giver;
    } cases[] = {
        {c.compile.txtFname, c.compile.Label1},
        {c.compile.lstInclude, c.compile.fraIncludes},
        {c.compile.btnCompile, c.compile.btnCompile},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.named.name());
        QWidget* w = window().panelView(1).WidgetFor(&k.named);
        ASSERT_NE(w, nullptr);
        const std::string before = k.giver.caption;
        const std::string caption = "&Renamed " + k.giver.name();
        program->hub.Route([&] { k.giver.caption = caption; });
        EXPECT_EQ(NameOf(w), DrawnText(caption));
        // A later refresh that changes no caption keeps it.
        program->hub.Route([] {});
        EXPECT_EQ(NameOf(w), DrawnText(caption));
        program->hub.Route([&] { k.giver.caption = before; });
        EXPECT_EQ(NameOf(w), DrawnText(before).trimmed());
    }
}

TEST_F(AccessibilityTest, F10OpensTheMenuBar) {
    Start(SampleSettings(folder()));
    Key(&window(), Qt::Key_F10);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), QStringLiteral("mnuFile"));
    Key(open, Qt::Key_Escape);
    Key(&window(), Qt::Key_Escape);
    EXPECT_FALSE(window().menuBar()->activeAction() && QApplication::activePopupWidget());
}

TEST_F(AccessibilityTest, TheSplashAndThePicturesAreNamed) {
    Launch(SampleSettings(folder()));
    SplashWindow* splash = program->splashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(NameOf(splash), QString::fromLatin1(kAppTitle));
    QWidget* logo = splash->findChild<QWidget*>(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(NameOf(logo).isEmpty());
    Dialogs d;
    frmAbout about(d.app);
    ShownDialog shown(about, d.hub);
    EXPECT_FALSE(NameOf(shown.dialog.view().WidgetFor(&about.picIcon)).isEmpty());
}
