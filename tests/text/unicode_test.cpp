/*
 * Checks the code point predicates and display_width in tarvo::text::unicode against hand-picked
 * cases, plus an exhaustive scan for white space and a full ASCII sweep. Every failure message
 * names the code point through name, so a bad answer is reported in its U+ form.
 */
#include "text/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace unicode = tarvo::text::unicode;

namespace {

// Prints at least four uppercase hex digits, so 0x20 gives "U+0020" and 0x1F600 gives "U+1F600";
// 16 bytes also hold the longest form, "U+FFFFFFFF".
std::string name(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

struct PrintCase {
    char32_t c;
    bool printable;
};

TEST(UnicodeTest, Printable) {
    // Values past 0x10FFFF, including 0x110000 and 0xFFFFFFFF, must come back false.
    const PrintCase cases[] = {
        {0x0020, true},    // SPACE is the one printable separator
        {0x00E9, true},    {0x0301, true},   {0xFFFD, true},
        {0x1F600, true},   {0x4E00, true},
        {0x1C89, true},    // CYRILLIC CAPITAL LETTER TJE, new in 16.0
        {0x10D4A, true},   // Garay, new in 16.0
        {0x007F, false},   {0x0085, false},  {0x00A0, false},
        {0x00AD, false},   {0x200B, false},  {0x200D, false},
        {0x2028, false},   {0x2029, false},  {0x3000, false},
        {0xFEFF, false},   {0x0378, false},  // unassigned
        {0xD800, false},   {0xDFFF, false},  // surrogates
        {0xE000, false},   {0xF0000, false}, {0x10FFFD, false},  // private use
        {0x10FFFF, false}, {0x110000, false}, {0xFFFFFFFF, false},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(unicode::is_printable(t.c), t.printable) << name(t.c);
    }
}

TEST(UnicodeTest, GraphemeExtend) {
    const char32_t members[] = {
        0x0300, 0x0301, 0x036F, 0x200C, 0xFE0F, 0xE0061, 0xE01EF,
        0x0CC0,  // spacing mark that joined Grapheme_Extend in 16.0
    };
    // 0x200D is listed here, yet the Xid test expects it to pass is_xid_continue, so the two
    // predicates must disagree on it.
    const char32_t others[] = {
        'a', 0x02FF, 0x0370, 0x200D, 0x00AD, 0xE01F0, 0x110000,
    };
    for (char32_t c : members) {
        EXPECT_TRUE(unicode::is_grapheme_extend(c)) << name(c);
    }
    for (char32_t c : others) {
        EXPECT_FALSE(unicode::is_grapheme_extend(c)) << name(c);
    }
}

struct XidCase {
    char32_t c;
    bool start;
    bool cont;
};

TEST(UnicodeTest, Xid) {
    // Underscore, digits, middle dot and combining acute may continue an identifier but not start
    // one; the multiplication sign 0x00D7 does neither.
    const XidCase cases[] = {
        {'a', true, true},     {'Z', true, true},      {'_', false, true},
        {'0', false, true},    {'9', false, true},     {'-', false, false},
        {'.', false, false},   {'+', false, false},    {' ', false, false},
        {0x00E9, true, true},  {0x00B7, false, true},  {0x0301, false, true},
        {0x4E00, true, true},  {0x1C89, true, true},   {0x00D7, false, false},
        {0x200D, false, true},  // ZWJ joined XID_Continue in 16.0
        {0x200B, false, false}, {0x110000, false, false},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(unicode::is_xid_start(t.c), t.start) << name(t.c);
        EXPECT_EQ(unicode::is_xid_continue(t.c), t.cont) << name(t.c);
    }
}

TEST(UnicodeTest, WhiteSpaceIsExactlyThisList) {
    const char32_t members[] = {
        0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085,
        0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
        0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
        0x2029, 0x202F, 0x205F, 0x3000,
    };
    // Scans every code point plus 0x110000, one past the last; char32_t holds that value, so the
    // loop ends. ASSERT stops at the first mismatch instead of reporting thousands of them.
    for (char32_t c = 0; c <= 0x110000; ++c) {
        const bool expected = std::find(std::begin(members), std::end(members),
                                        c) != std::end(members);
        ASSERT_EQ(unicode::is_white_space(c), expected) << name(c);
    }
}

// The ASCII fast paths come from their own generated table.
TEST(UnicodeTest, Ascii) {
    // Sweeps 0x00 to 0x7F, so control characters and DEL must be unprintable and outside
    // identifiers, yet still have width 1.
    for (char32_t c = 0; c < 0x80; ++c) {
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        EXPECT_EQ(unicode::is_printable(c), c >= 0x20 && c < 0x7F) << name(c);
        EXPECT_EQ(unicode::is_xid_start(c), alpha) << name(c);
        EXPECT_EQ(unicode::is_xid_continue(c), alpha || digit || c == '_')
            << name(c);
        EXPECT_FALSE(unicode::is_grapheme_extend(c)) << name(c);
        EXPECT_EQ(unicode::display_width(c), 1U) << name(c);
    }
}

struct WidthCase {
    char32_t c;
    unsigned width;
};

TEST(UnicodeTest, DisplayWidth) {
    // Width 0 covers combining and enclosing marks, format characters, the jamo range 0x1160 to
    // 0x11FF, and tag and variation selectors. 0x302A is 0 even inside a wide block, and 0x110000
    // falls back to 1.
    const WidthCase cases[] = {
        {'a', 1},     {0x0007, 1},   {0x00E9, 1},   {0x00A0, 1},
        {0x00AD, 1},  // soft hyphen
        {0x0300, 0},  {0x0301, 0},   {0x036F, 0},   {0x0370, 1},
        {0x0488, 0},  // enclosing mark
        {0x200B, 0},  {0x200D, 0},   {0xFEFF, 0},   {0xFE0F, 0},
        {0x1100, 2},  {0x115F, 2},   {0x1160, 0},   {0x11FF, 0},
        {0x1200, 1},  {0x302A, 0},   // wide but combining
        {0x3000, 2},  {0x4E00, 2},   {0x9FFF, 2},   {0xAC00, 2},
        {0xFF21, 2},  {0xFF61, 1},   // halfwidth katakana
        {0x1F600, 2}, {0x1FAE9, 2},  // emoji new in 16.0
        {0x1F1E6, 1},                // regional indicator
        {0x20000, 2}, {0x3FFFD, 2},  {0xE0061, 0},  {0xE01EF, 0},
        {0x110000, 1},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(unicode::display_width(t.c), t.width) << name(t.c);
    }
}

}  // namespace
