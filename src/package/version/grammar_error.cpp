/*
 * Renders a grammar failure as "found X expected A, B, or C". The found part is the quoted run
 * text, the quoted character or "end of input". The expected items are joined by commas, with "or
 * " before the last.
 */
#include "package/version/grammar_error.hpp"

#include <algorithm>

namespace tarvo::package::version {

void ExpectedPattern::append_display(std::string& out) const {
    switch (kind) {
        case Kind::character:
            out.push_back('\'');
            text::append_utf8(out, character);
            out.push_back('\'');
            return;
        case Kind::label: out.append(label()); return;
        case Kind::end_of_input: out.append("end of input"); return;
    }
}

std::string GrammarError::message() const {
    // At most this long, so the text is allocated once: a character takes up
    // to four bytes and its quotes.
    std::size_t size = 6 + std::max<std::size_t>(found_text.size() + 2, 12) + 10 + 14 + 3;
    for (const ExpectedPattern& item : expected) {
        size += 2 + (item.kind == ExpectedPattern::Kind::label ? item.label().size() : 12);
    }
    std::string out;
    out.reserve(size);
    out.append("found ");
    if (!found_text.empty()) {
        out.push_back('\'');
        out.append(found_text);
        out.push_back('\'');
    } else if (found) {
        out.push_back('\'');
        text::append_utf8(out, *found);
        out.push_back('\'');
    } else {
        out.append("end of input");
    }
    out.append(" expected ");
    if (expected.empty()) {
        out.append("something else");
        return out;
    }
    const std::size_t last = expected.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        expected[i].append_display(out);
        out.append(", ");
    }
    // "or " appears only with two or more items. For example, '.' and end of input give "'.', or
    // end of input".
    if (last > 0) out.append("or ");
    expected[last].append_display(out);
    return out;
}

}  // namespace tarvo::package::version
