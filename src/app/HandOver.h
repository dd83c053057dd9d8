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

// No message is longer than this; a longer one is not ours and is ignored.
inline constexpr std::size_t kHandOverLimit = 64 * 1024;
// How long a second start waits for the running program to take its files.
// A program that does not answer by then (hung, or stopped) counts as absent.
inline constexpr std::chrono::milliseconds kHandOverBound{2000};
// The running program's answer once it has taken a message.
inline constexpr std::string_view kHandOverTaken = "taken\n";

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

// How a view reaches the other program on the same settings (a local socket
// on Linux, a window message on Windows).
class HandOverChannel {
public:
    virtual ~HandOverChannel() = default;
    // Starts taking hand-overs under `name` (replacing what a program that
    // ended left there). false when it cannot: this program then runs alone.
    virtual bool Listen(const std::string& name) = 0;
    // Gives `message` to the program of this user that listens under `name`.
    // true once that program has answered that it took it, within `bound`;
    // false when there is none, it is another user's, or it did not answer.
    virtual bool Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) = 0;
};

}  // namespace ombrix
