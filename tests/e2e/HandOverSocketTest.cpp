// The local socket of a hand-over, on the real system: a round trip, a socket
// left by a program that ended, a program that does not answer, another
// user's socket, and senders that the listener drops.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "TempFolder.h"
#include "platform/posix/HandOverSocket.h"

using namespace ombrix;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kName = "ombrix-0123456789abcdef";

// Serves `socket` on a thread of its own until stopped, keeping what came.
struct Server {
    explicit Server(HandOverSocket& s, bool keep = true) : socket(s) {
        thread = std::thread([this, keep] {
            while (!stop) {
                pollfd p{socket.descriptor(), POLLIN, 0};
                if (::poll(&p, 1, 20) > 0)
                    socket.Serve([keep](std::string_view) { return keep; },
                                 [this](std::string m) { received.push_back(std::move(m)); });
            }
        });
    }
    ~Server() { Stop(); }
    // Once stopped, `received` holds every message that came.
    void Stop() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    HandOverSocket& socket;
    std::vector<std::string> received;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// A raw connection to `path`, as something other than our sender would make.
int Connect(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    return fd;
}

// Leaves a socket at `path` that nobody listens on (its program has ended).
void LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
}

TEST(HandOverSocket, AMessageReachesTheListenerWhichAnswersThatItTookIt) {
    test::TempFolder folder;
    ::chmod(folder.str().c_str(), 0700);
    HandOverSocket first(folder.str()), second(folder.str());
    ASSERT_TRUE(first.Listen(kName));
    const std::string path = first.PathOf(kName);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "closed to every other user";
    const std::string message("one\0two\0", 8);
    {
        Server server(first);
        EXPECT_TRUE(second.Send(kName, message, 2000ms));
        EXPECT_TRUE(second.Send(kName, std::string(kHandOverLimit, 'x'), 2000ms));
        server.Stop();
        ASSERT_EQ(server.received.size(), 2u);
        EXPECT_EQ(server.received[0], message);
        EXPECT_EQ(server.received[1].size(), kHandOverLimit);
    }
    {
        Server refusing(first, false);
        EXPECT_FALSE(second.Send(kName, "not ours", 2000ms)) << "a message that is not taken is not handed over";
    }
    // Another name is another settings folder.
    EXPECT_FALSE(second.Send("ombrix-fedcba9876543210", message, 100ms));
}

TEST(HandOverSocket, NoAnswerWithinTheBoundCountsAsNoProgram) {
    test::TempFolder folder;
    HandOverSocket sender(folder.str());
    const std::string path = sender.PathOf(kName);
    struct Case {
        const char* what;
        std::function<void(HandOverSocket&)> setUp;
    };
    const Case cases[] = {
        {"no socket", [](HandOverSocket&) {}},
        {"a socket left by a program that ended", [&](HandOverSocket&) { LeaveStaleSocket(path); }},
        {"a program that listens but never answers (hung)", [](HandOverSocket& s) { ASSERT_TRUE(s.Listen(kName)); }},
    };
    for (const Case& t : cases) {
        HandOverSocket hung(folder.str());
        t.setUp(hung);
        const auto start = Clock::now();
        EXPECT_FALSE(sender.Send(kName, "message", 300ms)) << t.what;
        const auto took = Clock::now() - start;
        EXPECT_GE(took, 290ms) << t.what << ": a program still starting gets the whole bound";
        EXPECT_LT(took, 300ms + 1500ms) << t.what;
        ::unlink(path.c_str());
    }
    // The program that then holds the settings replaces a stale socket.
    LeaveStaleSocket(path);
    HandOverSocket next(folder.str());
    ASSERT_TRUE(next.Listen(kName));
    Server server(next);
    EXPECT_TRUE(sender.Send(kName, "message", 2000ms));
}

TEST(HandOverSocket, ASocketOfAnotherUserIsNeverUsed) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root, to give a socket to another user";
    test::TempFolder folder;
    HandOverSocket listener(folder.str()), sender(folder.str());
    ASSERT_TRUE(listener.Listen(kName));
    Server server(listener);
    ASSERT_EQ(::chown(listener.PathOf(kName).c_str(), 65534, 65534), 0);
    EXPECT_FALSE(sender.Send(kName, "message", 200ms));
    EXPECT_TRUE(server.received.empty());
}

TEST(HandOverSocket, TheListenerDropsSendersThatSendTooMuchOrNeverFinish) {
    test::TempFolder folder;
    HandOverSocket listener(folder.str());
    ASSERT_TRUE(listener.Listen(kName));
    const std::string path = listener.PathOf(kName);
    int read = 0, taken = 0;
    auto ours = [&](std::string_view) { return ++read, true; };
    auto take = [&](std::string) { ++taken; };

    const int tooMuch = Connect(path);
    const std::string big(kHandOverLimit + 1, 'x');
    std::thread writer([&] { (void)::send(tooMuch, big.data(), big.size(), MSG_NOSIGNAL); ::shutdown(tooMuch, SHUT_WR); });
    const int unfinished = Connect(path);
    ASSERT_EQ(::send(unfinished, "part", 4, MSG_NOSIGNAL), 4);
    const auto start = Clock::now();
    listener.Serve(ours, take, 200ms);
    writer.join();
    EXPECT_EQ(read, 0);
    EXPECT_EQ(taken, 0);
    EXPECT_LT(Clock::now() - start, 2s) << "a sender never holds the listener for long";
    char answer[16];
    EXPECT_LE(::recv(unfinished, answer, sizeof answer, MSG_DONTWAIT), 0) << "no answer to a dropped sender";
    ::close(tooMuch);
    ::close(unfinished);
    // Serving returns at once when nobody waits.
    listener.Serve(ours, take);
    EXPECT_EQ(read, 0);

    // A sender that gave up before the answer (the listener was hung) has
    // gone on alone: its message is not taken.
    const int gaveUp = Connect(path);
    ASSERT_EQ(::send(gaveUp, "late", 4, MSG_NOSIGNAL), 4);
    ::shutdown(gaveUp, SHUT_WR);
    ::close(gaveUp);
    listener.Serve(ours, take);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(taken, 0);
}

}  // namespace
