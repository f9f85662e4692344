#pragma once

// Small builders for hand-made grammar errors and golden report texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "package/version/grammar_error.hpp"

namespace tarvo::package::version::fixtures {

inline ExpectedPattern ch(char32_t c) { return ExpectedPattern::of_character(c); }
inline ExpectedPattern label(std::string_view text) { return ExpectedPattern::of_label(text); }
inline const ExpectedPattern eoi = ExpectedPattern::end_of_input();

inline GrammarError error_at(std::size_t start, std::size_t end, std::optional<char32_t> found,
                             ExpectedList expected) {
    GrammarError error;
    error.start = start;
    error.end = end;
    error.found = found;
    error.expected = std::move(expected);
    return error;
}

// The report of "1.2" refused at its end, plain and in the colours of its
// first label and the frame.
inline const std::vector<std::string_view> worked_example = {
    "Error: ",
    "   ╭─[ tarvo::package::version::semver::SemVer:1:4 ]",
    "   │",
    " 1 │ 1.2",
    "   │    │ ",
    "   │    ╰─ found end of input expected digit, or '.'",
    "───╯",
};
inline const std::vector<std::string_view> coloured_worked_example = {
    "\x1b[31mError:\x1b[0m ",
    "   \x1b[38;5;246m╭\x1b[0m\x1b[38;5;246m─\x1b[0m\x1b[38;5;246m[\x1b[0m "
    "tarvo::package::version::semver::SemVer:1:4 \x1b[38;5;246m]\x1b[0m",
    "   \x1b[38;5;246m│\x1b[0m",
    " \x1b[38;5;246m1 │\x1b[0m \x1b[38;5;249m1\x1b[0m\x1b[38;5;249m.\x1b[0m\x1b[38;5;249m2\x1b[0m",
    " \x1b[38;5;240m  │\x1b[0m    \x1b[38;5;201m│\x1b[0m ",
    " \x1b[38;5;240m  │\x1b[0m    \x1b[38;5;201m╰\x1b[0m\x1b[38;5;201m─\x1b[0m "
    "found end of input expected digit, or '.'",
    "\x1b[38;5;246m───╯\x1b[0m",
};

// Golden texts are written as lines; every line of a report ends with a line feed.
inline std::string join_lines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (const auto line : lines) {
        out.append(line);
        out.push_back('\n');
    }
    return out;
}

}  // namespace tarvo::package::version::fixtures
