#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "platform/ScriptDialect.h"

using namespace ombrix;

TEST(BatchDialect, QuotesBareWordsOnlyWhereNeeded) {
    BatchDialect d;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"mygame", "mygame"},
        {"my game", "\"my game\""},
        {"a&b", "\"a&b\""},
        {"50%", "\"50%%\""},
        {"x^y", "\"x^y\""},
        {"(x)", "\"(x)\""},
        {"", ""},
        {"mygame12.log", "mygame12.log"},
    };
    for (const auto& c : cases) EXPECT_EQ(d.BareWord(c.in), c.out) << c.in;
    EXPECT_EQ(d.QuotePath("C:\\100%\\x"), "\"C:\\100%%\\x\"");
    EXPECT_EQ(d.UnsafeCharacter("a\"b"), '"');
    EXPECT_EQ(d.UnsafeCharacter("plain name & more"), '\0');
}

TEST(ShDialect, QuotesEverythingTheShellWouldTouch) {
    ShDialect d;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"mygame", "mygame"},
        {"my game", "'my game'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"`id`", "'`id`'"},
        {"a;b", "'a;b'"},
        {"50%", "'50%'"},
        {"v1.2-beta_x+y", "v1.2-beta_x+y"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(d.BareWord(c.in), c.out) << c.in;
    EXPECT_EQ(d.QuotePath("/games/my game/"), "'/games/my game/'");
    EXPECT_EQ(d.UnsafeCharacter("a\nb"), '\n');
    EXPECT_EQ(d.UnsafeCharacter("a\"b'c$d"), '\0');
}

TEST(BatchDialect, ProgramArgumentsKeepTheirTrailingBackslashes) {
    BatchDialect d;
    EXPECT_EQ(d.QuoteScriptArgument("C:\\PROGRA~1\\OMBRIL\\LIB"), "\"C:\\PROGRA~1\\OMBRIL\\LIB\"");
    EXPECT_EQ(d.QuoteScriptArgument("C:\\"), "\"C:\\\\\"");
    EXPECT_EQ(d.QuoteScriptArgument("C:\\100%\\"), "\"C:\\100%%\\\\\"");
    EXPECT_EQ(d.QuoteArgument("C:\\Docs\\"), "\"C:\\Docs\\\\\"");
    EXPECT_EQ(d.QuoteArgument("C:\\100%\\x.htm"), "\"C:\\100%\\x.htm\"");
    // The interpreter's own cd keeps the folder as written.
    EXPECT_EQ(d.QuotePath("\\games\\"), "\"\\games\\\"");
    ShDialect sh;
    EXPECT_EQ(sh.QuoteScriptArgument("/lib/"), "'/lib/'");
}

// The scans report the first character that cannot pass, wherever it stands
// in a long name, and quoting handles every special character, not only
// the first.
TEST(ScriptDialects, ScanWholeNamesAndReportTheFirstUnsafeCharacter) {
    using namespace std::string_literals;
    ShDialect sh;
    BatchDialect batch;
    const std::string longName(5000, 'n');
    struct Case {
        std::string in;
        char sh, batch;
    } cases[] = {
        {"a\rb\nc", '\r', '\r'},
        {"a\nb\rc", '\n', '\n'},
        {"a\nb\0c"s, '\n', '\n'},
        {"a\0b\nc"s, '\x01', '\x01'},
        {"tab\there", '\0', '\t'},
        {"x\"y\nz", '\n', '"'},
        {longName + "\n", '\n', '\n'},
        {longName + "\0"s, '\x01', '\x01'},
        {longName + "\r" + longName + "\n", '\r', '\r'},
        {longName, '\0', '\0'},
        {"", '\0', '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh.UnsafeCharacter(c.in), c.sh) << c.in.size();
        EXPECT_EQ(batch.UnsafeCharacter(c.in), c.batch) << c.in.size();
    }

    // Appending an argument in place quotes and scans as the two apart do,
    // wherever the quotes and unsafe characters fall in the blocks it scans.
    std::vector<std::string> texts;
    for (const auto& c : cases) texts.push_back(c.in);
    for (std::size_t at : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 4999u}) {
        std::string quote = longName, line = longName, both = longName;
        quote[at] = '\'';
        line[at] = '\n';
        both[at] = '\r';
        both[4999 - at / 2] = '\'';
        texts.insert(texts.end(), {quote, line, both, quote.substr(0, at + 1)});
    }
    texts.push_back("it's a'b''c'");
    texts.push_back(std::string(40, '\''));
    for (const ScriptDialect* d : std::initializer_list<const ScriptDialect*>{&sh, &batch}) {
        for (const std::string& text : texts) {
            std::string out = "before ";
            const char unsafe = d->AppendScriptArgument(out, text);
            EXPECT_EQ(out, "before " + d->QuoteScriptArgument(text)) << text.size();
            EXPECT_EQ(unsafe, d->UnsafeCharacter(text)) << text.size();
        }
    }

    EXPECT_EQ(sh.QuotePath("a'b'c"), "'a'\\''b'\\''c'");
    EXPECT_EQ(sh.QuotePath("''"), "''\\'''\\'''");
    EXPECT_EQ(sh.BareWord(longName + " "), "'" + longName + " '");
    EXPECT_EQ(sh.BareWord(longName), longName);
    EXPECT_EQ(sh.BareWord("a\0b"s), "'a\0b'"s);
    EXPECT_EQ(batch.QuotePath("%%x%"), "\"%%%%x%%\"");
    EXPECT_EQ(batch.BareWord(longName + "%"), "\"" + longName + "%%\"");
    EXPECT_EQ(batch.BareWord("a\0b"s), "\"a\0b\""s);
}

// The scans look at groups of 64 bytes (four blocks of 16, or of 8 in a
// word), then at the last few one by one: every byte value, at every place of
// a name that has two groups and a rest, is found exactly when the dialect
// cannot pass it, and of two the first is reported; appending the name as an
// argument quotes and judges it the same.
TEST(ScriptDialects, EveryByteAtEveryPlaceIsJudgedByTheDialectsRule) {
    ShDialect sh;
    BatchDialect batch;
    auto shUnsafe = [](unsigned char c) { return c == 0 || c == '\r' || c == '\n'; };
    auto batchUnsafe = [](unsigned char c) { return c < 0x20 || c == '"' || c == 0x7f; };
    auto reported = [](unsigned char c) { return c == 0 ? '\x01' : static_cast<char>(c); };
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<unsigned char>(byte);
        for (std::size_t at = 0; at < 141; ++at) {
            std::string name(150, 'n');
            name[at] = static_cast<char>(c);
            EXPECT_EQ(sh.UnsafeCharacter(name), shUnsafe(c) ? reported(c) : '\0') << byte << " at " << at;
            EXPECT_EQ(batch.UnsafeCharacter(name), batchUnsafe(c) ? reported(c) : '\0') << byte << " at " << at;
            std::string out;
            EXPECT_EQ(sh.AppendScriptArgument(out, name), shUnsafe(c) ? reported(c) : '\0') << byte << " at " << at;
            EXPECT_EQ(out, sh.QuoteScriptArgument(name)) << byte << " at " << at;
            // A second unsafe character further on does not hide the first.
            name[at + 9] = '\n';
            EXPECT_EQ(sh.UnsafeCharacter(name), shUnsafe(c) ? reported(c) : '\n') << byte << " at " << at;
            EXPECT_EQ(batch.UnsafeCharacter(name), batchUnsafe(c) ? reported(c) : '\n') << byte << " at " << at;
            out.clear();
            EXPECT_EQ(sh.AppendScriptArgument(out, name), shUnsafe(c) ? reported(c) : '\n') << byte << " at " << at;
        }
    }
}
