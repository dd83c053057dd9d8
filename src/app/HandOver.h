#pragma once
// One running program per settings folder: a second start on the same
// settings hands its files to the program that runs (which opens them as its
// own command line would) and ends, instead of opening a second window that
// could not save. The message between the two, and the decision at start.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "platform/HandOverChannel.h"

namespace ombrix {

class ScriptDialect;

// What a second start hands over: the folder it was started from (relative
// names are taken from there), the file names as typed, and the start-up id
// that the desktop's launcher gave it (empty when none), with which the
// running window may come to the front.
struct HandOverMessage {
    std::string currentFolder;
    std::vector<std::string> files;
    std::string startupId;
    bool operator==(const HandOverMessage&) const = default;
};

// How long a second start waits for the running program to take its files.
// A program that does not answer by then (hung, or stopped) counts as absent.
inline constexpr std::chrono::milliseconds kHandOverBound{2000};

// The message's bytes: a header, then each field ending with a zero byte
// (no file name or folder can hold one), the number of files before them.
// Empty when the message would be longer than kHandOverLimit.
std::string EncodeHandOver(const HandOverMessage& message);
// The message in `bytes`, or nullopt when they are not a whole message of
// ours: another header, a field missing or left over, a folder that is not
// absolute in `dialect`, or more than kHandOverLimit bytes.
std::optional<HandOverMessage> DecodeHandOver(std::string_view bytes, const ScriptDialect& dialect);

// The name under which the program on the settings in `place` takes
// hand-overs: the same for every start on that folder, another for every
// other folder (letter case and "/" or "\" do not matter where names have
// drives). Plain letters and digits, usable as a socket's or a window's name.
std::string HandOverName(const SettingsPlace& place);


}  // namespace ombrix
