#include "platform/ScriptDialect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ombrix {
namespace {

// The scripts are rebuilt at every keystroke in a file-name box, and names
// may be thousands of characters long: the scans below look at each
// character once, through a table, and copy whole runs of text at a time.

// A table of the bytes that are in `chars`.
struct ByteSet {
    std::array<bool, 256> in{};
    constexpr explicit ByteSet(std::string_view chars) {
        for (char c : chars) in[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator()(char c) const { return in[static_cast<unsigned char>(c)]; }
};

// The scans for characters a dialect cannot pass look at 16 bytes at a time
// where the compiler has vector types, else at 8 in a word, four such blocks
// (a group) to a turn of the loop so that the processor works on them side by
// side; only a group that may hold such a character is then looked at byte by
// byte. Long names are mostly ordinary characters. (A 32-bit x86 build
// without SSE2 has no vector registers to pass a block in: it takes the word.)
#if defined(__GNUC__) && (defined(__SSE2__) || !defined(__i386__))
using Block = unsigned char __attribute__((vector_size(16)));
#else
using Block = std::uint64_t;
#endif

inline Block Load(const char* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

struct Group {
    static constexpr std::ptrdiff_t kBlocks = 4;
    static constexpr std::ptrdiff_t kSize = kBlocks * static_cast<std::ptrdiff_t>(sizeof(Block));
    Block b[kBlocks];
    explicit Group(const char* p)
        : b{Load(p), Load(p + sizeof(Block)), Load(p + 2 * sizeof(Block)), Load(p + 3 * sizeof(Block))} {}
};

#if defined(__GNUC__) && (defined(__SSE2__) || !defined(__i386__))
inline Block Min(Block a, Block b) { return a < b ? a : b; }
// Nonzero when a byte of the group is below `n` (the smallest of each place
// is compared once), or equal to `c`.
inline Block AnyBelow(const Group& g, unsigned char n) {
    return static_cast<Block>(Min(Min(g.b[0], g.b[1]), Min(g.b[2], g.b[3])) < n);
}
inline Block AnyEqual(const Group& g, unsigned char c) {
    return static_cast<Block>((g.b[0] == c) | (g.b[1] == c)) | static_cast<Block>((g.b[2] == c) | (g.b[3] == c));
}
#if defined(__SSE2__)
// One instruction gathers the top bit of every byte.
inline bool Any(Block b) { return _mm_movemask_epi8(reinterpret_cast<__m128i>(b)) != 0; }
#else
inline bool Any(Block b) {
    std::uint64_t w[2];
    std::memcpy(w, &b, sizeof w);
    return (w[0] | w[1]) != 0;
}
#endif
#else
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
// Exact for whether there is such a byte (`n` at most 128), not for where.
inline Block AnyBelow(Block w, unsigned char n) { return (w - kOnes * n) & ~w & kHighBits; }
inline Block AnyBelow(const Group& g, unsigned char n) {
    return (AnyBelow(g.b[0], n) | AnyBelow(g.b[1], n)) | (AnyBelow(g.b[2], n) | AnyBelow(g.b[3], n));
}
inline Block AnyEqual(const Group& g, unsigned char c) {
    return (AnyBelow(g.b[0] ^ (kOnes * c), 1) | AnyBelow(g.b[1] ^ (kOnes * c), 1)) |
           (AnyBelow(g.b[2] ^ (kOnes * c), 1) | AnyBelow(g.b[3] ^ (kOnes * c), 1));
}
inline bool Any(Block b) { return b != 0; }
#endif

constexpr std::ptrdiff_t kGroup = Group::kSize;

// The first group from `p` in which `maybe` marks a byte, or the last bytes
// (fewer than a group) before `end`: every byte before the pointer given is
// one that `maybe` leaves unmarked.
template <class Maybe>
const char* SkipUnmarked(const char* p, const char* const end, Maybe maybe) {
    for (; end - p >= kGroup; p += kGroup)
        if (Any(maybe(Group(p)))) break;
    return p;
}

// The first character of `text` that `is` picks, or '\0' when there is none
// (a NUL itself is given as '\x01'). `maybe` marks the bytes of a block that
// may be such characters, without missing any.
template <class Maybe, class Is>
char FirstOf(const std::string& text, Maybe maybe, Is is) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        p = SkipUnmarked(p, end, maybe);
        for (const char* const stop = std::min(end, p + kGroup); p < stop; ++p)
            if (is(*p)) return *p == '\0' ? '\x01' : *p;
    }
    return '\0';
}

// `text` with every `special` character written twice (for `%`) or replaced
// by `replacement` (for a single quote), inside `open` and `close`. Only a
// character of its own counts, never the second byte of a long one.
std::string Enclose(std::string_view open, const std::string& text, char special, std::string_view replacement,
                    std::string_view close, const CodePage& encoding) {
    std::string out;
    out.reserve(open.size() + text.size() + close.size() + 8);
    out.append(open);
    std::size_t from = 0;
    for (std::size_t at; (at = encoding.FirstOf(text, special, from)) != std::string::npos; from = at + 1) {
        out.append(text, from, at - from);
        out.append(replacement);
    }
    out.append(text, from, std::string::npos);
    out.append(close);
    return out;
}

// The first character of `text` that is a single byte in `set`, or npos: the
// bytes are looked at through the table, and only a byte found so is asked
// whether it is a character of its own (in a double-byte code page it can be
// the second byte of one).
std::size_t FirstIn(const std::string& text, const ByteSet& set, const CodePage& encoding) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (set(text[i]) && encoding.IsCharStart(text, i)) return i;
    return std::string::npos;
}

// Control characters, and the double quote.
constexpr ByteSet kBatchUnsafe = [] {
    ByteSet set{"\""};
    for (int c = 0; c < 0x20; ++c) set.in[static_cast<std::size_t>(c)] = true;
    set.in[0x7f] = true;
    return set;
}();

// What cmd would take as a word's end or as an operator, and NUL.
constexpr ByteSet kBatchNeedsQuotes{std::string_view(" \t&|<>^()%!;,=\0", 15)};

// What sh takes as part of a word as it stands: anything else is quoted.
constexpr ByteSet kShPlain{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-+/:@,="};

}  // namespace

std::string BatchDialect::QuotePath(const std::string& path) const {
    return Enclose("\"", path, '%', "%%", "\"", Encoding());
}

namespace {

// A Windows program's argument parsing reads backslashes before a double
// quote as escapes: doubling the trailing ones keeps them and ends the
// argument at the closing quote. A character whose second byte is 0x5C is
// no backslash, and is left as it is.
std::string DoubleTrailingBackslashes(const std::string& path, const CodePage& encoding) {
    return path + std::string(encoding.TrailingRun(path, '\\'), '\\');
}

}  // namespace

std::string BatchDialect::QuoteArgument(const std::string& path) const {
    return "\"" + DoubleTrailingBackslashes(path, Encoding()) + "\"";
}

std::string BatchDialect::QuoteScriptArgument(const std::string& path) const {
    return QuotePath(DoubleTrailingBackslashes(path, Encoding()));
}

std::string BatchDialect::BareWord(const std::string& word) const {
    return FirstIn(word, kBatchNeedsQuotes, Encoding()) == std::string::npos ? word : QuotePath(word);
}

std::string BatchDialect::ScriptCommandLine(const std::string& scriptPath) const {
    return "\"" + scriptPath + "\"";
}

std::string BatchDialect::ChangeFolder(const std::string& folder, const std::string&) const {
    if (folder.empty()) return {};
    return "cd " + QuotePath(folder) + LineEnd();
}

char BatchDialect::UnsafeCharacter(const std::string& text) const {
    // A double quote would end the quoting that keeps a name in one piece;
    // control characters (line ends above all) would split a script line.
    // Byte by byte in every code page: none of these bytes is ever the
    // second byte of a character in the double-byte ones (those are 0x40
    // and above, never 0x7F), and a byte taken for one that is not would be
    // refused, never passed.
    return FirstOf(
        text, [](const Group& g) { return AnyBelow(g, 0x20) | AnyEqual(g, '"') | AnyEqual(g, 0x7f); },
        kBatchUnsafe);
}

std::string ShDialect::QuotePath(const std::string& path) const {
    return Enclose("'", path, '\'', "'\\''", "'", Encoding());
}

char ShDialect::AppendScriptArgument(std::string& out, const std::string& path) const {
    // In one pass: the single quotes, which end the quoted text, and the
    // characters that no quoting passes (see UnsafeCharacter). In UTF-8 a
    // byte below 0x80 is always a character of its own.
    const char* const begin = path.data();
    const char* const end = begin + path.size();
    char unsafe = '\0';
    out.reserve(out.size() + path.size() + 2);
    out += '\'';
    const char* run = begin;  // the start of what is still to be copied
    const char* p = begin;
    while (p < end) {
        p = SkipUnmarked(p, end, [](const Group& g) { return AnyBelow(g, 0x0e) | AnyEqual(g, '\''); });
        // A group that may hold such a character, or the last few bytes.
        for (const char* const stop = std::min(end, p + kGroup); p < stop; ++p) {
            const char c = *p;
            if (c == '\'') {
                out.append(run, p);
                out += "'\\''";
                run = p + 1;
            } else if (unsafe == '\0' && (c == '\0' || c == '\r' || c == '\n')) {
                unsafe = c == '\0' ? '\x01' : c;
            }
        }
    }
    out.append(run, end);
    out += '\'';
    return unsafe;
}

std::string ShDialect::BareWord(const std::string& word) const {
    for (char c : word)
        if (!kShPlain(c)) return QuotePath(word);
    return word;
}

std::string ShDialect::ScriptCommandLine(const std::string& scriptPath) const {
    return "sh " + QuotePath(scriptPath);
}

std::string ShDialect::ChangeFolder(const std::string& folder, const std::string& currentFolder) const {
    std::string target;
    if (!folder.empty() && folder[0] == '/')
        target = folder;
    else if (!currentFolder.empty())
        target = currentFolder + (currentFolder.back() == '/' ? "" : "/") + folder;
    else if (!folder.empty())
        target = "./" + folder;
    if (target.empty()) return {};
    return "unset CDPATH\ncd -- " + QuotePath(target) + " || { printf '%s\\n' " +
           QuotePath("Cannot change to the folder " + target + ".") + "; " + WaitForEnter() + "; exit 1; }\n";
}

std::string ShDialect::KeepStatus(const std::string& name) const { return "ombrix_" + name + "=$?\n"; }

namespace {

// The line that says how a kept status came out.
std::string StatusLine(const ShDialect& sh, const StatusReport& r) {
    const std::string status = "\"$ombrix_" + r.name + "\"";
    return std::string(r.onlyWhenFailed ? "[ " + status + " = 0 ] || " : "") +
           "printf '%s finished with exit status %s.\\n' " + sh.QuotePath(r.what) + " " + status + "\n";
}

}  // namespace

std::string ShDialect::RunEnd(const std::vector<StatusReport>& reports) const {
    std::string out = reports.empty() ? "" : "echo\n";
    for (const auto& r : reports) out += StatusLine(*this, r);
    return out + WaitForEnter() + "\n";
}

std::string ShDialect::ReportStatus(const StatusReport& report) const { return "echo\n" + StatusLine(*this, report); }

std::string ShDialect::OpenFileBefore(const OpenedFile& file) const {
    // A late answer (signalled once the window has asked for Enter) starts on
    // a line of its own.
    return "if [ -f " + file.word + " ]; then\n  " +
           (file.desktopViewer ? "( trap 'ombrix_late=1' USR1; nohup " : "");
}

std::string ShDialect::OpenFileAfter(const OpenedFile& file) const {
    std::string out;
    const std::string status = "\"$ombrix_" + file.report.name + "\"";
    if (file.desktopViewer) {
        // Said from the background as soon as the opener ends; the window
        // waits a moment for it, so that a quick answer comes before the
        // request for Enter.
        out += " </dev/null >/dev/null 2>&1; ombrix_" + file.report.name + "=$?; [ -z \"$ombrix_late\" ] || echo; ";
        if (noProgramStatus_ >= 0)
            out += "if [ " + status + " = " + std::to_string(noProgramStatus_) + " ]; then printf '%s\\n' " +
                   QuotePath(file.noProgram) + "; el";
        out += "if [ " + status + " != 0 ]; then printf '%s finished with exit status %s.\\n' " +
               QuotePath(file.report.what) + " " + status + "; fi ) &\n";
        out += "  ombrix_wait=0; while kill -0 \"$!\" 2>/dev/null && [ \"$ombrix_wait\" -lt 20 ]; do sleep 0.1; "
               "ombrix_wait=$((ombrix_wait + 1)); done\n"
               "  ! kill -0 \"$!\" 2>/dev/null || kill -USR1 \"$!\" 2>/dev/null\n";
    } else {
        out += "\n  ombrix_" + file.report.name + "=$?\n  " + StatusLine(*this, file.report);
    }
    return out + "else\n  printf '%s\\n' " + QuotePath(file.missing) + "\nfi\n";
}

std::string ShDialect::WaitForEnter() const {
    return "printf '%s' 'Press Enter to close this window.'; read ombrix_key";
}

std::string ShDialect::PauseLine() const {
    return "printf '%s' 'Press Enter to continue . . . '; read ombrix_key";
}

char ShDialect::UnsafeCharacter(const std::string& text) const {
    // Quoting passes every byte but these: NUL cannot be in a name at all, and
    // line ends would split a script line. All three are below 0x0e.
    return FirstOf(
        text, [](const Group& g) { return AnyBelow(g, 0x0e); },
        [](char c) { return c == '\0' || c == '\r' || c == '\n'; });
}

}  // namespace ombrix
