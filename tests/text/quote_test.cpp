/*
 * Tests write_quoted, which writes text in quotes with debug escapes through a TextSink and
 * reports success, and append_decimal, which writes integers of each width with a minimum digit
 * count.
 */
#include "text/quote.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "text/digits.hpp"

namespace tarvo::text {
namespace {

TEST(Quote, DebugEscapes) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"tab\tlf\nquote\"back\\slash'", R"("tab\tlf\nquote\"back\\slash'")"},
        {std::string("nul\0cr\r", 7), R"("nul\0cr\r")"},
        {"\x07\x1b\x7f", R"("\u{7}\u{1b}\u{7f}")"},
        {"é\xEF\xBF\xBD😀 x", "\"é\xEF\xBF\xBD😀 x\""},                           // printable stays
        {"\u00a0\u00ad\u200b\u200d", R"("\u{a0}\u{ad}\u{200b}\u{200d}")"},  // spaces and format
        {"\xCD\xB8\xEE\x80\x80", R"("\u{378}\u{e000}")"},                  // unassigned, private use
        {"e\u0301\U000E0061", R"("e\u{301}\u{e0061}")"},                    // grapheme extenders
        {"\u2028\u3000\ufeff\u0085", R"("\u{2028}\u{3000}\u{feff}\u{85}")"},
        {"", R"("")"},
        {"\xff", "\"\xEF\xBF\xBD\""},  // no UTF-8: stands as the replacement character
        {"\U0010FFFF", R"("\u{10ffff}")"},  // the longest code point escape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::string out;
        TextSink sink(out);
        ASSERT_TRUE(write_quoted(c.text, sink));
        EXPECT_EQ(out, c.quoted);
    }
}

// Every width of integer the texts write, at its extremes.
TEST(Digits, DecimalWithLeadingZeros) {
    // Width is a minimum: 7 with width 2 gives "07", while 123 with width 2 is not cut.
    const auto written = [](auto value, std::size_t width) {
        std::string out;
        append_decimal(out, value, width);
        return out;
    };
    EXPECT_EQ(written(0u, 0), "0");
    EXPECT_EQ(written(7u, 2), "07");
    EXPECT_EQ(written(123u, 2), "123");
    EXPECT_EQ(written(std::uint8_t{255}, 0), "255");
    EXPECT_EQ(written(std::numeric_limits<std::uint64_t>::max(), 0), "18446744073709551615");
    EXPECT_EQ(written(std::numeric_limits<std::int64_t>::min(), 0), "-9223372036854775808");
}

}  // namespace
}  // namespace tarvo::text
