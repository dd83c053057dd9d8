#include "gui/QtGeometryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/UserInterface.h"
#include "gui/FormView.h"

namespace ombrix::gui {
namespace {

// The store's file in the configuration folder `config`: in the program's
// own folder there, beside its settings file when it is installed for all
// users (`folder` "ombrix"); earlier versions used "Ombrix".
QString StoreFile(const QString& config, const QString& folder) {
    return config + QLatin1Char('/') + folder + QLatin1Char('/') + QString::fromLatin1(kAppTitle) +
           QStringLiteral(".conf");
}

}  // namespace

QtGeometryStore::QtGeometryStore()
    : QtGeometryStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), MoveOldStore{}) {}

QtGeometryStore::QtGeometryStore(const QString& configFolder, MoveOldStore)
    : settings_(std::make_unique<QSettings>(StoreFile(configFolder, QStringLiteral("ombrix")), QSettings::IniFormat)) {
    // The store of an earlier version is read once and moved here; on a
    // system that ignores the case of names both are the same file.
    const QString oldFile = StoreFile(configFolder, QStringLiteral("Ombrix"));
    const QFileInfo oldInfo(oldFile);
    if (!oldInfo.isFile() || oldInfo.canonicalFilePath() == QFileInfo(settings_->fileName()).canonicalFilePath())
        return;
    if (settings_->allKeys().isEmpty()) {
        QSettings old(oldFile, QSettings::IniFormat);
        for (const QString& key : old.allKeys()) settings_->setValue(key, old.value(key));
        settings_->sync();
        if (settings_->status() != QSettings::NoError) return;  // the old store stays until it can be moved
    }
    QFile::remove(oldFile);
    QDir().rmdir(oldInfo.absolutePath());  // only when nothing else is left in it
}

QtGeometryStore::QtGeometryStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

std::optional<std::string> QtGeometryStore::Read(const std::string& section, const std::string& key) const {
    const QString name = ToQt(section) + QLatin1Char('/') + ToQt(key);
    const QVariant v = settings_->value(name);
    if (!v.isValid()) return std::nullopt;
    return FromQt(v.toString());
}

void QtGeometryStore::Write(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(ToQt(section) + QLatin1Char('/') + ToQt(key), ToQt(value));
    settings_->sync();
}

QString QtGeometryStore::fileName() const { return settings_->fileName(); }

}  // namespace ombrix::gui
