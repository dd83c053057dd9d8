#pragma once
// The running program's side of a hand-over: the messages of later starts,
// kept until the console window can open their files.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "app/HandOver.h"
#include "view/Hub.h"

namespace ombrix {
class frmConsole;
class ScriptDialect;
}  // namespace ombrix

namespace ombrix::view {

class HandOverInbox {
public:
    explicit HandOverInbox(const ScriptDialect& dialect) : dialect_(dialect) {}

    // A message from a later start: true when it is one of ours (it then
    // waits to be opened, and the sender may be told that it was taken).
    // Anything else is ignored.
    bool Receive(std::string_view bytes);
    // Whether Receive would keep `bytes` (checks only).
    bool Accepts(std::string_view bytes) const;
    bool Waiting() const { return !waiting_.empty(); }

    // Opens the waiting messages' files in `console`, in the order they came,
    // each as the program's own command line would have opened them (from
    // the folder that start was made in). Nothing while an operation runs
    // (a message box or dialog may be open): call it again once the hub is
    // idle. Gives the start-up id of the last message opened, to bring the
    // window to the front with; nullopt when none was opened.
    std::optional<std::string> Deliver(frmConsole& console, Hub& hub);

private:
    const ScriptDialect& dialect_;
    std::deque<HandOverMessage> waiting_;
    bool delivering_ = false;
};

}  // namespace ombrix::view
