#include "gui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSet>

namespace ombrix::gui {
namespace {

QFont& StoredDialogFont() {
    static QFont font;
    return font;
}
bool& DialogFontSet() {
    static bool set = false;
    return set;
}

}  // namespace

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

QStringList DialogFamilies() {
    return {QStringLiteral("Tahoma"), QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Arial"),  QStringLiteral("Arimo"),          QStringLiteral("Nimbus Sans"),
            QStringLiteral("Helvetica")};
}

QStringList SerifFamilies() {
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
            QStringLiteral("Nimbus Roman"),    QStringLiteral("Times"),            QStringLiteral("DejaVu Serif")};
}

void SetDialogFont(const QFont& font) {
    QFont fixed = font;
    fixed.setResolveMask(QFont::AllPropertiesResolved);
    StoredDialogFont() = fixed;
    DialogFontSet() = true;
}

QFont DialogFont() {
    if (!DialogFontSet()) SetDialogFont(QApplication::font());
    return StoredDialogFont();
}

}  // namespace ombrix::gui
