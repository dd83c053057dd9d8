#pragma once
// The local socket through which a later start hands its files to the
// program that runs on the same settings (Linux). It lies in the
// user's private run folder, is closed to every other user, and each end
// checks that the other is a program of the same user.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/HandOverChannel.h"

namespace ombrix {

class HandOverSocket : public HandOverChannel {
public:
    // `folder`: where the sockets lie (empty: the user's run folder,
    // PosixPlatform::UserRunFolder).
    explicit HandOverSocket(std::string folder = {});
    ~HandOverSocket() override;
    HandOverSocket(const HandOverSocket&) = delete;
    HandOverSocket& operator=(const HandOverSocket&) = delete;

    // Listens at the socket of `name`, in place of whatever is there (the
    // socket of a program that ended: only the program that holds the
    // settings listens). The socket is removed again when this ends.
    bool Listen(const std::string& name) override;
    // Connects to the socket of `name` (waiting for a program that is still
    // starting), sends `message` and waits for the answer, all within
    // `bound`. Only a socket of this user, and a listener of this user.
    bool Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) override;

    // The listening socket's descriptor, to watch for connections; -1 when
    // not listening.
    int descriptor() const { return listener_; }
    // Takes every connection that waits: reads its message (a sender that
    // does not finish it within `readBound`, sends more than kHandOverLimit
    // bytes or is another user's is dropped). A message that `ours` accepts
    // is answered kHandOverTaken, and once the answer has gone out (the
    // sender is still waiting for it) it is given to `take`. Never waits
    // for a connection.
    void Serve(const std::function<bool(std::string_view message)>& ours,
               const std::function<void(std::string message)>& take,
               std::chrono::milliseconds readBound = std::chrono::milliseconds(250));

    // Where the socket of `name` lies; empty when the folder cannot be had
    // or the path is too long for a socket.
    std::string PathOf(const std::string& name) const;

private:
    std::string folder_;
    std::string listening_;
    int listener_ = -1;
};

}  // namespace ombrix
