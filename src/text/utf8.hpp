#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::text {

struct DecodedChar {
    char32_t value;
    std::uint8_t length;  // bytes taken, 1 to 4
};

// Decodes the character starting at `at` (which must be < text.size()). Texts
// from Python are always valid UTF-8; for anything else a byte that does not
// start a well-formed sequence reads as U+FFFD of length 1, so every byte
// string still has one well-defined character sequence.
[[nodiscard]] inline DecodedChar decode_utf8(std::string_view text, std::size_t at) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(at);
    if (b0 < 0x80) return {b0, 1};
    const std::size_t left = text.size() - at;
    const auto cont = [&](std::size_t i) { return i < left && (byte(at + i) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        return {static_cast<char32_t>(((b0 & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu)), 2};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        const char32_t c = ((b0 & 0x0Fu) << 12) | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        const char32_t c = ((b0 & 0x07u) << 18) | ((byte(at + 1) & 0x3Fu) << 12) |
                           ((byte(at + 2) & 0x3Fu) << 6) | (byte(at + 3) & 0x3Fu);
        if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4};
    }
    return {U'\uFFFD', 1};
}

// Whether every byte belongs to a well-formed sequence (a decoded U+FFFD of
// length 1 is a byte that does not).
[[nodiscard]] inline bool is_utf8(std::string_view text) noexcept {
    for (std::size_t at = 0; at < text.size();) {
        const DecodedChar c = decode_utf8(text, at);
        if (c.value == U'\uFFFD' && c.length == 1) return false;
        at += c.length;
    }
    return true;
}

inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 2);
    } else if (c < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 4);
    }
}

}  // namespace tarvo::text
