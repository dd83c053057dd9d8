#pragma once
// The double-byte ANSI code pages of Japanese, Simplified Chinese, Korean
// and Traditional Chinese Windows, as their lead bytes, and a few names in
// each, spelled byte by byte.
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace ombrix::test {

// `s` written `n` times over: names of a given length made of one character.
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

inline CodePage Cp932() { return CodePage::DoubleByte(932, {{0x81, 0x9F}, {0xE0, 0xFC}}); }
inline CodePage Cp936() { return CodePage::DoubleByte(936, {{0x81, 0xFE}}); }
inline CodePage Cp949() { return CodePage::DoubleByte(949, {{0x81, 0xFE}}); }
inline CodePage Cp950() { return CodePage::DoubleByte(950, {{0x81, 0xFE}}); }

// Characters whose second byte is an ASCII character that a name's split,
// quoting or scans look for.
namespace cp932 {
inline const std::string kSo = "\x83\x5c";        // ソ, second byte "\"
inline const std::string kYo = "\x97\x5c";        // 予, second byte "\"
inline const std::string kHyo = "\x95\x5c";       // 表, second byte "\"
inline const std::string kFu = "\x83\x74";        // フ
inline const std::string kTo = "\x83\x67";        // ト
inline const std::string kGe = "\x83\x51";        // ゲ
inline const std::string kLong = "\x81\x5b";      // ー
inline const std::string kMu = "\x83\x80";        // ム
inline const std::string kA = "\x83\x41";         // ア, second byte "A"
inline const std::string kMinus = "\x81\x7c";     // －, second byte "|"
inline const std::string kSlash = "\x81\x5e";     // ／, second byte "^"
inline const std::string kGame = kGe + kLong + kMu;  // ゲーム
inline const std::string kSoft = kSo + kFu + kTo;    // ソフト
}  // namespace cp932
namespace cp936 {
inline const std::string kCheng = "\x81\x5c";  // 乗, second byte "\"
inline const std::string kJing = "\x82\x5c";   // 俓, second byte "\"
inline const std::string kZhongWen = "\xd6\xd0\xce\xc4";  // 中文: four bytes that are all lead bytes
}  // namespace cp936
namespace cp950 {
inline const std::string kXu = "\xb3\x5c";    // 許, second byte "\"
inline const std::string kGong = "\xa5\x5c";  // 功, second byte "\"
}  // namespace cp950
namespace cp949 {
inline const std::string kHanGukEo = "\xc7\xd1\xb1\xb9\xbe\xee";  // 한국어
inline const std::string kGak = "\x81\x41";                      // 갂, second byte "A"
}  // namespace cp949

}  // namespace ombrix::test
