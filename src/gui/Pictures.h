#pragma once
// The program's own pictures: the window icon and the logo.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <string>

namespace ombrix::gui {

// The window icon. The application's one copy of it is every window's icon
// (no window sets its own), so that each size is made once in the program.
QIcon AppIcon();
// A picture control's image ("icon" or "logo") drawn at this size.
QPixmap PictureFor(const std::string& image, QSize size);

}  // namespace ombrix::gui
