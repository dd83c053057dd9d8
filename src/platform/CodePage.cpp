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

std::size_t CodePage::LongCharSize(std::string_view text, std::size_t at) const {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (kind_ == Kind::DoubleByte) return leads_[byte(at)] && at + 1 < text.size() && text[at + 1] != '\0' ? 2 : 1;
    // UTF-8: a lead byte and as many continuation bytes as it announces
    // (where they are there); a stray continuation byte is a character of
    // its own.
    const unsigned lead = byte(at);
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t size = 1;
    while (size < wanted && at + size < text.size() && (byte(at + size) & 0xC0) == 0x80) ++size;
    return size;
}

std::size_t CodePage::Characters(std::string_view text) const {
    if (kind_ == Kind::SingleByte) return text.size();
    std::size_t n = 0;
    Find(text, [&](std::size_t, std::size_t) {
        ++n;
        return false;
    });
    return n;
}

std::size_t CodePage::LastOf(std::string_view text, char c) const {
    // No byte of a long UTF-8 character is ASCII, so a search from the end
    // finds only whole characters there, as in a single-byte code page.
    if (kind_ != Kind::DoubleByte) {
#ifdef __GLIBC__
        const void* at = ::memrchr(text.data(), c, text.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
#else
        return text.rfind(c);
#endif
    }
    // A second byte can be `c`: only a walk from the start tells. A text
    // without `c` at all needs none.
    if (std::memchr(text.data(), c, text.size()) == nullptr) return std::string_view::npos;
    std::size_t last = std::string_view::npos;
    Find(text, [&](std::size_t at, std::size_t size) {
        if (size == 1 && text[at] == c) last = at;
        return false;
    });
    return last;
}

std::size_t CodePage::FirstOf(std::string_view text, char c, std::size_t from) const {
    if (kind_ != Kind::DoubleByte) return text.find(c, from);
    for (std::size_t at = from; at < text.size();) {
        const std::size_t size = CharSize(text, at);
        if (size == 1 && text[at] == c) return at;
        at += size;
    }
    return std::string_view::npos;
}

bool CodePage::EndsWith(std::string_view text, char c) const { return TrailingRun(text, c) > 0; }

std::size_t CodePage::TrailingRun(std::string_view text, char c) const {
    if (kind_ != Kind::DoubleByte) {
        std::size_t n = 0;
        while (n < text.size() && text[text.size() - 1 - n] == c) ++n;
        return n;
    }
    std::size_t run = 0;
    Find(text, [&](std::size_t at, std::size_t size) {
        run = size == 1 && text[at] == c ? run + 1 : 0;
        return false;
    });
    return run;
}

std::string CodePage::AsciiLower(std::string text) const {
    Find(text, [&](std::size_t at, std::size_t size) {
        if (size == 1 && text[at] >= 'A' && text[at] <= 'Z') text[at] = static_cast<char>(text[at] - 'A' + 'a');
        return false;
    });
    return text;
}

}  // namespace ombrix
