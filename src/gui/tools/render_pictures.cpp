// Build step: draws the program's pictures from their SVG sources once, at
// the sizes the program shows them, and writes them as PNG data into a C++
// source file. The program then only decodes small PNGs at start-up instead
// of loading the SVG renderer and the fonts of the logo's lettering.
//   render_pictures OUT.cpp icon.svg logo.svg
// With --windows it writes the Windows program's icon (an .ico of several
// sizes) and logo (a 32-bit bitmap with premultiplied alpha) instead; those
// are kept in the repository, so that the cross build needs no Qt.
//   render_pictures --windows OUTDIR icon.svg logo.svg
// With --hicolor it writes the desktop icon as PNG files for the icon theme,
// OUTDIR/SIZExSIZE/apps/NAME.png at the sizes desktops look for.
//   render_pictures --hicolor OUTDIR icon.svg NAME
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage Image(const QString& svgPath, QSize size) {
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) return {};

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

QByteArray Png(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Array(const char* name, const QByteArray& png) {
    QByteArray out = "const unsigned char " + QByteArray(name) + "[] = {";
    for (int i = 0; i < png.size(); ++i) {
        if (i % 24 == 0) out += "\n   ";
        out += " " + QByteArray::number(static_cast<unsigned char>(png[i])) + ",";
    }
    out += "\n};\n";
    return out;
}

void Put16(QByteArray& out, int v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(QByteArray& out, quint32 v) {
    Put16(out, static_cast<int>(v & 0xffff));
    Put16(out, static_cast<int>(v >> 16));
}

// A BITMAPINFOHEADER and the pixels bottom-up, 32 bits BGRA; `maskRows`
// adds the empty AND mask an icon's image carries (height counted twice).
QByteArray Dib(const QImage& source, bool premultiplied, bool iconMask) {
    const QImage image = source.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<quint32>(w));
    Put32(out, static_cast<quint32>(iconMask ? 2 * h : h));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, static_cast<quint32>(w * h * 4 + (iconMask ? maskStride * h : 0)));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) Put32(out, line[x]);  // little-endian ARGB is B, G, R, A
    }
    if (iconMask) out += QByteArray(maskStride * h, '\0');
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(bytes);
    return file.error() == QFile::NoError;
}

int WindowsPictures(const QString& folder, const QString& icon, const QString& logo) {
    // The icon: small sizes as bitmaps, the largest as PNG, as Windows keeps them.
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    QList<QByteArray> images;
    for (int s : sizes) {
        const QImage image = Image(icon, QSize(s, s));
        if (image.isNull()) return 1;
        images << (s >= 256 ? Png(image) : Dib(image, false, true));
    }
    QByteArray ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, static_cast<int>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int s = sizes[i];
        ico += static_cast<char>(s >= 256 ? 0 : s);
        ico += static_cast<char>(s >= 256 ? 0 : s);
        ico += '\0';
        ico += '\0';
        Put16(ico, 1);
        Put16(ico, 32);
        Put32(ico, static_cast<quint32>(images[i].size()));
        Put32(ico, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images) ico += image;

    const QImage logoImage = Image(logo, QSize(335, 122));
    if (logoImage.isNull()) return 1;
    const QByteArray dib = Dib(logoImage, true, false);
    QByteArray bmp = "BM";
    Put32(bmp, static_cast<quint32>(14 + dib.size()));
    Put32(bmp, 0);
    Put32(bmp, 14 + 40);
    bmp += dib;
    return WriteFile(folder + QStringLiteral("/ombrix.ico"), ico) && WriteFile(folder + QStringLiteral("/logo.bmp"), bmp)
               ? 0
               : 1;
}

int HicolorIcons(const QString& folder, const QString& icon, const QString& name) {
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString sizeFolder = folder + QStringLiteral("/%1x%1/apps").arg(s);
        const QImage image = Image(icon, QSize(s, s));
        if (image.isNull() || !QDir().mkpath(sizeFolder)) return 1;
        if (!WriteFile(sizeFolder + QLatin1Char('/') + name + QStringLiteral(".png"), Png(image))) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--hicolor") == 0)
        return HicolorIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    if (argc == 5 && qstrcmp(argv[1], "--windows") == 0)
        return WindowsPictures(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_pictures OUT.cpp icon.svg logo.svg\n");
        return 2;
    }
    const QString icon = QString::fromLocal8Bit(argv[2]);
    const QString logo = QString::fromLocal8Bit(argv[3]);
    // The window icon at the sizes window managers and task bars show (the
    // desktop entry's own icon is the SVG itself): each window sends every
    // size of it to the X server.
    const int iconSizes[] = {16, 24, 32, 48, 64};
    const QSize logoSizes[] = {QSize(335, 122), QSize(670, 244)};

    QByteArray out = "// Generated by render_pictures from the SVG sources in src/gui/pictures.\n"
                     "#include \"gui/PictureData.h\"\n\nnamespace ombrix::gui {\nnamespace {\n";
    QByteArray table = "}  // namespace\n\nconst PictureData kPictures[] = {\n";
    int n = 0;
    // PNG data, or (raw) the premultiplied 32-bit pixels themselves for the
    // pictures that every start shows (the window icon, the splash's logo),
    // so that they need no decoding.
    auto add = [&](const char* kind, const QString& svg, QSize size, bool raw) {
        QImage image = Image(svg, size);
        if (image.isNull()) return false;
        QByteArray data = raw ? QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                           static_cast<int>(image.sizeInBytes()))
                              : Png(image);
        if (data.isEmpty()) return false;
        QByteArray name = "kPicture" + QByteArray::number(n++);
        out += Array(name.constData(), data);
        table += "    {\"" + QByteArray(kind) + "\", " + QByteArray::number(size.width()) + ", " +
                 QByteArray::number(size.height()) + ", " + (raw ? "true" : "false") + ", " + name + ", sizeof " +
                 name + "},\n";
        return true;
    };
    for (int s : iconSizes)
        if (!add("icon", icon, QSize(s, s), true)) return 1;
    if (!add("logo", logo, logoSizes[0], true) || !add("logo", logo, logoSizes[1], false)) return 1;
    table += "};\nconst int kPictureCount = " + QByteArray::number(n) + ";\n\n}  // namespace ombrix::gui\n";

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    file.write(out + table);
    return file.error() == QFile::NoError ? 0 : 1;
}
