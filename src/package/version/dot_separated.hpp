#pragma once

#include <string_view>

#include "package/version/grammar.hpp"
#include "package/version/parse_error.hpp"
#include "text/result.hpp"
#include "package/version/parts.hpp"

namespace tarvo::package::version {

struct DotSeparated {
    PartList parts;
};

[[nodiscard]] bool display_dot_separated(const DotSeparated& value, text::TextSink& sink);
[[nodiscard]] bool debug_dot_separated(const DotSeparated& value, text::TextSink& sink);

[[nodiscard]] bool equal_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept;
[[nodiscard]] int compare_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept;

[[nodiscard]] text::Result<DotSeparated, ParseError> parse_dot_separated(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] text::Result<DotSeparated, GrammarError> run_dot_separated(std::string_view text);

// The list rule: parts of `part_char` separated by single dots.
struct DotSeparatedListRule {
    std::string_view label;
    char separator;
    grammar::LabelledSet part_char;
};

// Rule objects are plain settings, cheap enough to build for every parse.
[[nodiscard]] constexpr grammar::LabelledSet build_part_char_parser() noexcept {
    return {grammar::AsciiSet("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-"),
            "alphanumeric or '-'"};
}
[[nodiscard]] constexpr DotSeparatedListRule build_dot_separated_list_parser() noexcept {
    return {"dot-separated list", '.', build_part_char_parser()};
}

// The text a list rule matched; its parts are cut from it only once the
// grammar around the list has succeeded.
struct MatchedList {
    std::string_view text;

    [[nodiscard]] PartList parts() const;
    // The same parts, appended to `out`.
    void append_parts(PartList& out) const;
};

// Reads a list from the cursor of a GrammarRun or a grammar::Recognizer.
// Never fails: a list may be empty.
template <RuleRun Run>
[[nodiscard]] MatchedList parse_dot_separated_list(const DotSeparatedListRule& rule, Run& run);

}  // namespace tarvo::package::version
