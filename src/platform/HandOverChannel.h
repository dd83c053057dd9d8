#pragma once
// The channel between two runs of the program on the same settings, as the
// machine carries it (a local socket on Linux, a window message on Windows),
// and the limits of what it carries.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace ombrix {

// No message is longer than this; a longer one is not ours and is ignored.
inline constexpr std::size_t kHandOverLimit = 64 * 1024;
// The running program's answer once it has taken a message.
inline constexpr std::string_view kHandOverTaken = "taken\n";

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
