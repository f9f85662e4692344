#pragma once

// Numbers as text: the decimal writer and the table of hex digits that every
// text of the project uses.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tarvo::text {

inline constexpr char hex_digits[] = "0123456789abcdef";

// "00" to "99", two digits to a division.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A few bytes built in place from the end of their storage, to be appended
// or written whole.
template <std::size_t N>
struct ShortText {
    char bytes[N];
    std::uint8_t start = N;

    // Puts `c` before what is there.
    constexpr void prepend(char c) noexcept { bytes[--start] = c; }
    [[nodiscard]] constexpr std::string_view view() const noexcept { return {bytes + start, N - start}; }
};

// The decimal digits of an integer; 20 bytes hold the longest, of 64 bits.
// A short loop rather than std::to_chars, which is too large to inline
// everywhere and, inlined in a file, crowds out its other inlining.
template <std::integral I>
    requires(!std::same_as<I, bool>)
[[nodiscard]] constexpr ShortText<20> decimal(I value) noexcept {
    using U = std::make_unsigned_t<I>;
    // The magnitude in the unsigned type, which holds that of the most negative value too.
    U magnitude = static_cast<U>(value);
    bool negative = false;
    if constexpr (std::is_signed_v<I>) {
        negative = value < 0;
        if (negative) magnitude = static_cast<U>(U{0} - magnitude);
    }
    ShortText<20> out;
    while (magnitude >= 100) {
        const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude = static_cast<U>(magnitude / 100);
        out.prepend(digit_pairs[pair + 1]);
        out.prepend(digit_pairs[pair]);
    }
    if (magnitude >= 10) {
        const auto pair = static_cast<std::size_t>(magnitude) * 2;
        out.prepend(digit_pairs[pair + 1]);
        out.prepend(digit_pairs[pair]);
    } else {
        out.prepend(static_cast<char>('0' + magnitude));
    }
    if (negative) out.prepend('-');
    return out;
}

// `value` in decimal, with leading zeros up to `width` digits; `out` is a
// std::string or a TextBuffer.
template <class Out, std::integral I>
void append_decimal(Out& out, I value, std::size_t width = 0) {
    const ShortText<20> digits = decimal(value);
    const std::size_t size = digits.view().size();
    if (size < width) out.append(width - size, '0');
    out.append(digits.view());
}

}  // namespace tarvo::text
