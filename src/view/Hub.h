#pragma once
// The routing of user input to the model: a view runs a model operation
// through the hub, and once the outermost operation has finished every open
// view refreshes itself from the model. Views never hold a rule of their own.
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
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
            windows_[form] = {window, ++made_};
        else
            windows_.erase(form);
    }
    // The window of `form`, or a null window.
    Window WindowOf(const Form* form) const {
        auto it = windows_.find(form);
        return it == windows_.end() ? Window{} : it->second.window;
    }
    // Every window noted but `except`, each once, the most recently noted
    // first: the order in which closing the main window unloads the others.
    std::vector<Window> OthersNewestFirst(const Window& except) const {
        std::vector<std::pair<unsigned long, Window>> all;
        for (const auto& [form, noted] : windows_)
            if (noted.window != except) all.emplace_back(noted.made, noted.window);
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Window> out;
        for (const auto& [made, window] : all)
            if (std::find(out.begin(), out.end(), window) == out.end()) out.push_back(window);
        return out;
    }

private:
    struct Noted {
        Window window;
        unsigned long made = 0;
    };
    std::map<const Form*, Noted> windows_;
    unsigned long made_ = 0;
};

}  // namespace ombrix::view
