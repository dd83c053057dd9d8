// A stand-in for the compiler in the start benchmark: says that it has
// started by writing one byte to the pipe named by OMBRIX_BENCH_STARTED, then
// ends at once. Started from a script, it also ends the script's shell, so
// that the terminal window closes instead of waiting for Enter.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

int main() {
    if (const char* pipe = std::getenv("OMBRIX_BENCH_STARTED")) {
        const int fd = ::open(pipe, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const char byte = 's';
            if (::write(fd, &byte, 1) != 1) return 1;
            ::close(fd);
        }
    }
    const pid_t parent = ::getppid();
    char exe[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(parent) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), exe, sizeof exe - 1);
    if (n > 0) {
        const char* name = std::strrchr(exe, '/');
        name = name ? name + 1 : exe;
        if (std::strcmp(name, "dash") == 0 || std::strcmp(name, "sh") == 0 || std::strcmp(name, "bash") == 0)
            ::kill(parent, SIGKILL);
    }
    return 0;
}
