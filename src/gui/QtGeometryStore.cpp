#include "gui/QtGeometryStore.h"

#include "app/UserInterface.h"
#include "gui/FormView.h"

namespace ombrix::gui {

QtGeometryStore::QtGeometryStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ombrix"),
                                            QString::fromLatin1(kAppTitle))) {}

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

}  // namespace ombrix::gui
