#include "text/unicode.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tarvo::text::unicode {
namespace {

struct Range {
    std::uint32_t first;
    std::uint32_t last;
};

constexpr std::uint8_t kAsciiPrintable = 1U << 0;
constexpr std::uint8_t kAsciiXidStart = 1U << 1;
constexpr std::uint8_t kAsciiXidContinue = 1U << 2;
constexpr std::uint8_t kAsciiWhiteSpace = 1U << 3;

#include "unicode_tables.inc"

template <std::size_t N>
bool contains(const Range (&table)[N], char32_t c) noexcept {
    const auto cp = static_cast<std::uint32_t>(c);
    // Also rejects everything beyond U+10FFFF, which no table reaches.
    if (cp < table[0].first || cp > table[N - 1].last) {
        return false;
    }
    const Range* next = std::upper_bound(
        std::begin(table), std::end(table), cp,
        [](std::uint32_t value, const Range& r) { return value < r.first; });
    return cp <= std::prev(next)->last;
}

bool ascii_has(char32_t c, std::uint8_t flag) noexcept {
    return (kAsciiFlags[c] & flag) != 0;
}

// ASCII from its flag table, the rest from its range table.
template <std::size_t N>
bool has_property(char32_t c, std::uint8_t ascii_flag, const Range (&table)[N]) noexcept {
    if (c < 0x80) {
        return ascii_has(c, ascii_flag);
    }
    return contains(table, c);
}

}  // namespace

bool is_printable(char32_t c) noexcept {
    if (c < 0x80) {
        return ascii_has(c, kAsciiPrintable);
    }
    return c <= 0x10FFFF && !contains(kNotPrintable, c);
}

bool is_grapheme_extend(char32_t c) noexcept {
    return contains(kGraphemeExtend, c);
}

bool is_xid_start(char32_t c) noexcept { return has_property(c, kAsciiXidStart, kXidStart); }

bool is_xid_continue(char32_t c) noexcept { return has_property(c, kAsciiXidContinue, kXidContinue); }

bool is_white_space(char32_t c) noexcept { return has_property(c, kAsciiWhiteSpace, kWhiteSpace); }

unsigned display_width(char32_t c) noexcept {
    // Zero: Mn, Me, Cf but U+00AD, U+1160..U+11FF (Hangul jamo), U+200B.
    // The generator keeps ASCII out of both tables and kWide out of kZeroWidth.
    if (c < 0x80) {
        return 1;
    }
    if (contains(kZeroWidth, c)) {
        return 0;
    }
    return contains(kWide, c) ? 2U : 1U;
}

}  // namespace tarvo::text::unicode
