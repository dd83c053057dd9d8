#include "gui/Pictures.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace ombrix::gui {
namespace {

// An open book with a quill over it, on a midnight-blue tile.
constexpr const char* kIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
  <rect x="2" y="2" width="60" height="60" rx="10" fill="#101c6b"/>
  <path d="M8 20 C18 16 26 17 32 22 C38 17 46 16 56 20 L56 50 C46 46 38 47 32 52 C26 47 18 46 8 50 Z"
        fill="#f4efe0" stroke="#c9b98a" stroke-width="1.5"/>
  <path d="M32 22 L32 52" stroke="#c9b98a" stroke-width="1.5"/>
  <path d="M13 27 C19 25 24 26 28 28 M13 33 C19 31 24 32 28 34 M13 39 C19 37 24 38 28 40"
        stroke="#8a93c2" stroke-width="1.6" fill="none"/>
  <path d="M50 6 C44 12 39 20 36 34 L38 35 C42 23 47 14 54 9 Z" fill="#f0c040" stroke="#7a5a10" stroke-width="1"/>
  <path d="M36 34 L35 39 L38 35 Z" fill="#222"/>
</svg>)svg";

// The logo: the tile with the book and quill beside the name in a wide band.
constexpr const char* kLogoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 335 122">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1b2a8c"/>
      <stop offset="1" stop-color="#0a1248"/>
    </linearGradient>
  </defs>
  <rect x="1" y="1" width="333" height="120" rx="14" fill="url(#sky)" stroke="#c9b98a" stroke-width="2"/>
  <g transform="translate(12 14) scale(1.45)">
    <path d="M8 20 C18 16 26 17 32 22 C38 17 46 16 56 20 L56 50 C46 46 38 47 32 52 C26 47 18 46 8 50 Z"
          fill="#f4efe0" stroke="#c9b98a" stroke-width="1.5"/>
    <path d="M32 22 L32 52" stroke="#c9b98a" stroke-width="1.5"/>
    <path d="M13 27 C19 25 24 26 28 28 M13 33 C19 31 24 32 28 34 M13 39 C19 37 24 38 28 40 M36 28 C40 26 45 25 51 27 M36 34 C40 32 45 31 51 33"
          stroke="#8a93c2" stroke-width="1.6" fill="none"/>
    <path d="M50 2 C44 10 39 20 36 34 L38 35 C42 23 47 12 55 5 Z" fill="#f0c040" stroke="#7a5a10" stroke-width="1"/>
  </g>
  <text x="112" y="68" font-family="serif" font-style="italic" font-weight="bold" font-size="46"
        fill="#f0c040">Ombril</text>
  <text x="114" y="96" font-family="sans-serif" font-size="15" fill="#dfe3ff" letter-spacing="2">DESIGN ENVIRONMENT</text>
  <circle cx="310" cy="26" r="3" fill="#f0c040"/>
  <circle cx="296" cy="18" r="2" fill="#dfe3ff"/>
  <circle cx="318" cy="40" r="1.6" fill="#dfe3ff"/>
</svg>)svg";

QPixmap Render(const char* svg, QSize size) {
    QPixmap pixmap(size.isValid() && !size.isEmpty() ? size : QSize(32, 32));
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer{QByteArray(svg)};
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

// The icon drawn only when a size of it is asked for, each size once: most
// sizes are never shown, and drawing them all would hold up the start.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const char* svg) : svg_(svg) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        auto it = cache_.constFind(size);
        if (it != cache_.constEnd()) return *it;
        QPixmap drawn = Render(svg_, size);
        cache_.insert(size, drawn);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int s : {16, 24, 32, 48, 64, 128, 256}) sizes.append(QSize(s, s));
        return sizes;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("OmbrixSvgIcon"); }

private:
    const char* svg_;
    QHash<QSize, QPixmap> cache_;
};

}  // namespace

QIcon AppIcon() { return QIcon(new SvgIconEngine(kIconSvg)); }

QPixmap PictureFor(const std::string& image, QSize size) {
    return Render(image == "logo" ? kLogoSvg : kIconSvg, size);
}

}  // namespace ombrix::gui
