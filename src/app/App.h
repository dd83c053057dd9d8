#pragma once
// The program's shared context: the one settings record, the machine and the
// user-interface channel, and where the settings file lives.
#include <optional>
#include <string>

#include "app/Settings.h"
#include "app/UserInterface.h"
#include "platform/Platform.h"
#include "platform/ScriptDialect.h"

namespace ombrix {

// The per-user application settings store (window geometry), by section and key.
class GeometryStore {
public:
    virtual ~GeometryStore() = default;
    virtual std::optional<std::string> Read(const std::string& section, const std::string& key) const = 0;
    virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

struct App {
    App(Platform& p, UserInterface& u, SettingsPlace where) : platform(p), ui(u), place(std::move(where)) {}
    App(Platform& p, UserInterface& u)
        : platform(p), ui(u), place{p.DataFolder(), p.Dialect().Separator(), p.Dialect().HasDrives()} {}

    Settings settings;
    Platform& platform;
    UserInterface& ui;
    SettingsPlace place;

    void Load() { LoadSettings(settings, platform, ui, place); }
    bool Save() { return SaveSettings(settings, platform, ui, place); }
};

}  // namespace ombrix
