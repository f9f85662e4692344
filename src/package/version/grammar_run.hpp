#pragma once

// The two runs a grammar rule reads a text through. A GrammarRun keeps the
// pending error; a Recognizer moves the cursor the same way and keeps
// nothing. Errors never steer a grammar, and a successful parse discards
// them, so a parse entry first recognises and reruns with a GrammarRun only
// to explain a failure. Every rule is written once, for any RuleRun.

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "package/version/grammar_error.hpp"
#include "text/utf8.hpp"

namespace tarvo::package::version {

// A read position in a UTF-8 text.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) noexcept : text_(text) {}

    [[nodiscard]] std::string_view text() const noexcept { return text_; }
    [[nodiscard]] std::size_t cursor() const noexcept { return cursor_; }
    void set_cursor(std::size_t at) noexcept { cursor_ = at; }
    [[nodiscard]] bool at_end() const noexcept { return cursor_ >= text_.size(); }
    // The character at the cursor; only when !at_end().
    [[nodiscard]] text::DecodedChar peek() const noexcept { return text::decode_utf8(text_, cursor_); }
    void advance(std::size_t bytes) noexcept { cursor_ += bytes; }

private:
    std::string_view text_;
    std::size_t cursor_ = 0;
};

// What a rule may ask of the run it reads through.
template <class Run>
concept RuleRun = requires(Run& run, std::size_t at, const ExpectedPattern& expected, std::string_view label,
                           bool (&rule)()) {
    { run.text() } -> std::same_as<std::string_view>;
    { run.cursor() } -> std::same_as<std::size_t>;
    run.set_cursor(at);
    { run.at_end() } -> std::same_as<bool>;
    { run.peek() } -> std::same_as<text::DecodedChar>;
    run.advance(at);
    // A test at `at` failed, expecting `expected`.
    run.record_error(at, expected);
    // `rule`'s result, with an error it leaves at its start expecting `label`.
    { run.run_labelled(label, rule) } -> std::same_as<bool>;
    // Whether the cursor is at the end; else the end is expected there.
    { run.check_end() } -> std::same_as<bool>;
};

// The state of one grammar run over one text: cursor and pending error.
// Backtracking (set_cursor) moves only the cursor; the pending error stays in
// competition.
class GrammarRun : public TextCursor {
public:
    explicit GrammarRun(std::string_view text) noexcept : TextCursor(text) {}
    GrammarRun(const GrammarRun&) = delete;
    GrammarRun& operator=(const GrammarRun&) = delete;

    // The found character and span are read from the text at `position`.
    void record_error(std::size_t position, std::span<const ExpectedPattern> expected);
    void record_error(std::size_t position, std::initializer_list<ExpectedPattern> expected) {
        record_error(position, std::span<const ExpectedPattern>(expected.begin(), expected.size()));
    }
    void record_error(std::size_t position, const ExpectedPattern& expected) {
        record_error(position, std::span<const ExpectedPattern>(&expected, 1));
    }

    // `rule` runs with its own pending slot.
    template <class Rule>
    decltype(auto) run_labelled(std::string_view label, Rule&& rule) {
        const std::size_t start = cursor();
        enter_label();
        decltype(auto) result = std::forward<Rule>(rule)();
        leave_label(start, label);
        return result;
    }

    [[nodiscard]] bool check_end();

    // The pending error, or the fallback at the cursor when nothing is pending.
    [[nodiscard]] GrammarError take_failure();

private:
    struct Slot {
        bool present = false;
        GrammarError error;
    };
    // Labels nest a few levels deep in the module's grammars.
    static constexpr std::size_t max_depth = 8;

    void enter_label();
    void leave_label(std::size_t start, std::string_view label);
    void merge_into(Slot& slot, const GrammarError& error);

    std::size_t depth_ = 0;
    std::array<Slot, max_depth> slots_;
};

namespace grammar {

class Recognizer : public TextCursor {
public:
    explicit Recognizer(std::string_view text) noexcept : TextCursor(text) {}
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    void record_error(std::size_t, const ExpectedPattern&) noexcept {}
    template <class Rule>
    decltype(auto) run_labelled(std::string_view, Rule&& rule) {
        return std::forward<Rule>(rule)();
    }
    [[nodiscard]] bool check_end() const noexcept { return at_end(); }
};

}  // namespace grammar

static_assert(RuleRun<GrammarRun>);
static_assert(RuleRun<grammar::Recognizer>);

// A rule template is defined in its source file and made there for both
// runs, which come last among its parameters:
//   TARVO_INSTANTIATE_RULE(MatchedList, parse_dot_separated_list, const DotSeparatedListRule&);
#define TARVO_INSTANTIATE_RULE(result, name, ...)                                                    \
    template result name(__VA_ARGS__ __VA_OPT__(, )::tarvo::package::version::GrammarRun&);          \
    template result name(__VA_ARGS__ __VA_OPT__(, )::tarvo::package::version::grammar::Recognizer&)

}  // namespace tarvo::package::version
