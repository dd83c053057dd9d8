#pragma once
// The routing of user input to the model: a view runs a model operation
// through the hub, and once the outermost operation has finished every open
// view refreshes itself from the model. Views never hold a rule of their own.
#include <functional>
#include <map>
#include <vector>

namespace ombrix {
class Form;
}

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

// The window that shows each open form (a dialog's owner), as a view's
// toolkit holds a window.
template <class Window>
class WindowMap {
public:
    // Notes the window of `form`; a null window forgets it.
    void SetWindow(const Form* form, Window window) {
        if (window)
            windows_[form] = window;
        else
            windows_.erase(form);
    }
    // The window of `form`, or a null window.
    Window WindowOf(const Form* form) const {
        auto it = windows_.find(form);
        return it == windows_.end() ? Window{} : it->second;
    }

private:
    std::map<const Form*, Window> windows_;
};

}  // namespace ombrix::view
