// The application style draws every widget exactly as the platform style does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "gui/FrameStyle.h"

namespace {

using ombrix::gui::FrameStyle;

// Renders the widget `make` builds, with `style`, at `size` and the given
// device pixel ratio.
QImage Render(QStyle* style, const std::function<QWidget*()>& make, QSize size, qreal ratio) {
    // The widget has no parent, so it is owned here and ends with this call; only the image
    // outlives it.
    std::unique_ptr<QWidget> widget(make());
    widget->setStyle(style);
    // A style set on a widget does not pass to its children. Without this loop parts such as a tab
    // widget's tab bar or a list's scroll bars would be drawn by the application's style in both
    // renderings, and differences there would go unseen.
    for (QWidget* child : widget->findChildren<QWidget*>()) child->setStyle(style);
    widget->resize(size);
    // The image is counted in device pixels and the widget in logical ones: 13x13 at ratio 2 needs
    // 26x26 pixels. The ratio set on the image next makes the painter scale to match.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so without the fill two equal drawings could still
    // differ where the widget paints nothing.
    image.fill(QColor(212, 208, 200));  // a ground that translucent pixels blend with
    widget->render(&image);
    return image;
}

// Returns a box without a parent; the caller owns it, which here is the unique_ptr in Render.
QWidget* GroupBox(const char* title, bool checkable) {
    auto* box = new QGroupBox;
    box->setTitle(QString::fromLatin1(title));
    box->setCheckable(checkable);
    return box;
}

// The tests below cast the application's style to QProxyStyle without a check, so look here first
// if they misbehave.
TEST(FrameStyleTest, TheApplicationDrawsWithIt) {
    EXPECT_NE(dynamic_cast<FrameStyle*>(QApplication::style()), nullptr);
}

TEST(FrameStyleTest, WidgetsLookAsThePlatformStyleDrawsThem) {
    // The name of the wrapped style is the key for making fresh instances of it: one to draw
    // plainly, one to put under a FrameStyle.
    const QString platform = static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(platform));
    ASSERT_NE(plain, nullptr);
    FrameStyle banded(QStyleFactory::create(platform));
    // The sizes below are computed from the band height, so they stay on its boundaries if the
    // constant changes.
    const int band = FrameStyle::kFrameBandLines;

    struct Kind {
        const char* name;
        // A builder rather than a widget, because each rendering makes and destroys its own.
        std::function<QWidget*()> make;
    };
    const Kind kinds[] = {
        {"frame", [] { return GroupBox("", false); }},
        {"titled frame", [] { return GroupBox("&Format", false); }},
        {"checkable frame", [] { return GroupBox("Include folders", true); }},
        {"tab pane",
         [] {
             auto* tabs = new QTabWidget;
             for (const char* name : {"&Edit", "&Compile", "&Play", "&Spelling"})
                 tabs->addTab(new QWidget, QString::fromLatin1(name));
             // With the second of four tabs current, the selected tab is drawn with a neighbour on
             // either side.
             tabs->setCurrentIndex(1);
             return tabs;
         }},
        {"list",
         [] {
             auto* list = new QListWidget;
             for (int i = 0; i < 30; ++i) list->addItem(QStringLiteral("/home/author/lib%1").arg(i));
             list->setCurrentRow(2);
             return list;
         }},
        {"text box", [] { return new QLineEdit(QStringLiteral("mygame.omb")); }},
        {"text area", [] { return new QPlainTextEdit(QStringLiteral("ombril -List game\nexit\n")); }},
        {"button", [] { return new QPushButton(QStringLiteral("&Compile")); }},
        {"check box", [] { return new QCheckBox(QStringLiteral("&Hide Options")); }},
        {"sunken panel",
         [] {
             auto* label = new QLabel(QStringLiteral("12:00"));
             label->setFrameShape(QFrame::Panel);
             label->setFrameShadow(QFrame::Sunken);
             return label;
         }},
    };
    // Shorter than a band, exactly one and two bands, a band and a line, and
    // large ones like the splash's frame and a panel's.
    const QSize sizes[] = {{13, 13}, {180, band}, {236, 2 * band}, {97, band + 1}, {236, 180}, {472, 270}, {400, 301}};
    // Ten kinds, seven sizes and two ratios give 140 pairs of images.
    for (const Kind& kind : kinds)
        for (const QSize& size : sizes)
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << kind.name << " " << size.width() << "x" << size.height()
                                                << " at ratio " << ratio);
                const QImage expected = Render(plain.get(), kind.make, size, ratio);
                const QImage drawn = Render(&banded, kind.make, size, ratio);
                // Images are compared by size and pixels, so a single differing pixel fails.
                EXPECT_TRUE(drawn == expected);
            }
}

// The extension buttons' icons, read when first drawn, are the
// underlying style's, in either direction and at any size.
TEST(FrameStyleTest, DeferredIconsAreThePlatformStyles) {
    const QString platform = static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(platform));
    ASSERT_NE(plain, nullptr);
    FrameStyle style(QStyleFactory::create(platform));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            // The style reads the layout direction from the option, since no widget is passed
            // along.
            option.direction = direction;
            const QIcon expected = plain->standardIcon(which, &option);
            const QIcon deferred = style.standardIcon(which, &option);
            // Two null icons would agree in all the comparisons below, so the test stops if the
            // platform style has none.
            ASSERT_FALSE(expected.isNull());
            EXPECT_FALSE(deferred.isNull());
            // The sizes are asked for before any pixmap, so the deferred icon must answer
            // correctly without having been drawn.
            EXPECT_EQ(deferred.availableSizes(), expected.availableSizes());
            for (const int side : {10, 16, 32}) {
                SCOPED_TRACE(testing::Message() << which << " " << direction << " " << side);
                // The disabled form comes first, so at side 10 it is drawn without a normal one
                // having been asked for before.
                EXPECT_EQ(deferred.pixmap(side, QIcon::Disabled).toImage(), expected.pixmap(side, QIcon::Disabled).toImage());
                EXPECT_EQ(deferred.pixmap(side).toImage(), expected.pixmap(side).toImage());
            }
            // A copy made before the first use draws the same.
            const QIcon copy = style.standardIcon(which, &option);
            const QIcon second = copy;
            EXPECT_EQ(second.pixmap(16).toImage(), expected.pixmap(16).toImage());
        }
    // Every other icon comes from the underlying style as it is.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DirOpenIcon).pixmap(16).toImage(),
              plain->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16).toImage());
}

}  // namespace
