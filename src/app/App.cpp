#include "app/App.h"

namespace ombrix {

SettingsPlace App::PlaceOf(const Platform& p) {
    SettingsPlace where{p.DataFolder(), p.Dialect().Separator(), p.Dialect().HasDrives()};
    if (p.ProgramFolder() != where.folder) where.sharedFolder = p.ProgramFolder();
    return where;
}

void App::Load() {
    const std::string lock = LockPath();
    // A lock that cannot be taken at all (a folder that has no locks) leaves
    // the programs on these settings side by side: loading and saving then
    // touch nothing that another program's save still owns.
    auto held = platform.HoldLock(lock);
    const bool elsewhere = held && !held.value();
    LoadOutcome outcome = LoadSettings(settings, platform, ui, place, LoadOptions{!elsewhere, held && held.value()});
    savesSettings = outcome.saveAllowed && !elsewhere;
    if (elsewhere)
        ui.Message("Another copy of Ombrix is already using the settings in '" + place.folder +
                       "'. Settings changed in this copy will not be saved, so that they cannot overwrite those of "
                       "the other copy.",
                   MessageIcon::Exclamation);
}

bool App::HandOver(const std::vector<std::string>& files, const std::string& startupId, HandOverChannel& channel) {
    // The lock says who runs on these settings; a folder without locks has
    // no way to tell, and each start there runs on its own.
    auto held = platform.HoldLock(LockPath());
    if (!held) return false;
    const std::string name = HandOverName(place);
    if (held.value()) {
        channel.Listen(name);
        return false;
    }
    const std::string message = EncodeHandOver({platform.CurrentFolder(), files, startupId});
    return !message.empty() && channel.Send(name, message, kHandOverBound);
}

}  // namespace ombrix
