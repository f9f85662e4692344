#include "package/version/parts.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "package/version/unicode.hpp"
#include "package/version/utf8.hpp"

namespace tarvo::package::version {

namespace {

// The two-character escapes of the debug form; 0 when there is none.
char short_escape(char32_t c) noexcept {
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

bool write_code_point(char32_t c, TextSink& sink) {
    char digits[16] = {'\\', 'u', '{'};
    const auto [end, ec] = std::to_chars(digits + 3, digits + sizeof digits - 1, static_cast<std::uint32_t>(c), 16);
    (void)ec;
    *end = '}';
    return sink.write({digits, static_cast<std::size_t>(end + 1 - digits)});
}

// Characters written as themselves; ASCII is decided without a table lookup.
bool is_plain(char32_t c) noexcept {
    if (c < 0x80) return c >= 0x20 && c < 0x7F;
    return !unicode::is_grapheme_extend(c) && unicode::is_printable(c);
}

}  // namespace

std::string join_with_dots(const PartList& parts) {
    std::string out;
    if (parts.empty()) return out;
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size() + 1;
    out.reserve(size - 1);
    TextSink sink(out);
    (void)write_joined(parts, sink);
    return out;
}

bool write_joined(const PartList& parts, TextSink& sink) {
    bool first = true;
    for (std::string_view part : parts) {
        if (!first && !sink.write(".")) return false;
        if (!sink.write(part)) return false;
        first = false;
    }
    return true;
}

bool write_decimal(std::uint32_t number, TextSink& sink) {
    char digits[10];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    (void)ec;
    return sink.write({digits, static_cast<std::size_t>(end - digits)});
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
        const char escape = short_escape(c.value);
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
        } else if (!write_code_point(c.value, sink)) {
            return false;
        }
        at += c.length;
        run_start = at;
    }
    if (at > run_start && !sink.write(text.substr(run_start, at - run_start))) return false;
    return sink.write("\"");
}

bool write_part_list_debug(const PartList& parts, TextSink& sink) {
    if (!sink.write("[")) return false;
    bool first = true;
    for (std::string_view part : parts) {
        if (!first && !sink.write(", ")) return false;
        if (!write_quoted(part, sink)) return false;
        first = false;
    }
    return sink.write("]");
}

bool write_optional_part_list_debug(const OptionalPartList& parts, TextSink& sink) {
    if (!parts) return sink.write("None");
    return sink.write("Some(") && write_part_list_debug(*parts, sink) && sink.write(")");
}

bool equal_texts(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

int compare_texts(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares as unsigned char, which is the order of code points in UTF-8.
    const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (bytes != 0) return bytes < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The stored forms are equal exactly when the lists are: one length check
// and one memcmp.
bool equal_part_lists(const PartList& a, const PartList& b) noexcept { return a == b; }

int compare_part_lists(const PartList& a, const PartList& b) noexcept { return PartList::order(a, b); }

}  // namespace tarvo::package::version
