#pragma once
// Helpers of the widget tests: the program started in a temporary program
// folder, input sent the way the window system sends it, and actions run
// inside the event loops of modal dialogs, bounded in time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/Settings.h"
#include "gui/Program.h"
#include "gui/QtUserInterface.h"
#include "gui/QtGeometryStore.h"
#include "platform/posix/PosixPlatform.h"

namespace guitest {

using namespace ombrix;
using namespace ombrix::gui;

inline void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A key as the window system delivers it to a top-level window: modal
// blocking and shortcuts take part, then the window's focus widget gets it.
inline void Key(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(window->window()->windowHandle(), static_cast<Qt::Key>(key), mods);
    Pump();
}

// A left click at `at` in `w`'s coordinates, delivered through `w`'s window.
inline void WindowClick(QWidget* w, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
    Pump();
}

// Brings `w` up as the active window.
inline bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 2000);
}

// Runs `action` on the modal window named `name` as soon as it is up; with
// `mustBeActive`, only once it is also the active window (as it must be for
// input sent through the window system). Fails the test if it does not come
// up in time.
inline void WhenModal(const QString& name, std::function<void(QWidget*)> action, int timeoutMs = 5000,
                      bool mustBeActive = true) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, name, action, clock, timeoutMs, mustBeActive] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && (!mustBeActive || modal->isActiveWindow())) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window " << name.toStdString();
        }
    });
    timer->start();
}

// Ends every modal dialog still open after `timeoutMs`, so that a test that
// fails to close one ends instead of waiting for ever. Destroy it when the
// dialogs are known to be closed.
class ModalGuard {
public:
    explicit ModalGuard(int timeoutMs = 10000) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Expire(); });
        timer_.start(timeoutMs);
    }

private:
    void Expire() {
        ADD_FAILURE() << "a modal dialog was left open";
        while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(QDialog::Rejected);
        timer_.start(100);
    }
    QTimer timer_;
};

// Closes every message box that comes up while the console window is open,
// noting its text.
class MessageCatcher {
public:
    explicit MessageCatcher(std::function<bool()> consoleShown) {
        QObject::connect(&timer_, &QTimer::timeout, [this, consoleShown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts.push_back(box->text().toStdString());
            shownOverConsole.push_back(consoleShown());
            box->accept();
        });
        timer_.start(5);
    }
    std::vector<std::string> texts;
    std::vector<bool> shownOverConsole;

private:
    QTimer timer_;
};

// What a window needs when it is shown without the program around it: the
// real machine, the application core on it, and a hub for the primary screen.
struct StandaloneViews {
    StandaloneViews() : app(platform, ui) {
        hub.twips = Twips::OfPrimaryScreen();
        hub.platform = &platform;
    }
    test::RecordingUi ui;
    PosixPlatform platform;
    App app;
    ViewHub hub;
};

// A dialog model shown as the program shows it, without its own event loop.
struct ShownDialog {
    ShownDialog(Form& form, ViewHub& hub) : dialog(form, hub, nullptr) {
        hub.Route([&] { form.Load(); });
        dialog.show();
        EXPECT_TRUE(Activate(&dialog));
    }
    FormDialog dialog;
};

// The dialogs, each with what it needs.
struct Dialogs {
    Dialogs() : platform(test::FakePlatform::Kind::Posix), app(platform, ui) {
        hub.twips = Twips::OfPrimaryScreen();
        hub.platform = &platform;
        platform.folders = {"/", "/home", "/home/author"};
        platform.currentFolder = "/home/author";
        platform.drives = {"/", "/home/author"};
    }
    test::RecordingUi ui;
    test::FakePlatform platform;
    App app;
    ViewHub hub;
};

// Default locations and sample names under `folder`, every option in view.
inline Settings SampleSettings(const std::string& folder) {
    Settings s;
    ApplyDefaultSettings(s, false);
    s.EditFile = folder + "/edit.omb";
    s.CompileFile = folder + "/my game.omb";
    s.PlayFile = folder + "/mygame.ocd";
    s.ExtractFile = folder + "/words.omb";
    s.HideEdit = "0";
    s.HideCompile = "0";
    s.HidePlay = "0";
    s.HideExtract = "0";
    s.PlayerChoice = "1";
    s.SelectedTab = "1";
    s.IncludeFolders = {};
    s.IncludeFolders[0] = folder + "/lib";
    s.IncludeFolders[1] = folder + "/include";
    return s;
}

// The program in a temporary program folder with its own store.
class ProgramFixture : public ::testing::Test {
protected:
    // Writes the settings file and starts the program: the splash is up.
    // `files` are the names given on its command line. With `takeHandOvers`
    // it takes the files of later starts on its settings, as the program
    // does.
    void Launch(const Settings& s, const std::vector<std::string>& files = {}, bool takeHandOvers = false) {
        WriteSettingsFile(SettingsFileText(s));
        PosixPlatform::Options options;
        options.programFolder = folder();
        options.terminal = "none";
        options.runFolder = folder();
        program = std::make_unique<Program>(std::make_unique<PosixPlatform>(options),
                                            std::make_unique<QtGeometryStore>(storeFile()));
        if (takeHandOvers) {
            ASSERT_FALSE(program->HandOver(files, {})) << "another program holds these settings";
        }
        program->files = files;
        program->Start();
        Pump();
    }
    void TearDown() override { program.reset(); }

    std::string folder() const { return dir.path().toStdString(); }
    QString storeFile() const { return dir.filePath(QStringLiteral("store.ini")); }
    QString iniPath() const { return dir.filePath(QStringLiteral("ombrix.ini")); }
    void WriteSettingsFile(const std::string& text) {
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray::fromStdString(text));
    }
    QByteArray SettingsFileBytes() const {
        QFile ini(iniPath());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }
    Settings SavedSettings() const {
        Settings out;
        test::RecordingUi quiet;
        PosixPlatform::Options options;
        options.programFolder = folder();
        PosixPlatform p(options);
        LoadSettings(out, p, quiet, SettingsPlace{folder(), '/', false});
        return out;
    }
    ConsoleWindow& window() { return *program->consoleWindow(); }
    frmConsole& console() { return *program->console(); }
    template <class W>
    W* Widget(int panel, const Control& c) {
        return qobject_cast<W*>(window().panelView(panel).WidgetFor(&c));
    }

    QTemporaryDir dir;
    std::unique_ptr<Program> program;
};

// The program started, the splash dismissed and the console window active.
class RunningProgram : public ProgramFixture {
protected:
    void Start(const Settings& s, const std::vector<std::string>& files = {}, bool takeHandOvers = false) {
        Launch(s, files, takeHandOvers);
        ASSERT_NE(program->splashWindow(), nullptr);
        QTest::keyClick(program->splashWindow(), Qt::Key_X, Qt::NoModifier);
        Pump();
        ASSERT_NE(program->consoleWindow(), nullptr);
        ASSERT_TRUE(Activate(program->consoleWindow()));
    }
};

}  // namespace guitest
