#include "platform/CodePage.h"

#include <cstring>

namespace ombrix {

CodePage CodePage::DoubleByte(unsigned number, const std::array<bool, 256>& leads) {
    CodePage cp;
    cp.number_ = number;
    cp.leads_ = leads;
    // ASCII and NUL are never lead bytes, whatever the table says: a name's
    // separators and quotes stay what they are.
    for (int c = 0; c < 0x80; ++c) cp.leads_[static_cast<std::size_t>(c)] = false;
    bool any = false;
    for (bool b : cp.leads_) any = any || b;
    cp.kind_ = any ? Kind::DoubleByte : Kind::SingleByte;
    return cp;
}

CodePage CodePage::DoubleByte(unsigned number, std::initializer_list<std::array<unsigned char, 2>> leadRanges) {
    std::array<bool, 256> leads{};
    for (const auto& range : leadRanges)
        for (unsigned c = range[0]; c <= range[1]; ++c) leads[c] = true;
    return DoubleByte(number, leads);
}

CodePage CodePage::Utf8() {
    CodePage cp;
    cp.kind_ = Kind::Utf8;
    cp.number_ = 65001;
    return cp;
}

std::size_t CodePage::Utf8CharSize(std::string_view text, std::size_t at) const {
    // A lead byte and as many continuation bytes as it announces (where they
    // are there); a stray continuation byte is a character of its own.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t size = 1;
    while (size < wanted && at + size < text.size() && (byte(at + size) & 0xC0) == 0x80) ++size;
    return size;
}

bool CodePage::IsCharStart(std::string_view text, std::size_t at) const {
    switch (kind_) {
        case Kind::SingleByte: return true;
        case Kind::Utf8: return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        case Kind::DoubleByte: break;
    }
    // A byte that is no lead byte always ends a character, so a character
    // begins right after it: the number of lead bytes between `at` and the
    // nearest other byte before it tells whether `at` is the second byte of
    // the last of them. (A NUL is no lead byte, so a lead byte before a NUL
    // never pairs with it here either.)
    std::size_t leads = 0;
    while (leads < at && leads_[static_cast<unsigned char>(text[at - 1 - leads])]) ++leads;
    return leads % 2 == 0;
}

std::size_t CodePage::Characters(std::string_view text) const {
    if (kind_ == Kind::SingleByte) return text.size();
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += CharSize(text, at)) ++n;
    return n;
}

bool CodePage::HasMoreCharactersThan(std::string_view text, std::size_t count) const {
    if (text.size() <= count) return false;
    if (kind_ == Kind::SingleByte) return true;
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += CharSize(text, at))
        if (++n > count) return true;
    return false;
}

std::size_t CodePage::LastOf(std::string_view text, char c) const {
    // No byte of a long UTF-8 character is ASCII, so a search from the end
    // finds only whole characters there, as in a single-byte code page.
#ifdef __GLIBC__
    const void* found = ::memrchr(text.data(), c, text.size());
    const std::size_t last =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
#else
    const std::size_t last = text.rfind(c);
#endif
    if (last == std::string_view::npos || IsCharStart(text, last)) return last;
    // In a double-byte code page the byte found was the second byte of a
    // character: the characters before it are walked from the start (a name
    // of such characters would otherwise be searched once for each).
    std::size_t at = std::string_view::npos;
    for (std::size_t i = 0; i < last;) {
        const std::size_t size = CharSize(text, i);
        if (size == 1 && text[i] == c) at = i;
        i += size;
    }
    return at;
}

std::size_t CodePage::FirstOf(std::string_view text, char c, std::size_t from) const {
    for (std::size_t at = text.find(c, from); at != std::string_view::npos; at = text.find(c, at + 1))
        if (IsCharStart(text, at)) return at;
    return std::string_view::npos;
}

bool CodePage::EndsWith(std::string_view text, char c) const {
    return !text.empty() && text.back() == c && IsCharStart(text, text.size() - 1);
}

std::size_t CodePage::TrailingRun(std::string_view text, char c) const {
    std::size_t n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == c && IsCharStart(text, text.size() - 1 - n)) ++n;
    return n;
}

std::string CodePage::AsciiLower(std::string text) const {
    Find(text, [&](std::size_t at, std::size_t size) {
        if (size == 1 && text[at] >= 'A' && text[at] <= 'Z') text[at] = static_cast<char>(text[at] - 'A' + 'a');
        return false;
    });
    return text;
}

}  // namespace ombrix
