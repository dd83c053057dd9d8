#include "gui/Pictures.h"

#include <QHash>
#include <QImage>
#include <QIconEngine>
#include <QPainter>

#include "gui/PictureData.h"

namespace ombrix::gui {
namespace {

// The drawn picture of this kind that suits `size` best: the smallest one at
// least as large, else the largest.
const PictureData* Nearest(const char* kind, QSize size) {
    const PictureData* best = nullptr;
    for (int i = 0; i < kPictureCount; ++i) {
        const PictureData& p = kPictures[i];
        if (qstrcmp(p.kind, kind) != 0) continue;
        const bool fits = p.width >= size.width() && p.height >= size.height();
        if (!best) {
            best = &p;
            continue;
        }
        const bool bestFits = best->width >= size.width() && best->height >= size.height();
        if ((fits && (!bestFits || p.width < best->width)) || (!fits && !bestFits && p.width > best->width)) best = &p;
    }
    return best;
}

QPixmap Draw(const char* kind, QSize size) {
    if (!size.isValid() || size.isEmpty()) size = QSize(32, 32);
    const PictureData* p = Nearest(kind, size);
    QPixmap pixmap;
    if (!p) return pixmap;
    if (p->raw) {
        pixmap = QPixmap::fromImage(
            QImage(p->data, p->width, p->height, p->width * 4, QImage::Format_ARGB32_Premultiplied));
    } else if (!pixmap.loadFromData(p->data, static_cast<uint>(p->size), "PNG")) {
        return pixmap;
    }
    if (pixmap.size() != size) pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

// The window icon: each size made into a pixmap once, when it is first asked
// for; the sizes offered are the ones it is drawn at.
class WindowIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        auto it = cache_.constFind(size);
        if (it != cache_.constEnd()) return *it;
        QPixmap drawn = Draw("icon", size);
        cache_.insert(size, drawn);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int i = 0; i < kPictureCount; ++i)
            if (qstrcmp(kPictures[i].kind, "icon") == 0) sizes.append(QSize(kPictures[i].width, kPictures[i].height));
        return sizes;
    }
    QIconEngine* clone() const override { return new WindowIconEngine(*this); }
    QString key() const override { return QStringLiteral("OmbrixIcon"); }

private:
    QHash<QSize, QPixmap> cache_;
};

}  // namespace

QIcon AppIcon() { return QIcon(new WindowIconEngine); }

QPixmap PictureFor(const std::string& image, QSize size) {
    // Each picture is decoded once per size: the view asks again at every
    // refresh.
    static QHash<QPair<bool, QSize>, QPixmap> cache;
    const bool logo = image == "logo";
    const auto key = qMakePair(logo, size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QPixmap drawn = Draw(logo ? "logo" : "icon", size);
    cache.insert(key, drawn);
    return drawn;
}

}  // namespace ombrix::gui
