// Widget tests run in one QApplication with the program's own look, in a
// temporary current folder of their own.
//
// Two settings make a run see the machine as a user may have it; each is
// set up in this run's own temporary folder before the application starts:
//   OMBRIX_TEST_FONTS      font files (":" between them): the font system
//                          sees only these fonts, with the system's own
//                          rules and aliases;
//   OMBRIX_TEST_THEME_FONT a font ("DejaVu Sans,12") that the qt6ct platform
//                          theme is set to give every application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TempFolder.h"
#include "gui/Program.h"

namespace {

bool WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    QTemporaryDir setup;
    const QByteArray fonts = qgetenv("OMBRIX_TEST_FONTS");
    if (!fonts.isEmpty()) {
        const QString folder = setup.filePath(QStringLiteral("fonts"));
        QDir().mkpath(folder);
        for (const QByteArray& f : fonts.split(':')) {
            if (f.isEmpty()) continue;
            const QString font = QString::fromLocal8Bit(f);
            if (!QFile::link(font, folder + QLatin1Char('/') + QFileInfo(font).fileName())) return 2;
        }
        QByteArray conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
        conf += "  <dir>" + folder.toLocal8Bit() + "</dir>\n";
        conf += "  <cachedir>" + setup.filePath(QStringLiteral("fontcache")).toLocal8Bit() + "</cachedir>\n";
        conf += "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
        const QString file = setup.filePath(QStringLiteral("fonts.conf"));
        if (!WriteText(file, conf)) return 2;
        qputenv("FONTCONFIG_FILE", file.toLocal8Bit());
    }
    const QByteArray themeFont = qgetenv("OMBRIX_TEST_THEME_FONT");
    if (!themeFont.isEmpty()) {
        const QString config = setup.filePath(QStringLiteral("config"));
        const QByteArray font = "\"" + themeFont + ",-1,5,50,0,0,0,0,0\"";
        if (!WriteText(config + QStringLiteral("/qt6ct/qt6ct.conf"),
                       "[Appearance]\nstyle=Fusion\n\n[Fonts]\ngeneral=" + font + "\nfixed=" + font + "\n"))
            return 2;
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    }

    QApplication app(argc, argv);
    ombrix::gui::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    ombrix::test::OwnCurrentFolder here;
    return RUN_ALL_TESTS();
}
