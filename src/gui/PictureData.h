#pragma once
// The program's pictures as PNG data, drawn from their SVG sources when the
// program is built (see tools/render_pictures.cpp).

namespace ombrix::gui {

struct PictureData {
    const char* kind;  // "icon" or "logo"
    int width, height;
    const unsigned char* png;
    unsigned long size;
};

extern const PictureData kPictures[];
extern const int kPictureCount;

}  // namespace ombrix::gui
