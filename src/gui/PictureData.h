#pragma once
// The program's pictures as image data, drawn from their SVG sources when the
// program is built (see tools/render_pictures.cpp).

namespace ombrix::gui {

struct PictureData {
    const char* kind;  // "icon" or "logo"
    int width, height;
    bool raw;  // premultiplied 32-bit pixels, rows of width * 4 bytes; else PNG
    const unsigned char* data;
    unsigned long size;
};

extern const PictureData kPictures[];
extern const int kPictureCount;

}  // namespace ombrix::gui
