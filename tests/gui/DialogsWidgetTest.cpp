// The settings dialogs, the include list and the About box in the running
// program: opened from their menu items and buttons, modal over the console,
// closed by Enter, Escape, their buttons and the close box.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "GuiSupport.h"
#include "dialogs/SettingsDialogs.h"

using namespace guitest;

namespace {

// Runs the settings, include list and About dialogs of a started program and checks what each way
// of closing them leaves in memory, in the settings file and in the console. A test arms WhenModal
// before it triggers a menu item or clicks a button, because that call returns only after the
// dialog's own event loop has ended. The armed action runs inside that loop, where it checks the
// dialog and then closes it. Flags or a list of steps show afterwards that the actions ran, and a
// ModalGuard ends a dialog that an action left open.
class DialogsTest : public RunningProgram {
protected:
    // Whether the console window takes input while a modal dialog is open:
    // Ctrl+Tab and a click on the panel's Hide Options box, both sent
    // through the window system. Leaves the console as it found it.
    bool ConsoleTakesInput() {
        frmConsole& c = console();
        const int tab = c.tbsOptions.selected();
        Panel& panel = c.CurrentPanel();
        const bool ticked = panel.HideBox().ticked();
        Key(&window(), Qt::Key_Tab, Qt::ControlModifier);
        // The tab strip counts from 1 and the panel views from 0, so tab 2 is panel view 1.
        auto* box = window().panelView(tab - 1).WidgetFor(&panel.HideBox());
        // Near the left edge the click lands on the tick box; a check box ignores clicks in the
        // empty space beyond its label.
        WindowClick(box, QPoint(6, box->height() / 2));
        const bool moved = c.tbsOptions.selected() != tab;
        const bool clicked = panel.HideBox().ticked() != ticked;
        if (clicked) program->hub.Route([&] { panel.HideBox().SetTicked(ticked); });
        if (moved) program->hub.Route([&] { c.tbsOptions.Select(tab); });
        // Either change counts as input getting through, so a dialog passes as modal only if it
        // blocks both the key and the click.
        return moved || clicked;
    }

    // Checks that `dialog` is a modal window over the console window.
    void ExpectModalOverConsole(QWidget* dialog) {
        // This holds only for the topmost modal window, so the check belongs before a nested
        // dialog is opened.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->parentWidget(), &window());
        EXPECT_FALSE(ConsoleTakesInput());
    }
};

// How a test ends a dialog.
enum class Ending { EnterInTextBox, EnterOnDefault, ClickOk, Escape, ClickCancel, CloseBox };

// Words an ending for the trace messages. The switch has no default, which lets a compiler warn
// when an ending is added without a text here.
const char* Name(Ending e) {
    switch (e) {
        case Ending::EnterInTextBox: return "Enter in a text box";
        case Ending::EnterOnDefault: return "Enter";
        case Ending::ClickOk: return "a click on OK";
        case Ending::Escape: return "Escape";
        case Ending::ClickCancel: return "a click on Cancel";
        case Ending::CloseBox: return "the close box";
    }
    return "";
}

// Looks the button up by object name and clicks it through its window, so a modal dialog above it
// blocks the click, which a direct call to click() would not show. A failed ASSERT leaves only
// this helper; the caller goes on.
void ClickButton(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    WindowClick(button, button->rect().center());
}

// The widget must have been shown before, since it has no window handle until its native window
// exists.
void CloseByCloseBox(QWidget* dialog) {
    // The window system's close request, as the title bar's close box sends it.
    dialog->windowHandle()->close();
    Pump();
}

}  // namespace

TEST_F(DialogsTest, LocationDialogsSaveOnlyWhenConfirmed) {
    struct Row {
        const char* menuItem;
        const char* dialog;
        const char* title;
        // Completes the object name of the text box: 5 gives txtFname(5).
        int index;
        // A pointer to member, so the same loop reads this setting both from the running program
        // and from the file read back.
        std::string Settings::*field;
    } rows[] = {
        {"mnuOptionsPrograms", "frmSettings", "Ombril Programs and Documenation File Locations", 5,
         &Settings::ExtractorPath},
        {"mnuOptionsOther", "frmSettings2", "Other Program Locations", 9, &Settings::WordProcessorPath},
    };
    struct Case {
        Ending ending;
        bool typed;  // the row's text is changed first
        bool saves;
    } cases[] = {
        {Ending::EnterInTextBox, true, true}, {Ending::EnterOnDefault, false, true}, {Ending::ClickOk, true, true},
        {Ending::Escape, true, false},        {Ending::ClickCancel, true, false},    {Ending::CloseBox, true, false},
    };
    Start(SampleSettings(folder()));
    // One guard covers all twelve dialog runs, 2 rows by 6 cases, and its time limit counts from
    // here for all of them together.
    ModalGuard guard;
    for (const Row& row : rows) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(row.dialog) + ", " + Name(k.ending));
            // The file holds something a save would overwrite.
            Settings marker = program->app.settings;
            // Only the file gets the marker; the settings in memory keep their own path. A save
            // therefore changes the file even when no text was typed, and an untouched file still
            // holds the marker.
            marker.CompilerPath = "/marker/ombril";
            WriteSettingsFile(SettingsFileText(marker));
            const QByteArray before = SettingsFileBytes();
            // Read afresh in each pass, because a confirmed pass changes the setting: after the
            // first case it ends in "-new", and the click on OK later makes that "-new-new".
            const std::string old = program->app.settings.*row.field;
            const std::string typed = old + "-new";
            bool seen = false;
            WhenModal(QString::fromLatin1(row.dialog), [&](QWidget* dialog) {
                seen = true;
                EXPECT_EQ(dialog->windowTitle().toStdString(), row.title);
                ExpectModalOverConsole(dialog);
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("txtFname(%1)").arg(row.index));
                // A failed ASSERT returns from this lambda only, with the dialog still open; the
                // guard then closes it so that the test can end.
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text().toStdString(), old);
                // Focus set from code does not select the text, as Tab would, so the typed
                // characters are added at the end. It also makes the text box the receiver of the
                // Enter keys below.
                edit->setFocus();
                if (k.typed) {
                    QTest::keyClicks(edit, QStringLiteral("-new"));
                    EXPECT_EQ(program->app.settings.*row.field, old);  // nothing reaches the record yet
                }
                switch (k.ending) {
                    // The text box does not use up Return, so the key goes on to the dialog, which
                    // presses its default button.
                    case Ending::EnterInTextBox: Key(dialog, Qt::Key_Return); break;
                    case Ending::EnterOnDefault:
                        // OK without a change: Enter from the text box still saves.
                        Key(dialog, Qt::Key_Enter);
                        break;
                    case Ending::ClickOk: ClickButton(dialog, "OKButton"); break;
                    case Ending::Escape: Key(dialog, Qt::Key_Escape); break;
                    case Ending::ClickCancel: ClickButton(dialog, "CancelButton"); break;
                    case Ending::CloseBox: CloseByCloseBox(dialog); break;
                }
            });
            window().action(row.menuItem)->trigger();
            Pump();
            // Without this, a menu item that opens nothing would pass the cases that expect no
            // change.
            ASSERT_TRUE(seen);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            const std::string want = k.saves && k.typed ? typed : old;
            EXPECT_EQ(program->app.settings.*row.field, want);
            if (k.saves) {
                // The marker is gone after any save, so this holds for Enter without typing too,
                // where the setting itself stays the same. The compiler path in the file is then
                // the one from memory again.
                EXPECT_NE(SettingsFileBytes(), before);
                const Settings saved = SavedSettings();
                EXPECT_EQ(saved.*row.field, want);
                EXPECT_EQ(saved.CompilerPath, program->app.settings.CompilerPath);
            } else {
                EXPECT_EQ(SettingsFileBytes(), before);
            }
        }
    }
    // Once the dialogs are closed the console takes input again (the probe
    // above is a real one).
    EXPECT_TRUE(ConsoleTakesInput());
}

TEST_F(DialogsTest, IncludeListAddsThroughANestedDialogAndCloseStoresIt) {
    Settings s = SampleSettings(folder());
    s.SelectedTab = "2";
    Start(s);
    ModalGuard guard;
    frmConsole& c = console();
    // The space in the name makes the search of the command script at the end also show that such
    // a name arrives there whole.
    const std::string added = folder() + "/games/extra lib";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(added)));  // the script names folders that exist
    auto* modify = Widget<QPushButton>(1, c.compile.btnModifyIncludes);
    ASSERT_NE(modify, nullptr);
    // The Compile panel has to be in view, hence tab "2" above: the click is sent to a place in
    // the window, not to the button itself.
    ASSERT_TRUE(modify->isVisible());

    std::vector<std::string> steps;
    WhenModal(QStringLiteral("frmIncludeList"), [&](QWidget* list) {
        steps.push_back("list");
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Include File search list"));
        ExpectModalOverConsole(list);
        auto* items = list->findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->count(), 2);
        // Has to be armed before the click on btnAdd, which returns only when the add dialog has
        // closed. Its timer fires inside that dialog's loop, nested in the list's.
        WhenModal(QStringLiteral("frmIncludeAdd"), [&](QWidget* add) {
            steps.push_back("add");
            EXPECT_EQ(add->windowTitle(), QStringLiteral("Select folder to add to search list"));
            EXPECT_EQ(QApplication::activeModalWidget(), add);
            EXPECT_EQ(add->parentWidget(), list);
            // The list below takes no click while the add dialog is open.
            ClickButton(list, "btnCancel");
            // Had the click on Cancel got through, the list would have closed here.
            EXPECT_TRUE(list->isVisible());
            auto* name = add->findChild<QLineEdit*>(QStringLiteral("txtFolder"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            // Typing then replaces whatever the box opened with, so the folder added is exactly
            // `added`.
            name->selectAll();
            QTest::keyClicks(name, QString::fromStdString(added));
            Key(add, Qt::Key_Return);
        });
        ClickButton(list, "btnAdd");
        steps.push_back("back");
        // The new folder is the last item and selected; Enter from the list
        // goes to the default button, Close.
        ASSERT_EQ(items->count(), 3);
        EXPECT_EQ(items->item(2)->text().toStdString(), added);
        EXPECT_EQ(items->currentRow(), 2);
        EXPECT_TRUE(list->findChild<QPushButton*>(QStringLiteral("btnDelete"))->isEnabled());
        items->setFocus();
        Key(list, Qt::Key_Return);
    });
    WindowClick(modify, modify->rect().center());
    // "back" after "add" shows that the click on btnAdd waited for the nested dialog to end.
    EXPECT_EQ(steps, (std::vector<std::string>{"list", "add", "back"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Closing the list must reach three places: the console's own list, the settings file, where
    // the sample's two folders leave index 2 as the next entry, and the command script.
    auto* shown = Widget<QListWidget>(1, c.compile.lstInclude);
    ASSERT_EQ(shown->count(), 3);
    EXPECT_EQ(shown->item(2)->text().toStdString(), added);
    EXPECT_EQ(SavedSettings().IncludeFolders[2], added);
    EXPECT_NE(c.compile.txtCmdline.text().find(added), std::string::npos);
}

TEST_F(DialogsTest, IncludeDialogsChangeNothingWhenCancelled) {
    Settings s = SampleSettings(folder());
    s.SelectedTab = "2";
    Start(s);
    ModalGuard guard;
    frmConsole& c = console();
    auto* modify = Widget<QPushButton>(1, c.compile.btnModifyIncludes);
    // Taken once, before the loop: each pass has to leave this same state behind, so no pass
    // builds on an earlier one.
    const QByteArray before = SettingsFileBytes();
    const auto shownBefore = c.compile.lstInclude.items;
    const std::string script = c.compile.txtCmdline.text();

    // In the add dialog: Escape and the close box keep the list as it is; in
    // the list: Escape, Cancel and the close box store nothing, even after an Add.
    struct Case {
        Ending addEnding;
        Ending listEnding;
    } cases[] = {
        {Ending::Escape, Ending::Escape},
        {Ending::CloseBox, Ending::ClickCancel},
        {Ending::ClickOk, Ending::CloseBox},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(Name(k.addEnding)) + " then " + Name(k.listEnding));
        bool listSeen = false, addSeen = false;
        WhenModal(QStringLiteral("frmIncludeList"), [&](QWidget* list) {
            listSeen = true;
            auto* items = list->findChild<QListWidget*>(QStringLiteral("List1"));
            WhenModal(QStringLiteral("frmIncludeAdd"), [&](QWidget* add) {
                addSeen = true;
                auto* name = add->findChild<QLineEdit*>(QStringLiteral("txtFolder"));
                name->setFocus();
                // Only the number of items is checked later, so the text need not replace what the
                // box already holds.
                QTest::keyClicks(name, QStringLiteral("/tmp/never"));
                switch (k.addEnding) {
                    case Ending::Escape: Key(add, Qt::Key_Escape); break;
                    case Ending::CloseBox: CloseByCloseBox(add); break;
                    default: ClickButton(add, "OKButton"); break;
                }
            });
            ClickButton(list, "btnAdd");
            // OK in the add dialog changes just the open dialog's list. In the third case it shows
            // 3 items here, while the console still has 2 once the list is closed by its close
            // box.
            EXPECT_EQ(items->count(), k.addEnding == Ending::ClickOk ? 3 : 2);
            switch (k.listEnding) {
                case Ending::Escape: Key(list, Qt::Key_Escape); break;
                case Ending::ClickCancel: ClickButton(list, "btnCancel"); break;
                default: CloseByCloseBox(list); break;
            }
        });
        WindowClick(modify, modify->rect().center());
        EXPECT_TRUE(listSeen);
        EXPECT_TRUE(addSeen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The list's model and, on the next line, the widget that shows it are compared
        // separately, so a change to either one is noticed.
        EXPECT_EQ(c.compile.lstInclude.items, shownBefore);
        EXPECT_EQ(Widget<QListWidget>(1, c.compile.lstInclude)->count(), 2);
        EXPECT_EQ(SettingsFileBytes(), before);
        EXPECT_EQ(c.compile.txtCmdline.text(), script);
    }
}

TEST_F(DialogsTest, AboutBoxClosesByEnterEscapeOkAndTheCloseBox) {
    Start(SampleSettings(folder()));
    ModalGuard guard;
    for (Ending ending : {Ending::EnterOnDefault, Ending::Escape, Ending::ClickOk, Ending::CloseBox}) {
        SCOPED_TRACE(Name(ending));
        bool seen = false;
        WhenModal(QStringLiteral("frmAbout"), [&](QWidget* about) {
            seen = true;
            EXPECT_EQ(about->windowTitle(), QStringLiteral("About the Ombril Design Environment"));
            ExpectModalOverConsole(about);
            auto* title = about->findChild<QLabel*>(QStringLiteral("lblTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("The Ombril Design Environment"));
            // Only the start is compared, so the test does not depend on the version number.
            EXPECT_TRUE(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith("Version "));
            switch (ending) {
                case Ending::EnterOnDefault: Key(about, Qt::Key_Return); break;
                case Ending::Escape: Key(about, Qt::Key_Escape); break;
                case Ending::ClickOk: ClickButton(about, "cmdOK"); break;
                default: CloseByCloseBox(about); break;
            }
        });
        window().action("mnuHelpAbout")->trigger();
        Pump();
        EXPECT_TRUE(seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
