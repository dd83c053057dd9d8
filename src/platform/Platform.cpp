#include "platform/Platform.h"

namespace ombrix {

std::string Platform::DataFolder() const {
    std::string program = ProgramFolder();
    if (!IsSystemInstall(program) && CanMakeFilesIn(program)) return program;
    std::string user = UserFolder();
    return user.empty() ? program : user;
}

}  // namespace ombrix
