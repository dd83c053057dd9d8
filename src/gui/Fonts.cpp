#include "gui/Fonts.h"

#include <QFontDatabase>
#include <QSet>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <dlfcn.h>
#endif

namespace ombrix::gui {

QFont FontFrom(const QFont& base, const QStringList& families, qreal points) {
    // One look at the installed families, then a single family for the
    // font: a list of families that are not installed would be searched
    // again for every widget and every size.
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& f : QFontDatabase::families()) names.insert(f.toCaseFolded());
        return names;
    }();
    QFont font = base;
    for (const QString& family : families) {
        if (installed.contains(family.toCaseFolded())) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(points);
    return font;
}

FontSystemWarmUp::FontSystemWarmUp() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The library is already loaded with the Qt libraries; nothing is loaded
    // here. Its set-up is safe to run on any thread.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit"))) thread_ = std::thread([init] { init(); });
#endif
}

FontSystemWarmUp::~FontSystemWarmUp() { Join(); }

void FontSystemWarmUp::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace ombrix::gui
