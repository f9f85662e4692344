#include "text/quote.hpp"

#include <cstddef>
#include <cstdint>

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace tarvo::text {

namespace {

// The two-character escapes of the debug form, by their second character; 0
// when there is none.
char debug_escape(char32_t c) noexcept {
    switch (c) {
        case U'\0': return '0';
        case U'\t': return 't';
        case U'\n': return 'n';
        case U'\r': return 'r';
        case U'"': return '"';
        case U'\\': return '\\';
        default: return 0;
    }
}

// Characters written as themselves; ASCII is decided without a table lookup.
bool is_plain(char32_t c) noexcept {
    if (c < 0x80) return c >= 0x20 && c < 0x7F;
    return !unicode::is_grapheme_extend(c) && unicode::is_printable(c);
}

}  // namespace

ShortText<12> code_point_escape(char32_t c) noexcept {
    auto value = static_cast<std::uint32_t>(c);
    ShortText<12> out;
    out.prepend('}');
    do {
        out.prepend(hex_digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    out.prepend('{');
    out.prepend('u');
    out.prepend('\\');
    return out;
}

bool write_quoted(std::string_view text, TextSink& sink) {
    if (!sink.write("\"")) return false;
    // Runs of plain characters go out in one piece.
    std::size_t run_start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Printable ASCII other than the two escaped characters, without decoding.
        if (const auto byte = static_cast<unsigned char>(text[at]);
            byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        const DecodedChar c = decode_utf8(text, at);
        const char escape = debug_escape(c.value);
        // A byte that is no UTF-8 is written as U+FFFD, the character it decodes
        // as, so the debug text stays valid UTF-8 whatever bytes it is given.
        const bool invalid = c.value == U'\uFFFD' && c.length == 1;
        if (escape == 0 && !invalid && is_plain(c.value)) {
            at += c.length;
            continue;
        }
        if (at > run_start && !sink.write(text.substr(run_start, at - run_start))) return false;
        if (escape != 0) {
            const char pair[2] = {'\\', escape};
            if (!sink.write({pair, 2})) return false;
        } else if (invalid) {
            if (!sink.write("\xEF\xBF\xBD")) return false;
        } else if (!sink.write(code_point_escape(c.value).view())) {
            return false;
        }
        at += c.length;
        run_start = at;
    }
    if (at > run_start && !sink.write(text.substr(run_start, at - run_start))) return false;
    return sink.write("\"");
}

}  // namespace tarvo::text
