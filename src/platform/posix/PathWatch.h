#pragma once
// Whether paths exist, remembered for as long as nothing on the way to them
// has changed. Each keystroke in a panel with include folders asks about every
// folder; walking a deep path each time is the keystroke's main cost. A path
// is remembered only where the system reports every change that could alter
// the answer: each folder on the way is watched (an entry made, removed or
// renamed, its attributes or access rights changed, the folder itself removed
// or moved), the table of mounts is watched, and the folders are on a local
// file system. Anything else (a symbolic link on the way, a network file
// system, no watches to be had) is looked up every time, as before.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ombrix::posix {

class PathWatch {
public:
    PathWatch();
    ~PathWatch();
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // Whether `path` names something that exists (stat succeeds), as a
    // lookup made now would say.
    bool Exists(const std::string& path);

private:
    // Reads what changed since the last call and forgets the paths it touches.
    void TakeChanges();
    // Forgets the paths through `folder` (its entry `name`, or all of it).
    void Forget(const std::string& folder, const std::string& name);
    // Watches every folder on the way to `path`; false when one cannot be
    // watched soundly.
    bool WatchWay(const std::string& path);

    std::mutex mutex_;
    int notify_ = -1;  // the change notices
    int mounts_ = -1;  // the mount table, which signals a change of mounts
    std::map<int, std::string> folders_;  // watch -> folder
    std::set<std::string> known_;         // paths that exist
    std::vector<char> buffer_;
};

}  // namespace ombrix::posix
