#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "package/version/dot_separated.hpp"
#include "package/version/grammar.hpp"
#include "package/version/parse_error.hpp"
#include "text/result.hpp"
#include "package/version/parts.hpp"

namespace tarvo::package::version {

struct SemVer {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    OptionalPartList rc;    // after "-"
    OptionalPartList meta;  // after "+"; ignored by equality and order
};

[[nodiscard]] bool display_semver(const SemVer& value, text::TextSink& sink);
[[nodiscard]] bool debug_semver(const SemVer& value, text::TextSink& sink);

[[nodiscard]] SemVer clone_semver(const SemVer& value);
[[nodiscard]] bool equal_semver(const SemVer& a, const SemVer& b) noexcept;
[[nodiscard]] int compare_semver(const SemVer& a, const SemVer& b) noexcept;

[[nodiscard]] text::Result<SemVer, ParseError> parse_semver(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] text::Result<SemVer, GrammarError> run_semver(std::string_view text);

struct SemVerRule {
    grammar::LabelledSet digit;
    std::string_view integer_label;
    char separator;
    char prefix;
    char rc_introducer;
    DotSeparatedListRule rc_list;
    char meta_introducer;
    DotSeparatedListRule meta_list;
};

[[nodiscard]] constexpr SemVerRule build_semver_parser() noexcept {
    return {{grammar::AsciiSet("0123456789"), "digit"},
            "integer",
            '.',
            'v',
            '-',
            build_dot_separated_list_parser(),
            '+',
            build_dot_separated_list_parser()};
}

// The largest number a SemVer holds.
inline constexpr std::uint64_t semver_number_limit = 4294967295;

// One number as the grammar read it. A number beyond the limit reads as 0 and
// is marked, so that the rule can refuse it once the text has matched.
struct ReadNumber {
    std::uint32_t value = 0;
    bool too_large = false;
    std::size_t start = 0;  // byte offsets of its digits, leading zeros included
    std::size_t end = 0;
};

struct NumberTriple {
    ReadNumber major;
    ReadNumber minor;
    ReadNumber patch;
};

// Three integers separated by dots, from the cursor; nothing after the third
// is looked at.
template <RuleRun Run>
[[nodiscard]] std::optional<NumberTriple> parse_number_triple(const SemVerRule& rule, Run& run);

// What the SemVer text rule read. Without a value the rule failed: in the
// grammar, whose error is the run's pending one, or, when `too_large` is set,
// on a number beyond the limit in a text the grammar took; that error stands
// apart from the pending one.
struct SemVerText {
    std::optional<SemVer> value;
    std::optional<ReadNumber> too_large;
};

// The SemVer text rule from the cursor: optional 'v', three numbers, optional
// '-' list, optional '+' list, end of text.
template <RuleRun Run>
[[nodiscard]] SemVerText parse_semver_text(const SemVerRule& rule, Run& run);

// The error for a number beyond the limit: its digits as written, expected a
// number that fits.
[[nodiscard]] GrammarError number_too_large_error(std::string_view text, const ReadNumber& number);

}  // namespace tarvo::package::version
