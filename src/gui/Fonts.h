#pragma once
// Choosing fonts by family without making the font system try every
// candidate family at every lookup.
#include <QFont>
#include <QStringList>

namespace ombrix::gui {

// `base` with the first of `families` that is installed (base's own family
// when none is), at `points`.
QFont FontFrom(const QFont& base, const QStringList& families, qreal points);

}  // namespace ombrix::gui
