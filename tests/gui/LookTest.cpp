// How the designed windows look on a scaled screen, and a box that paints
// what lies beneath it itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "GuiSupport.h"
#include "app/App.h"
#include "console/Splash.h"
#include "dialogs/AboutBox.h"
#include "gui/LineEdit.h"
#include "gui/QtUserInterface.h"
#include "gui/SplashWindow.h"
#include "platform/posix/PosixPlatform.h"

namespace ombrix::gui {
namespace {

// The picture of `c` is drawn for the screen's device pixels: as many pixels
// as the control covers on the screen, marked with the screen's ratio.
void ExpectDrawnForDevicePixels(FormView& view, const Control& c) {
    auto* label = qobject_cast<QLabel*>(view.WidgetFor(&c));
    ASSERT_NE(label, nullptr);
    const qreal ratio = label->devicePixelRatioF();
    const QPixmap picture = label->pixmap();
    ASSERT_FALSE(picture.isNull()) << c.name();
    EXPECT_EQ(picture.size(), (QSizeF(label->size()) * ratio).toSize()) << c.name();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio) << c.name();
    // The scale asked of this run is the one the windows really have.
    bool numeric = false;
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&numeric);
    if (numeric) {
        EXPECT_DOUBLE_EQ(ratio, asked);
    }
}

TEST(Pictures, TheLogoAndTheAboutIconAreDrawnForDevicePixels) {
    guitest::StandaloneViews views;
    App& app = views.app;
    ViewHub& hub = views.hub;

    frmSplash splash;
    splash.Load();
    SplashWindow splashWindow(splash, hub);
    splashWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splashWindow));
    hub.RefreshAll();
    ExpectDrawnForDevicePixels(splashWindow.view(), splash.imgLogo);

    frmAbout about(app);
    about.Load();
    FormDialog aboutWindow(about, hub, nullptr);
    aboutWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aboutWindow));
    hub.RefreshAll();
    ExpectDrawnForDevicePixels(aboutWindow.view(), about.picIcon);
}

class BoxLook : public guitest::RunningProgram {};

// A one-line box paints the colour beneath it itself once it has read it
// from the window (so that a keystroke repaints the box alone): the window
// looks the same to the pixel as when the box leaves that to the widgets
// under it, and after the palette changes the box reads the colour again.
TEST_F(BoxLook, ABoxThatPaintsWhatLiesBeneathItLooksTheSame) {
    Start(guitest::SampleSettings(folder()));
    frmConsole& c = console();
    program->hub.Route([&] { c.tbsOptions.Select(2); });
    guitest::Pump();
    auto* box = dynamic_cast<LineEdit*>(window().panelView(1).WidgetFor(&c.compile.txtFname));
    ASSERT_NE(box, nullptr);
    window().tabs()->setFocus();  // no blinking text cursor in the pictures
    const QRect place(box->mapTo(&window(), QPoint(0, 0)), box->size());
    for (const QColor window_colour : {QColor(), QColor(0x3c, 0x6e, 0x47)}) {
        SCOPED_TRACE(window_colour.name().toStdString());
        if (window_colour.isValid()) {
            QPalette palette = window().palette();
            palette.setColor(QPalette::Window, window_colour);
            palette.setColor(QPalette::Button, window_colour.lighter(130));
            window().setPalette(palette);
        }
        box->update();
        for (int i = 0; i < 100 && !box->backdrop(); ++i) QTest::qWait(10);
        ASSERT_TRUE(box->backdrop().has_value());
        const QImage painted = window().grab(place).toImage();
        // The box forgets the colour at any change of palette, and leaves
        // the pixels beneath it to the widgets under it again.
        QEvent change(QEvent::PaletteChange);
        QCoreApplication::sendEvent(box, &change);
        ASSERT_FALSE(box->backdrop().has_value());
        EXPECT_EQ(painted, window().grab(place).toImage());
    }
}

}  // namespace
}  // namespace ombrix::gui
