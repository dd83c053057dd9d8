#pragma once
// The program's own pictures: the window icon and the logo.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <string>

namespace ombrix::gui {

QIcon AppIcon();
// A picture control's image ("icon" or "logo") drawn at this size.
QPixmap PictureFor(const std::string& image, QSize size);

}  // namespace ombrix::gui
