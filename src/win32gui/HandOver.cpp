#include "win32gui/HandOver.h"

#include <cstring>
#include <memory>
#include <thread>

namespace ombrix::win32 {
namespace {

// What a hand-over's WM_COPYDATA carries: the tick by which the sender stops
// waiting (GetTickCount64, the same clock for every program), then the
// message. A message that comes later than that is not taken: its sender has
// gone on without it.
struct Envelope {
    unsigned long long deadline;
};

// The user of the process `pid`, as a SID copied out of its token.
std::unique_ptr<unsigned char[]> UserOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<unsigned char[]> out;
    if (size > 0) {
        out = std::make_unique<unsigned char[]>(size);
        if (!GetTokenInformation(token, TokenUser, out.get(), size, &size)) out.reset();
    }
    CloseHandle(token);
    return out;
}

}  // namespace

bool SameUser(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == 0) return false;
    if (pid == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    auto theirs = UserOf(process);
    CloseHandle(process);
    auto mine = UserOf(GetCurrentProcess());
    if (!theirs || !mine) return false;
    return EqualSid(reinterpret_cast<TOKEN_USER*>(theirs.get())->User.Sid,
                    reinterpret_cast<TOKEN_USER*>(mine.get())->User.Sid) != FALSE;
}

WindowHandOver::~WindowHandOver() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool WindowHandOver::Listen(const std::string& name) {
    if (hwnd_) return true;
    // Message-only: never shown, never in the task bar, found only by
    // programs on this desktop.
    return CreateAs(0, kHandOverClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, instance_) != nullptr;
}

void WindowHandOver::PostDeliver() {
    if (hwnd_) PostMessageA(hwnd_, kDeliverHandOvers, 0, 0);
}

bool WindowHandOver::Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) {
    const unsigned long long start = GetTickCount64();
    const unsigned long long deadline = start + static_cast<unsigned long long>(bound.count());
    std::string data(sizeof(Envelope), '\0');
    const Envelope envelope{deadline};
    std::memcpy(data.data(), &envelope, sizeof envelope);
    data += message;
    for (;;) {
        // A program that holds the settings but has no window yet is still
        // starting: look again until the bound.
        HWND target = FindWindowExA(HWND_MESSAGE, nullptr, kHandOverClass, name.c_str());
        if (target && SameUser(target)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(target, &pid);
            // The program that runs may bring its window to the front: this
            // start has the user's last input.
            AllowSetForegroundWindow(pid);
            COPYDATASTRUCT copy{kHandOverTag, static_cast<DWORD>(data.size()), data.data()};
            const unsigned long long now = GetTickCount64();
            const UINT left = now < deadline ? static_cast<UINT>(deadline - now) : 1;
            DWORD_PTR answer = 0;
            const LRESULT sent = SendMessageTimeoutA(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                                     SMTO_ABORTIFHUNG | SMTO_BLOCK, left, &answer);
            return sent != 0 && answer == static_cast<DWORD_PTR>(kHandOverAnswer);
        }
        if (target) return false;  // another user's
        if (GetTickCount64() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

LRESULT WindowHandOver::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDeliverHandOvers) {
        if (deliver) deliver();
        return 0;
    }
    if (message != WM_COPYDATA) return Window::Handle(message, wParam, lParam);
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!copy || copy->dwData != kHandOverTag || copy->cbData < sizeof(Envelope) ||
        copy->cbData > sizeof(Envelope) + kHandOverLimit || !copy->lpData)
        return FALSE;
    Envelope envelope{};
    std::memcpy(&envelope, copy->lpData, sizeof envelope);
    if (GetTickCount64() > envelope.deadline) return FALSE;  // its sender no longer waits
    std::string_view text(static_cast<const char*>(copy->lpData) + sizeof(Envelope), copy->cbData - sizeof(Envelope));
    if (!ours || !ours(text)) return FALSE;
    // Only kept here; its files are opened from a posted message, once the
    // sender has its answer: whatever they show must not keep it waiting.
    if (take) take(std::string(text));
    return kHandOverAnswer;
}

}  // namespace ombrix::win32
