#pragma once
// The per-user application settings store, kept with QSettings under the
// application title, in the user's configuration folder for Ombrix
// (~/.config/ombrix, where an installed program keeps its settings file).
#include <QSettings>
#include <QString>
#include <memory>

#include "app/App.h"

namespace ombrix::gui {

class QtGeometryStore : public GeometryStore {
public:
    // The user's own store for this program.
    QtGeometryStore();
    // The store in `configFolder`/ombrix; a store of an earlier version in
    // `configFolder`/Ombrix is moved there first (tests).
    struct MoveOldStore {};
    QtGeometryStore(const QString& configFolder, MoveOldStore);
    // A store in this file (tests).
    explicit QtGeometryStore(const QString& iniFile);

    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    void Write(const std::string& section, const std::string& key, const std::string& value) override;
    // The store's file.
    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace ombrix::gui
