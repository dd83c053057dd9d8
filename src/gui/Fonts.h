#pragma once
// Choosing fonts by family without making the font system try every
// candidate family at every lookup.
#include <QFont>
#include <QStringList>
#include <thread>

namespace ombrix::gui {

// `base` with the first of `families` that is installed (base's own family
// when none is), at `points`.
QFont FontFrom(const QFont& base, const QStringList& families, qreal points);

// The font configuration library (where the platform's fonts come from it)
// reads its configuration and its font lists on a second thread, while the
// application object is made; the first font lookup then finds it ready.
// Join (or the destructor) waits for it; it must come before the first use
// of a font. Elsewhere it does nothing.
class FontSystemWarmUp {
public:
    FontSystemWarmUp();
    ~FontSystemWarmUp();
    FontSystemWarmUp(const FontSystemWarmUp&) = delete;
    FontSystemWarmUp& operator=(const FontSystemWarmUp&) = delete;
    void Join();

private:
    std::thread thread_;
};

}  // namespace ombrix::gui
