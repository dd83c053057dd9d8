#pragma once
// The per-user application settings store, kept with QSettings under the
// application title.
#include <QSettings>
#include <QString>
#include <memory>

#include "app/App.h"

namespace ombrix::gui {

class QtGeometryStore : public GeometryStore {
public:
    // The user's own store for this program.
    QtGeometryStore();
    // A store in this file (tests).
    explicit QtGeometryStore(const QString& iniFile);

    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    void Write(const std::string& section, const std::string& key, const std::string& value) override;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace ombrix::gui
