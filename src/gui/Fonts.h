#pragma once
// Choosing fonts by family without making the font system try every
// candidate family at every lookup, and the dialog font that the windows'
// layouts are made for.
#include <QFont>
#include <QStringList>

namespace ombrix::gui {

// `base` with the first of `families` that is installed (base's own family
// when none is), at `points`.
QFont FontFrom(const QFont& base, const QStringList& families, qreal points);

// The families tried, in order, for the designed faces: each face first,
// then the metric-compatible fonts that Linux systems carry under other
// names (Liberation, the croscore fonts, the URW fonts), then a common
// fallback.
QStringList DialogFamilies();  // "MS Sans Serif" / Tahoma, 8 point dialogs
QStringList SerifFamilies();   // "Times New Roman"

// The dialog font of the designed windows (set once at start-up). Every
// property is fixed, so a platform theme that later changes the
// application's font leaves the windows that use it alone.
void SetDialogFont(const QFont& font);
QFont DialogFont();

}  // namespace ombrix::gui
