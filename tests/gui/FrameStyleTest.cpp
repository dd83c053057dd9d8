// The application style draws frames exactly as the platform style does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>

#include "gui/FrameStyle.h"

namespace {

using ombrix::gui::FrameStyle;

QImage Render(QStyle* style, QSize size, const QString& title, bool checkable) {
    QGroupBox box;
    box.setStyle(style);
    box.setTitle(title);
    box.setCheckable(checkable);
    box.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

TEST(FrameStyleTest, TheApplicationDrawsWithIt) {
    EXPECT_NE(dynamic_cast<FrameStyle*>(QApplication::style()), nullptr);
}

TEST(FrameStyleTest, FramesLookAsThePlatformStyleDrawsThem) {
    const QString platform = static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(platform));
    ASSERT_NE(plain, nullptr);
    FrameStyle banded(QStyleFactory::create(platform));
    const int band = FrameStyle::kFrameBandLines;
    // Shorter than a band, exactly one and two bands, a band and a line, and
    // large frames like the splash's and a panel's.
    const QSize sizes[] = {{13, 13}, {180, band}, {236, 2 * band}, {97, band + 1}, {236, 180}, {472, 270}, {400, 301}};
    struct Kind {
        const char* title;
        bool checkable;
    };
    const Kind kinds[] = {{"", false}, {"&Format", false}, {"Include folders", true}};
    for (const QSize& size : sizes)
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " \"" << kind.title << "\"");
            const QImage expected = Render(plain.get(), size, QString::fromLatin1(kind.title), kind.checkable);
            const QImage drawn = Render(&banded, size, QString::fromLatin1(kind.title), kind.checkable);
            EXPECT_TRUE(drawn == expected);
        }
}

}  // namespace
