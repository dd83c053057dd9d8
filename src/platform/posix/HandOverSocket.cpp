#include "platform/posix/HandOverSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/posix/PosixPlatform.h"

namespace ombrix {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` is ready for `events` or the deadline has passed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Whether the program at the other end of `fd` runs as this user.
bool PeerIsThisUser(int fd) {
#if defined(SO_PEERCRED)
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
#endif
}

bool Address(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Reads until the other end has finished, `limit` + 1 bytes have come, or
// the deadline. false when it did not finish in time.
bool ReadAll(int fd, std::string& out, std::size_t limit, Clock::time_point deadline) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return true;
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            if (out.size() > limit) return true;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!WaitFor(fd, POLLIN, deadline)) return false;
    }
}

bool WriteAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

// A socket at `path` that this user made.
bool IsOwnSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

HandOverSocket::HandOverSocket(std::string folder) : folder_(std::move(folder)) {}

HandOverSocket::~HandOverSocket() {
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(listening_.c_str());
    }
}

std::string HandOverSocket::PathOf(const std::string& name) const {
    std::string folder = folder_;
    if (folder.empty()) {
        auto run = PosixPlatform::UserRunFolder();
        if (!run) return {};
        folder = run.value();
    }
    const std::string path = folder + "/" + name + ".sock";
    sockaddr_un address;
    return Address(path, address) ? path : std::string();
}

bool HandOverSocket::Listen(const std::string& name) {
    if (listener_ >= 0) return true;
    const std::string path = PathOf(name);
    sockaddr_un address;
    if (!Address(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // What lies there is a socket of a program that has ended: the program
    // that holds the settings (this one) is the only one that listens.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    listener_ = fd;
    listening_ = path;
    return true;
}

bool HandOverSocket::Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    const std::string path = PathOf(name);
    sockaddr_un address;
    if (!Address(path, address)) return false;
    for (;;) {
        // A program that holds the settings but does not listen yet is still
        // starting: try again until the bound.
        if (IsOwnSocket(path)) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0) return false;
            int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            if (rc != 0 && (errno == EINPROGRESS || errno == EAGAIN) && WaitFor(fd, POLLOUT, deadline)) {
                int err = 0;
                socklen_t size = sizeof err;
                rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) == 0 && err == 0 ? 0 : -1;
            }
            if (rc == 0) {
                std::string answer;
                const bool taken = PeerIsThisUser(fd) && WriteAll(fd, message, deadline) &&
                                   ::shutdown(fd, SHUT_WR) == 0 &&
                                   ReadAll(fd, answer, kHandOverTaken.size(), deadline) && answer == kHandOverTaken;
                ::close(fd);
                return taken;
            }
            ::close(fd);
        }
        if (MillisecondsLeft(deadline) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, MillisecondsLeft(deadline))));
    }
}

void HandOverSocket::Serve(const std::function<bool(std::string_view)>& ours,
                           const std::function<void(std::string)>& take, std::chrono::milliseconds readBound) {
    if (listener_ < 0) return;
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // nothing waits
        }
        std::string message;
        const Clock::time_point deadline = Clock::now() + readBound;
        // A sender that gave up waiting has closed its end: the answer then
        // fails, and the sender has gone on without us.
        if (PeerIsThisUser(fd) && ReadAll(fd, message, kHandOverLimit, deadline) && message.size() <= kHandOverLimit &&
            ours(message) && WriteAll(fd, kHandOverTaken, deadline)) {
            ::close(fd);
            take(std::move(message));
            continue;
        }
        ::close(fd);
    }
}

}  // namespace ombrix
