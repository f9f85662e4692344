#pragma once

// The building blocks the version grammars are written in: character tests,
// repetition and separated lists over a run. Everything is inline so a rule
// compiles down to a plain loop over the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "package/version/grammar_run.hpp"
#include "package/version/parse_error.hpp"
#include "text/result.hpp"

namespace tarvo::package::version::grammar {

// A set of ASCII characters, tested with one lookup. No character beyond
// ASCII belongs to such a set.
class AsciiSet {
public:
    constexpr explicit AsciiSet(std::string_view members) noexcept {
        for (const char c : members) {
            const auto byte = static_cast<unsigned char>(c);
            bits_[byte >> 6] |= std::uint64_t{1} << (byte & 63u);
        }
    }
    [[nodiscard]] constexpr bool contains(unsigned char byte) const noexcept {
        return byte < 128 && ((bits_[byte >> 6] >> (byte & 63u)) & 1u) != 0;
    }

private:
    std::uint64_t bits_[2] = {0, 0};
};

// A labelled set test. A failed set test's own expectation is its members in
// order, but it sits at the start of its label, which replaces it at once:
// the label is recorded directly.
struct LabelledSet {
    AsciiSet set;
    std::string_view label;
};

// One given ASCII character: consumed when it is at the cursor, else the
// character is recorded as expected there.
template <RuleRun Run>
bool test_char(Run& run, char expected) {
    if (!run.at_end() && run.text()[run.cursor()] == expected) {
        run.advance(1);
        return true;
    }
    run.record_error(run.cursor(), ExpectedPattern::of_character(static_cast<unsigned char>(expected)));
    return false;
}

// A set member at the cursor is consumed and returned; else `label` is
// recorded (normally the set's own; an enclosing label that starts here may
// stand in for it) and the result is -1.
template <RuleRun Run>
int test_set(Run& run, const AsciiSet& set, std::string_view label) {
    if (!run.at_end()) {
        const auto byte = static_cast<unsigned char>(run.text()[run.cursor()]);
        if (set.contains(byte)) {
            run.advance(1);
            return byte;
        }
    }
    run.record_error(run.cursor(), ExpectedPattern::of_label(label));
    return -1;
}
template <RuleRun Run>
int test_set(Run& run, const LabelledSet& rule) {
    return test_set(run, rule.set, rule.label);
}

// A character of a Unicode class at the cursor, as a labelled one-character
// rule: consumed when `in_class` holds for it, else `label` is recorded.
template <RuleRun Run, class Class>
bool test_class(Run& run, Class&& in_class, std::string_view label) {
    if (!run.at_end()) {
        const text::DecodedChar c = run.peek();
        if (in_class(c.value)) {
            run.advance(c.length);
            return true;
        }
    }
    run.record_error(run.cursor(), ExpectedPattern::of_label(label));
    return false;
}

// `item` again and again until it fails; the failed attempt is given back.
// Returns how many items were read.
template <RuleRun Run, class Item>
std::size_t repeat(Run& run, Item&& item) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t before = run.cursor();
        if (!item()) {
            run.set_cursor(before);
            return count;
        }
        ++count;
    }
}

// Items with one `separator` between each two, none before the first or after
// the last: a separator that no item follows is given back. Never fails;
// returns how many items were read.
template <RuleRun Run, class Item>
std::size_t separated(Run& run, char separator, Item&& item) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t before = run.cursor();
        if (count > 0 && !test_char(run, separator)) return count;
        if (!item()) {
            run.set_cursor(before);
            return count;
        }
        ++count;
    }
}

// What one pass of a rule made of a text: the value, or nothing. `apart` is an
// error found after the grammar took the text (a number too large); it
// replaces whatever the grammar left pending.
template <class T>
struct Pass {
    std::optional<T> value;
    // On the heap: GCC zeroes all of a struct that holds a large optional
    // whenever it makes one, and an error is over 400 bytes.
    std::unique_ptr<GrammarError> apart;
};

// The two passes of every parse entry: `rule(run)` runs first on a Recognizer,
// which records nothing, and only for a refused text once more on a
// GrammarRun, to explain the refusal. Successful parses pay for no errors.
// Never inlined: the frame holding both runs is some 5 KB, and a caller that
// took it in would carry it through all its other work.
template <class T, class Rule>
[[gnu::noinline]] text::Result<T, GrammarError> recognise_or_explain(std::string_view text, Rule&& rule) {
    Recognizer quick(text);
    Pass<T> pass = rule(quick);
    if (pass.value) return std::move(*pass.value);
    if (pass.apart) return text::failure(std::move(*pass.apart));
    GrammarRun run(text);
    (void)rule(run);
    return text::failure(run.take_failure());
}

// What a parse entry returns: the value, or the report made from the run's
// one error.
template <class T>
text::Result<T, ParseError> to_parse_result(std::string_view text, text::Result<T, GrammarError> outcome,
                                      std::string_view source_id) {
    if (outcome) return std::move(outcome).value();
    return text::failure(make_parse_error(text, outcome.error(), source_id));
}

}  // namespace tarvo::package::version::grammar
