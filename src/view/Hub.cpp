/*
 * Runs model operations with a nesting count, refreshes the registered views after each one, and
 * calls onIdle when the outermost has ended.
 */
#include "view/Hub.h"

#include <algorithm>

namespace ombrix::view {

void Hub::Route(const std::function<void()>& operation) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        // The destructor lowers the count even if the operation throws, so Busy cannot stay true.
        Depth running(depth_);
        operation();
    }
    RefreshAll();
    if (depth_ == 0 && onIdle) onIdle();
}

void Hub::RefreshAll() {
    // A view may close (and leave the list) while the others refresh.
    std::vector<Refreshable*> views = views_;
    for (Refreshable* v : views)
        if (std::find(views_.begin(), views_.end(), v) != views_.end()) v->Refresh();
}

void Hub::Add(Refreshable* view) { views_.push_back(view); }
// Must run before a view is destroyed, as the list holds plain pointers.
void Hub::Remove(Refreshable* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

}  // namespace ombrix::view
