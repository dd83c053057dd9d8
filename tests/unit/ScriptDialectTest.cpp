#include <gtest/gtest.h>

#include "scripts/ScriptDialect.h"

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
