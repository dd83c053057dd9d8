#include "gui/Fonts.h"

#include <QFontDatabase>
#include <QSet>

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

}  // namespace ombrix::gui
