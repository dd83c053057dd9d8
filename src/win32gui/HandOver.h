#pragma once
// The Windows program's hand-over: the first program on a settings folder
// keeps a message-only window of the class "OmbrixHandOver", titled with the
// settings folder's hand-over name; a later start finds it, checks that it
// belongs to the same user, lets it come to the front and sends its message
// with WM_COPYDATA.
#include <functional>
#include <string>
#include <string_view>

#include "app/HandOver.h"
#include "win32gui/Windows.h"

namespace ombrix::win32 {

// WM_COPYDATA's dwData for a hand-over.
inline constexpr ULONG_PTR kHandOverTag = 0x4F6D6278;  // "Ombx"
// The answer of a program that took the message.
inline constexpr LRESULT kHandOverAnswer = 0x4F4B;
// Posted to the hand-over window to open what waits, once the program is idle.
inline constexpr UINT kDeliverHandOvers = WM_APP + 2;

class WindowHandOver : public HandOverChannel, public Window {
public:
    explicit WindowHandOver(HINSTANCE instance) : instance_(instance) {}
    ~WindowHandOver() override;

    bool Listen(const std::string& name) override;
    bool Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) override;

    // Whether a message is one the program takes (checks only), and what is
    // done with one that it took (after the sender has had its answer).
    std::function<bool(std::string_view)> ours;
    std::function<void(std::string)> take;
    // Runs when kDeliverHandOvers arrives.
    std::function<void()> deliver;
    void PostDeliver();

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HINSTANCE instance_;
};

// Whether the process of `window` runs as the same user as this one.
bool SameUser(HWND window);

}  // namespace ombrix::win32
