#pragma once

// Texts made safe to show: quoted with escapes, as the debug forms write them.

#include <string_view>

#include "text/digits.hpp"
#include "text/text_sink.hpp"

namespace tarvo::text {

// "\u{...}": a character by its code point, in lowercase hex.
[[nodiscard]] ShortText<12> code_point_escape(char32_t c) noexcept;

// The text between double quotes, with the escapes of the debug form.
[[nodiscard]] bool write_quoted(std::string_view text, TextSink& sink);

}  // namespace tarvo::text
