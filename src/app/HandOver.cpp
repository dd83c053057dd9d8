/*
 * Packs a start's folder, start-up id and file names into zero-terminated fields, unpacks them
 * again, and derives the name under which two starts on one settings folder meet. Both directions
 * rely on the same field order: header, folder, id, file count, files. Decoding returns a message
 * only after every check has passed.
 */
#include "app/HandOver.h"

#include <cctype>
#include <cstdint>

#include "platform/ScriptDialect.h"

namespace ombrix {
namespace {

constexpr std::string_view kHeader = "Ombrix hand-over 1";

// With drives, "C:\x", "C:/x" and "\\server" pass, but "C:x" does not, since it depends on the
// drive's current folder.
bool IsAbsolute(const std::string& folder, const ScriptDialect& dialect) {
    auto separator = [&](char ch) { return ch == dialect.Separator() || (dialect.HasDrives() && ch == '/'); };
    if (!dialect.HasDrives()) return !folder.empty() && folder[0] == '/';
    if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
        separator(folder[2]))
        return true;
    return folder.size() >= 3 && separator(folder[0]) && separator(folder[1]);
}

}  // namespace

std::string EncodeHandOver(const HandOverMessage& message) {
    std::string out;
    auto field = [&](std::string_view text) {
        out.append(text);
        out.push_back('\0');
    };
    field(kHeader);
    field(message.currentFolder);
    field(message.startupId);
    field(std::to_string(message.files.size()));
    for (const std::string& file : message.files) field(file);
    if (out.size() > kHandOverLimit) return {};
    return out;
}

std::optional<HandOverMessage> DecodeHandOver(std::string_view bytes, const ScriptDialect& dialect) {
    if (bytes.size() > kHandOverLimit || bytes.empty() || bytes.back() != '\0') return std::nullopt;
    // These are views into `bytes`, copied to strings once the message is filled. An empty
    // start-up id still yields a field, so the positions stay fixed.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\0') continue;
        fields.push_back(bytes.substr(start, i - start));
        start = i + 1;
    }
    if (fields.size() < 4 || fields[0] != kHeader) return std::nullopt;
    const std::string_view count = fields[3];
    // Five digits at most keep the count below 100000, so the sums that use it cannot overflow.
    if (count.empty() || count.size() > 5) return std::nullopt;
    std::size_t files = 0;
    for (char ch : count) {
        if (ch < '0' || ch > '9') return std::nullopt;
        files = files * 10 + static_cast<std::size_t>(ch - '0');
    }
    if (fields.size() != 4 + files) return std::nullopt;
    HandOverMessage out;
    out.currentFolder = std::string(fields[1]);
    if (!IsAbsolute(out.currentFolder, dialect)) return std::nullopt;
    out.startupId = std::string(fields[2]);
    for (std::size_t i = 0; i < files; ++i) out.files.emplace_back(fields[4 + i]);
    return out;
}

std::string HandOverName(const SettingsPlace& place) {
    // Where names have drives (Windows), a folder is the same whatever the
    // letter case of its name and whichever separator it is written with.
    const bool drives = place.separator == '\\';
    std::string folder = place.folder;
    if (drives)
        for (char& ch : folder) ch = ch == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Trailing separators go, but a root keeps its own: "C:/Games/" becomes "c:\games", while
    // "c:\" and "/" stay.
    while (folder.size() > 1 && folder.back() == place.separator && !(drives && folder.size() == 3 && folder[1] == ':'))
        folder.pop_back();
    // 64-bit FNV-1a of the folder's name.
    std::uint64_t hash = 14695981039346656037ULL;
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
    for (char ch : folder) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out = "ombrix-";
    // The highest four bits come first and leading zeros are kept, so the name is always 7 + 16 =
    // 23 characters long.
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(digits[(hash >> shift) & 0xF]);
    return out;
}

}  // namespace ombrix
