#pragma once

// Numbers as text: the decimal writer and the table of hex digits that every
// text of the project uses.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo::text {

inline constexpr char hex_digits[] = "0123456789abcdef";

// A few bytes built in place, to be appended or written whole.
template <std::size_t N>
struct ShortText {
    char bytes[N];
    std::uint8_t size = 0;

    [[nodiscard]] std::string_view view() const noexcept { return {bytes, size}; }
};

// The decimal digits of any integer; 20 bytes hold the longest, of 64 bits.
template <std::integral I>
[[nodiscard]] ShortText<20> decimal(I value) noexcept {
    ShortText<20> out;
    out.size = static_cast<std::uint8_t>(std::to_chars(out.bytes, out.bytes + sizeof out.bytes, value).ptr - out.bytes);
    return out;
}

// `value` in decimal, with leading zeros up to `width` digits; `out` is a
// std::string or a TextBuffer.
template <class Out, std::integral I>
void append_decimal(Out& out, I value, std::size_t width = 0) {
    const ShortText<20> digits = decimal(value);
    if (digits.size < width) out.append(width - digits.size, '0');
    out.append(digits.view());
}

}  // namespace tarvo::text
