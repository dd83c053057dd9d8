#pragma once
// The platform of the machine the program runs on.
#include <memory>

#include "platform/Platform.h"

namespace ombrix {

std::unique_ptr<Platform> MakeNativePlatform();

}  // namespace ombrix
