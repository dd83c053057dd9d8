// The cases both programs' views share (tests/support/SharedViewCases.h),
// run over the Qt windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "FakePlatform.h"
#include "GuiSupport.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "SharedViewCases.h"
#include "gui/ConsoleWindow.h"

namespace guitest {
namespace {

// Each shared case reaches the form through a real dialog. Members are destroyed in reverse order,
// so the dialog goes before the hub it was built on; keep hub declared first.
class QtSharedView : public test::SharedViewDriver {
public:
    QtSharedView() { hub.twips = Twips{96, 96}; }
    void Open(test::SharedForm& form) override {
        // The new dialog is built before the assignment deletes an earlier one, so on a second
        // Open both exist for a moment.
        dialog = std::make_unique<FormDialog>(form, hub, nullptr);
        dialog->show();
        Pump();
    }
    void Refresh() override {
        hub.RefreshAll();
        Pump();
    }
    void PressEscape() override {
        // The key goes to the dialog itself, whichever child has the focus.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        Pump();
    }
    void NotifyClick(Button& button) override {
        // The cast gives null both for a missing widget and for one of another class. ASSERT_NE
        // then leaves only this method, and the calling case goes on.
        auto* push = qobject_cast<QPushButton*>(dialog->view().WidgetFor(&button));
        ASSERT_NE(push, nullptr);
        // The signal is emitted directly, with no mouse event, so it goes out even while the
        // button is disabled or hidden.
        emit push->clicked();
        Pump();
    }
    std::vector<std::string> FolderRowTexts() override {
        std::vector<std::string> out;
        // The view hands back its form as the base type. The unchecked cast down holds because
        // Open accepts nothing but a SharedForm.
        auto* list = qobject_cast<QListWidget*>(dialog->view().WidgetFor(&static_cast<test::SharedForm&>(
                                                    dialog->view().form()).Dir1));
        // A missing list gives the same empty result as a list without rows.
        if (!list) return out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    std::string DeepFolder() const override { return "/home/author"; }
    std::string RootRow() const override { return "/"; }

    ViewHub hub;
    std::unique_ptr<FormDialog> dialog;
};

OMBRIX_SHARED_FORM_CASES(SharedView, QtSharedView)

// The real program (its splash, console window and File > Exit) over a
// geometry store file of the test's own.
class QtGeometry : public ProgramFixture, public test::GeometryDriver {
protected:
    void ClearStore() override { QFile::remove(storeFile()); }
    void Put(const std::string& key, const std::string& value) override {
        // The store is local so that its destructor writes the value to the file before the
        // program reads it. A key such as MainLeft lands under the Settings group.
        QSettings store(storeFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/") + QString::fromStdString(key), QString::fromStdString(value));
    }
    std::optional<std::string> Stored(const std::string& key) override {
        QSettings store(storeFile(), QSettings::IniFormat);
        const QVariant v = store.value(QStringLiteral("Settings/") + QString::fromStdString(key));
        // An absent key gives nullopt, while a stored empty text comes back as an empty string.
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
    }
    void Open() override {
        // The earlier program is destroyed before the next is launched, so two never share the
        // store file.
        program.reset();
        Launch(SampleSettings(folder()));
        ASSERT_NE(program->splashWindow(), nullptr);
        // A plain key press on the splash leads on to the console window, which the next assertion
        // needs.
        QTest::keyClick(program->splashWindow(), Qt::Key_X, Qt::NoModifier);
        Pump();
        ASSERT_NE(program->consoleWindow(), nullptr);
    }
    view::PixelRect Outer() override {
        // The frame is included here. Width and height are passed rather than right and bottom,
        // since QRect::right() is left + width - 1.
        const QRect r = window().frameGeometry();
        return {r.left(), r.top(), r.width(), r.height()};
    }
    view::PixelRect WorkArea() override {
        const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
        return {r.left(), r.top(), r.width(), r.height()};
    }
    void Exit() override {
        window().action("mnuFileExit")->trigger();
        Pump();
        // EXPECT rather than ASSERT, so the program is destroyed below even when it did not end.
        EXPECT_TRUE(program->ended()) << "File > Exit left the program running";
        program.reset();
    }
};

TEST_F(QtGeometry, HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues) {
    test::HostileStoredGeometryOpensOnTheScreenAndExitStoresSoundValues(
        *this, {std::begin(test::kHostileGeometry), std::end(test::kHostileGeometry)});
}

// The members form a chain: app is built on platform and ui, console on app, and window on
// console, hub and store. Their order makes each outlive what is built on it.
class QtSharedConsole : public test::SharedConsoleDriver {
public:
    QtSharedConsole() { hub.twips = Twips{96, 96}; }
    frmConsole& Open() override {
        window = std::make_unique<ConsoleWindow>(console, hub, store);
        // The form loads from the store before the views are refreshed, and the geometry is
        // applied before show, so the window first appears in its place.
        console.Form_Load(store);
        hub.RefreshAll();
        window->ApplyGeometry();
        window->show();
        Pump();
        return console;
    }
    void Refresh() override {
        hub.RefreshAll();
        Pump();
    }
    std::vector<test::DrawnMenu> Menus() override {
        std::vector<test::DrawnMenu> out;
        for (QAction* title : window->menuBar()->actions()) {
            test::DrawnMenu m{title->text().toStdString(), {}, {}};
            for (QAction* a : title->menu()->actions()) {
                // A separator takes a place in both lists, so items[i] and enabled[i] describe the
                // same entry.
                m.items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
                m.enabled.push_back(a->isEnabled());
            }
            out.push_back(m);
        }
        return out;
    }
    void Choose(const std::string& item) override {
        window->action(item)->trigger();
        Pump();
    }
    std::vector<std::string> StatusTexts() override {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) out.push_back(window->statusSection(i)->text().toStdString());
        return out;
    }
    std::vector<int> StatusWidths() override {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i) out.push_back(window->statusSection(i)->width());
        return out;
    }
    // Sends the mouse events of a click at the middle of the tab, so the switch goes through the
    // bar's own mouse handling and not through setCurrentIndex.
    void ClickTab(int index) override {
        QTabBar* bar = window->tabs()->tabBar();
        const QPointF at = bar->tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        // The buttons argument is the state after the event: left is held after the press, none
        // after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        Pump();
    }

    ViewHub hub;
    test::FakePlatform platform;
    test::RecordingUi ui;
    App app{platform, ui};
    test::MemoryStore store;
    frmConsole console{app};
    std::unique_ptr<ConsoleWindow> window;
};

OMBRIX_SHARED_CONSOLE_CASES(SharedView, QtSharedConsole)

}  // namespace
}  // namespace guitest
