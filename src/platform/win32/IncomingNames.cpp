#include "platform/win32/IncomingNames.h"

#include "platform/win32/Win.h"

#include <algorithm>

namespace ombrix {
namespace {

// `name` in the ANSI code page; `lossless` tells whether every character
// could be written there (no best-fit stand-ins, no default character).
std::string Narrow(const std::wstring& name, bool& lossless) {
    lossless = true;
    if (name.empty()) return {};
    const int size = static_cast<int>(name.size());
    // UTF-8 writes every character and takes neither the flag nor the
    // question whether a default character was used.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* askDefault = utf8 ? nullptr : &usedDefault;
    const int n = ::WideCharToMultiByte(CP_ACP, flags, name.data(), size, nullptr, 0, nullptr, askDefault);
    if (n <= 0) {
        lossless = false;
        return {};
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, name.data(), size, out.data(), n, nullptr, askDefault);
    // The conversion back must give the very same characters: a code page
    // without a default character could still map one onto another.
    lossless = !usedDefault && WideText(out) == name;
    return out;
}

// The short form of an existing file or folder, empty when it has none.
std::wstring ShortForm(const std::wstring& name) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetShortPathNameW(name.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.assign(n, L'\0');
    }
}

}  // namespace

std::wstring WideText(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, out.data(), n);
    return out;
}

std::string NameOutsideCodePageMessage(const std::string& shown, unsigned codePage) {
    return "The name \"" + shown + "\" holds characters that the system's language (code page " +
           std::to_string(codePage) +
           ") cannot write, and it has no short name that could stand for it. Please choose a file in a folder "
           "whose name the system's language can write, or rename the file or folder.";
}

Result<std::string> IncomingName(const std::wstring& name) {
    bool lossless = false;
    std::string ansi = Narrow(name, lossless);
    if (lossless) return ansi;
    // The short form names the same file in plain ASCII where the volume
    // keeps short names; a file that is not there yet has none.
    const std::wstring shortForm = ShortForm(name);
    const bool ascii = !shortForm.empty() &&
                       std::all_of(shortForm.begin(), shortForm.end(), [](wchar_t c) { return c > 0 && c < 0x80; });
    if (ascii) return std::string(shortForm.begin(), shortForm.end());
    // Shown as the code page writes it, "?" for each character it cannot
    // write (no look-alike letters in their place).
    return Failure{NameOutsideCodePageMessage(ansi, ::GetACP())};
}

}  // namespace ombrix
