// The windows under a real X server with a window manager (the ctest entry
// gui.UnderAWindowManager starts both): frames, titles and stored places as
// a desktop user meets them. Elsewhere these tests are skipped.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "GuiSupport.h"

namespace guitest {
namespace {

bool UnderX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Waits until the window manager has put its frame around `w`.
bool WaitForFrame(QWidget* w) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QApplication::processEvents();
        if (w->isVisible() && w->frameGeometry().size() != w->geometry().size()) {
            // Let any placing that follows the frame settle.
            QTest::qWait(300);
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

// The title that the window manager shows for `w`.
QString TitleOnScreen(QWidget* w) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(5000)) return QStringLiteral("(xprop did not answer)");
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = out.indexOf(QLatin1Char('"'));
    return quote < 0 ? out : out.mid(quote + 1).chopped(1);
}

class WindowManagerTest : public RunningProgram {
protected:
    void SetUp() override {
        if (!UnderX11()) GTEST_SKIP() << "needs an X server with a window manager";
    }
    std::array<std::string, 4> Stored() {
        QSettings s(storeFile(), QSettings::IniFormat);
        return {s.value("Settings/MainLeft").toString().toStdString(), s.value("Settings/MainTop").toString().toStdString(),
                s.value("Settings/MainWidth").toString().toStdString(),
                s.value("Settings/MainHeight").toString().toStdString()};
    }
    void StartFramed() {
        Start(SampleSettings(folder()));
        ASSERT_TRUE(WaitForFrame(program->consoleWindow())) << "no frame came";
    }
    void Exit() {
        window().action("mnuFileExit")->trigger();
        Pump();
        ASSERT_TRUE(program->ended());
        program.reset();
    }
};

TEST_F(WindowManagerTest, StartsAndClosesWithoutAMoveKeepTheStoredPlaceAndSize) {
    struct Case {
        const char* name;
        std::array<std::string, 4> stored;  // empty: nothing stored yet
        std::array<std::string, 4> kept;
        bool fits;  // the stored size is at least the layout's minimum
    } cases[] = {
        // The default size is below the layout's minimum: the window is
        // enlarged, and the stored values stay as they were.
        {"defaults", {}, {"1000", "1000", "6500", "6500"}, false},
        {"stored", {"1500", "1200", "8000", "7500"}, {"1500", "1200", "8000", "7500"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storeFile());
        if (!c.stored[0].empty()) {
            QSettings s(storeFile(), QSettings::IniFormat);
            s.setValue("Settings/MainLeft", QString::fromStdString(c.stored[0]));
            s.setValue("Settings/MainTop", QString::fromStdString(c.stored[1]));
            s.setValue("Settings/MainWidth", QString::fromStdString(c.stored[2]));
            s.setValue("Settings/MainHeight", QString::fromStdString(c.stored[3]));
        }
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(start);
            StartFramed();
            // The stored size is the outer size, frame included.
            const Twips& t = program->hub.twips;
            const QRect outer = window().frameGeometry();
            if (c.fits) {
                EXPECT_NEAR(outer.width(), t.X(std::stoi(c.kept[2])), 1);
                EXPECT_NEAR(outer.height(), t.Y(std::stoi(c.kept[3])), 1);
            }
            EXPECT_NEAR(outer.left(), t.X(std::stoi(c.kept[0])), 1);
            EXPECT_NEAR(outer.top(), t.Y(std::stoi(c.kept[1])), 1);
            Exit();
            EXPECT_EQ(Stored(), c.kept);
        }
    }
}

TEST_F(WindowManagerTest, AResizedWindowStoresItsNewOuterSizeAndComesBackAtIt) {
    StartFramed();
    const QSize inner = window().size();
    window().resize(inner + QSize(60, 40));
    QTest::qWait(300);
    const QRect outer = window().frameGeometry();
    Exit();
    const auto stored = Stored();
    StartFramed();
    const Twips& t = program->hub.twips;
    EXPECT_EQ(std::stoi(stored[2]), t.FromX(outer.width()));
    EXPECT_EQ(std::stoi(stored[3]), t.FromY(outer.height()));
    EXPECT_NEAR(window().frameGeometry().width(), outer.width(), 1);
    EXPECT_NEAR(window().frameGeometry().height(), outer.height(), 1);
    Exit();
}

TEST_F(WindowManagerTest, DialogAndMessageTitlesAreTheDesignedTitlesAlone) {
    StartFramed();
    EXPECT_EQ(TitleOnScreen(program->consoleWindow()).toStdString(), "The Ombril Design Environment");
    ModalGuard guard;
    QString settingsTitle, messageTitle;
    WhenModal(QStringLiteral("frmSettings"), [&](QWidget* w) {
        WaitForFrame(w);
        settingsTitle = TitleOnScreen(w);
        w->close();
    });
    window().action("mnuOptionsPrograms")->trigger();
    Pump();
    EXPECT_EQ(settingsTitle.toStdString(), "Ombril Programs and Documenation File Locations");

    // A message box with a title of its own.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            WaitForFrame(box);
            messageTitle = TitleOnScreen(box);
            box->accept();
        }
    });
    timer->start(20);
    program->ui.MessageBox("The game is newer.", MessageButtons::YesNo, MessageIcon::None, "Game newer than Source");
    EXPECT_EQ(messageTitle.toStdString(), "Game newer than Source");
}

TEST_F(WindowManagerTest, AShortMessageBoxIsWideEnoughForItsWholeTitle) {
    StartFramed();
    // The window manager's title bar, as it framed the main window (its
    // dialogs get the same).
    QWidget* main = program->consoleWindow();
    const int titleBar = main->geometry().top() - main->frameGeometry().top();
    ASSERT_GT(titleBar, 0) << "no title bar";
    int width = 0;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            WaitForFrame(box);
            width = box->width();
            box->accept();
        }
    });
    timer->start(20);
    program->ui.MessageBox("Done.", MessageButtons::Ok, MessageIcon::None, kAppTitle);
    // The title in a bold face, beside an icon and three buttons about as
    // wide as the title bar is tall.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(kAppTitle));
    EXPECT_GE(width, title + 4 * titleBar) << "title " << title << ", title bar " << titleBar;
}

}  // namespace
}  // namespace guitest
