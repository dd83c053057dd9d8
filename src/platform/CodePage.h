#pragma once
// How the bytes of a text in the system's 8-bit code page make up its
// characters. In the single-byte code pages every byte is a character; in the
// double-byte ones of Japanese, Chinese and Korean systems (932, 936, 949,
// 950) a lead byte and the byte after it make one character, and that second
// byte can be any of 0x40 to 0xFE, the backslash (0x5C) among them; in UTF-8
// a character is a lead byte and its continuation bytes, none of them ASCII.
//
// Whatever splits, measures, quotes or scans a name asks here, so that an
// ASCII character such as "\" or "." is found only where it stands as a
// character of its own.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ombrix {

class CodePage {
public:
    // Every byte a character of its own.
    CodePage() = default;
    static CodePage SingleByte(unsigned number) {
        CodePage cp;
        cp.number_ = number;
        return cp;
    }
    // A double-byte code page: `leads` marks the bytes that begin a
    // character of two bytes.
    static CodePage DoubleByte(unsigned number, const std::array<bool, 256>& leads);
    // A double-byte code page whose lead bytes are the ranges given, each
    // from and to (both included).
    static CodePage DoubleByte(unsigned number, std::initializer_list<std::array<unsigned char, 2>> leadRanges);
    // UTF-8.
    static CodePage Utf8();

    // The code page's number (0 where it is not known, 65001 for UTF-8).
    unsigned Number() const { return number_; }
    // Whether some character takes more than one byte.
    bool HasLongCharacters() const { return kind_ != Kind::SingleByte; }
    bool IsLeadByte(char c) const { return kind_ == Kind::DoubleByte && leads_[static_cast<unsigned char>(c)]; }

    // The size in bytes of the character that begins at byte `at` of `text`
    // (a lead byte at the end, or before a NUL, stands alone).
    std::size_t CharSize(std::string_view text, std::size_t at) const {
        switch (kind_) {
            case Kind::SingleByte: return 1;
            case Kind::DoubleByte:
                return leads_[static_cast<unsigned char>(text[at])] && at + 1 < text.size() && text[at + 1] != '\0'
                           ? 2
                           : 1;
            case Kind::Utf8: break;
        }
        return Utf8CharSize(text, at);
    }
    // Whether a character begins at byte `at` of `text` (rather than the
    // second byte of one).
    bool IsCharStart(std::string_view text, std::size_t at) const;
    // How many characters `text` holds.
    std::size_t Characters(std::string_view text) const;
    // Whether `text` holds more than `count` characters (counts no further).
    bool HasMoreCharactersThan(std::string_view text, std::size_t count) const;
    // Where the ASCII character `c` last stands as a character of its own
    // (never as the second byte of another one); npos when nowhere.
    std::size_t LastOf(std::string_view text, char c) const;
    // Where the ASCII character `c` first stands as a character of its own
    // from byte `from` on (`from` is where a character begins).
    std::size_t FirstOf(std::string_view text, char c, std::size_t from = 0) const;
    // Whether the last character of `text` is the ASCII character `c`.
    bool EndsWith(std::string_view text, char c) const;
    // How many characters `c` (ASCII) end `text`, one after the other.
    std::size_t TrailingRun(std::string_view text, char c) const;
    // `text` with its ASCII letters in lower case; every other character,
    // each byte of a long one included, as it is.
    std::string AsciiLower(std::string text) const;

    // Calls `each(at, size)` for every character of `text`, in order; stops
    // early when `each` gives true, and gives where it stopped (npos when
    // it went through).
    template <class Each>
    std::size_t Find(std::string_view text, Each each) const {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t size = CharSize(text, at);
            if (each(at, size)) return at;
            at += size;
        }
        return std::string_view::npos;
    }

private:
    enum class Kind { SingleByte, DoubleByte, Utf8 };
    std::size_t Utf8CharSize(std::string_view text, std::size_t at) const;

    Kind kind_ = Kind::SingleByte;
    unsigned number_ = 0;
    std::array<bool, 256> leads_{};
};

}  // namespace ombrix
