#pragma once
// The routing of user input to the model: a view runs a model operation
// through the hub, and once the outermost operation has finished every open
// view refreshes itself from the model. Views never hold a rule of their own.
#include <functional>
#include <vector>

namespace ombrix::view {

class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void Refresh() = 0;
};

class Hub {
public:
    // Runs a model operation, then refreshes every open view.
    void Route(const std::function<void()>& operation);
    void RefreshAll();
    // Whether an operation is running (a message box or a dialog of it may
    // be waiting for the user).
    bool Busy() const { return depth_ > 0; }
    // Called once the outermost operation has finished and the views are
    // refreshed.
    std::function<void()> onIdle;

    void Add(Refreshable* view);
    void Remove(Refreshable* view);

private:
    std::vector<Refreshable*> views_;
    int depth_ = 0;
};

}  // namespace ombrix::view
