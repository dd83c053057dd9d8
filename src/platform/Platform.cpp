/*
 * Derives both default answers from other virtual calls, which each platform supplies or
 * overrides.
 */
#include "platform/Platform.h"

namespace ombrix {

std::string Platform::DataFolder() const {
    std::string program = ProgramFolder();
    // The order matters: CanMakeFilesIn is never asked about a system install.
    if (!IsSystemInstall(program) && CanMakeFilesIn(program)) return program;
    std::string user = UserFolder();
    return user.empty() ? program : user;
}

Platform::ShortForm Platform::ShortPathForm(const std::string& path, std::string& shortName) const {
    // Overwritten in every case, even for Missing and Same.
    shortName = ShortPathName(path);
    if (shortName.empty()) return ShortForm::Missing;
    return shortName == path ? ShortForm::Same : ShortForm::Other;
}

}  // namespace ombrix
