#include "view/HandOverInbox.h"

#include "console/Console.h"

namespace ombrix::view {

bool HandOverInbox::Receive(std::string_view bytes) {
    std::optional<HandOverMessage> message = DecodeHandOver(bytes, dialect_);
    if (!message) return false;
    waiting_.push_back(std::move(*message));
    return true;
}

bool HandOverInbox::Accepts(std::string_view bytes) const { return DecodeHandOver(bytes, dialect_).has_value(); }

std::optional<std::string> HandOverInbox::Deliver(frmConsole& console, Hub& hub) {
    std::optional<std::string> startupId;
    // A message box of one delivery lets the next message arrive (and ask
    // for delivery) before it has closed: that one waits its turn.
    if (delivering_) return startupId;
    delivering_ = true;
    while (!waiting_.empty() && !hub.Busy()) {
        HandOverMessage message = std::move(waiting_.front());
        waiting_.pop_front();
        startupId = message.startupId;
        hub.Route([&] { console.OpenCommandLineFiles(message.files, message.currentFolder); });
    }
    delivering_ = false;
    return startupId;
}

}  // namespace ombrix::view
