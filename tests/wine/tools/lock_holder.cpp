// Takes the settings lock of the folder named by its one argument, as the
// program does at its start, and then waits until it is ended from outside.
// Exits 2 when it could not take the lock within five seconds.
#include "platform/win32/Win.h"

#include <string>

#include "app/Settings.h"
#include "platform/win32/Win32Platform.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    ombrix::Win32Platform platform;
    // The test looks again and again whether the lock is taken, each look
    // holding it for an instant: a look can come first, so try for a while.
    const std::string lock = std::string(argv[1]) + "\\" + ombrix::kSettingsLockName;
    auto held = platform.HoldLock(lock);
    for (int tries = 0; tries < 250 && held && !held.value(); ++tries) {
        ::Sleep(20);
        held = platform.HoldLock(lock);
    }
    if (!held || !held.value()) return 2;
    ::Sleep(INFINITE);
    return 0;
}
