#include "platform/posix/PathWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif

#include <cerrno>

namespace ombrix::posix {

namespace {

bool Lookup(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// An absolute path with no empty, "." or ".." part: the folders on its way are
// its leading parts, as written.
bool IsPlainAbsolute(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path.back() == '/') return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::size_t n = end - start;
        if (n == 0 || (n == 1 && path[start] == '.') || (n == 2 && path[start] == '.' && path[start + 1] == '.'))
            return false;
        start = end + 1;
    }
    return true;
}

#ifdef __linux__
// File systems whose every change is made through this machine's kernel, and
// so reported to its watches.
bool IsLocalFileSystem(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case TMPFS_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case RAMFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case REISERFS_SUPER_MAGIC:
        case 0x3153464aUL:  // JFS
        case 0xca451a4eUL:  // bcachefs
            return true;
        default:
            return false;
    }
}

constexpr std::uint32_t kWatched = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
#endif

}  // namespace

PathWatch::PathWatch() {
#ifdef __linux__
    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Polling the mount table reports a mount or unmount made since the last poll.
    mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mounts_ >= 0) {
        pollfd p{mounts_, POLLPRI, 0};
        ::poll(&p, 1, 0);
    }
    buffer_.resize(64 * 1024);
#endif
}

PathWatch::~PathWatch() {
    if (notify_ >= 0) ::close(notify_);
    if (mounts_ >= 0) ::close(mounts_);
}

void PathWatch::Forget(const std::string& folder, const std::string& name) {
    std::string through = folder == "/" ? std::string() : folder;
    if (!name.empty()) through += "/" + name;
    for (auto it = known_.lower_bound(through); it != known_.end() && it->compare(0, through.size(), through) == 0;) {
        // `through` itself, or a path below it (not a name that merely starts alike).
        if (it->size() == through.size() || (*it)[through.size()] == '/')
            it = known_.erase(it);
        else
            ++it;
    }
}

void PathWatch::TakeChanges() {
#ifdef __linux__
    pollfd p[2] = {{notify_, POLLIN, 0}, {mounts_, POLLPRI, 0}};
    if (::poll(p, 2, 0) <= 0) return;
    if (p[1].revents & (POLLPRI | POLLERR)) known_.clear();
    if (!(p[0].revents & POLLIN)) return;
    for (;;) {
        const ssize_t n = ::read(notify_, buffer_.data(), buffer_.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer_.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                known_.clear();
                continue;
            }
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) continue;
            Forget(folder->second, event->len ? std::string(event->name) : std::string());
            if (event->mask & IN_IGNORED) folders_.erase(folder);
        }
    }
#endif
}

bool PathWatch::WatchWay(const std::string& path) {
#ifdef __linux__
    for (std::size_t end = 0; end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string folder = end == 0 ? std::string("/") : path.substr(0, end);
        if (!IsLocalFileSystem(folder)) return false;
        const int wd = ::inotify_add_watch(notify_, folder.c_str(), kWatched);
        if (wd < 0) return false;  // a symbolic link, gone, or no watches left
        folders_[wd] = folder;
    }
    return IsLocalFileSystem(path);
#else
    (void)path;
    return false;
#endif
}

bool PathWatch::Exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (notify_ < 0 || mounts_ < 0) return Lookup(path);
    TakeChanges();
    if (known_.count(path)) return true;
    if (!IsPlainAbsolute(path)) return Lookup(path);
    // What is missing is not remembered (a missing name costs little to look up).
    if (!Lookup(path)) return false;
    // The watches first, then the lookup again: a change made after that
    // lookup is reported, one made before it is seen by it.
    if (!WatchWay(path)) return Lookup(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) return Lookup(path);
    known_.insert(path);
    return true;
}

}  // namespace ombrix::posix
