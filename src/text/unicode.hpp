#pragma once

// Unicode 16.0 character properties used when reading and quoting version
// texts. Tables come from tools/gen_unicode_tables.py.

namespace tarvo::text::unicode {

// False for Cc, Cf, Cs, Co, Cn, Zl, Zp, Zs (except U+0020) and for values
// beyond U+10FFFF.
bool is_printable(char32_t c) noexcept;

bool is_grapheme_extend(char32_t c) noexcept;
bool is_xid_start(char32_t c) noexcept;
bool is_xid_continue(char32_t c) noexcept;
bool is_white_space(char32_t c) noexcept;

// Terminal cells: 2 for East Asian Wide/Fullwidth, 0 for combining and
// zero-width characters, otherwise 1 (controls too).
unsigned display_width(char32_t c) noexcept;

}  // namespace tarvo::text::unicode
