// How the designed windows look on a scaled screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "GuiSupport.h"
#include "app/App.h"
#include "console/Splash.h"
#include "dialogs/AboutBox.h"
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

}  // namespace
}  // namespace ombrix::gui
