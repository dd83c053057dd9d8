// Takes the settings lock of the folder named by its one argument, as the
// program does at its start, and then waits until it is ended from outside.
// Exits 2 when it could not take the lock.
#include "platform/win32/Win.h"

#include <string>

#include "app/Settings.h"
#include "platform/win32/Win32Platform.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    ombrix::Win32Platform platform;
    auto held = platform.HoldLock(std::string(argv[1]) + "\\" + ombrix::kSettingsLockName);
    if (!held || !held.value()) return 2;
    ::Sleep(INFINITE);
    return 0;
}
