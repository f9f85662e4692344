/*
 * Copies text for terminal output, escaping five ASCII controls and C1 controls and replacing
 * invalid bytes with U+FFFD; runs of unchanged text are appended in one piece, each flushed just
 * before an escape and once at the end.
 */
#include "logging/escape.hpp"

#include <cstddef>

#include "text/quote.hpp"
#include "text/utf8.hpp"

namespace tarvo::logging {

namespace {

// The two-digit form of the five escaped ASCII controls, or null.
const char* control_escape(char32_t c) noexcept {
    switch (c) {
        case 0x1B: return "\\x1b";
        case 0x07: return "\\x07";
        case 0x08: return "\\x08";
        case 0x0C: return "\\x0c";
        case 0x7F: return "\\x7f";
        default: return nullptr;
    }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    std::size_t run_start = 0;
    std::size_t at = 0;
    const auto flush_run = [&] { out.append(text.substr(run_start, at - run_start)); };
    while (at < text.size()) {
        const text::DecodedChar c = text::decode_utf8(text, at);
        const char* escape = control_escape(c.value);
        const bool c1_control = c.value >= 0x80 && c.value <= 0x9F;
        // A genuine U+FFFD in the input decodes with length 3 and is kept as is; only a one-byte
        // result marks an undecodable byte.
        const bool invalid = c.value == U'\uFFFD' && c.length == 1;
        if (escape == nullptr && !c1_control && !invalid) {
            at += c.length;
            continue;
        }
        flush_run();
        if (escape != nullptr) {
            out += escape;
        } else if (c1_control) {
            out += text::code_point_escape(c.value).view();
        } else {
            // The UTF-8 encoding of U+FFFD, replacing exactly one invalid byte per iteration.
            out += "\xEF\xBF\xBD";
        }
        at += c.length;
        run_start = at;
    }
    flush_run();
}

}  // namespace tarvo::logging
