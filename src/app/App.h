#pragma once
// The program's shared context: the one settings record, the machine and the
// user-interface channel, and where the settings file lives.
#include <optional>
#include <string>
#include <vector>

#include "app/HandOver.h"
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
    App(Platform& p, UserInterface& u) : platform(p), ui(u), place(PlaceOf(p)) {}

    Settings settings;
    Platform& platform;
    UserInterface& ui;
    SettingsPlace place;
    // Whether this run saves its settings: not when they could not be read,
    // nor while another program holds them.
    bool savesSettings = true;

    // Takes the settings folder's lock for this run, then reads the settings.
    // A second program on the same settings is told that it will not save
    // them, so that it cannot overwrite those of the first.
    void Load();
    // At start, before any window opens. When another program holds these
    // settings, gives it `files` (as typed, with this process's current
    // folder and the launcher's `startupId`) through `channel`: true when it
    // took them, and this start is to end. Otherwise this start runs as
    // usual, and when it holds the settings it takes the hand-overs of later
    // starts. A program that does not answer within kHandOverBound counts
    // as absent.
    bool HandOver(const std::vector<std::string>& files, const std::string& startupId, HandOverChannel& channel);
    // Saves the settings; a run that does not save them has nothing to do.
    bool Save() { return !savesSettings || SaveSettings(settings, platform, ui, place); }

    // Where the settings live on this machine.
    static SettingsPlace PlaceOf(const Platform& p);

private:
    std::string LockPath() const { return place.folder + place.separator + kSettingsLockName; }
};

}  // namespace ombrix
