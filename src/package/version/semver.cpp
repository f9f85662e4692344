/*
 * Formats, compares and parses semantic versions. Parsing runs parse_semver_text on the grammar's
 * run: an optional 'v', three numbers read by read_integer, optional '-' and '+' lists, then the
 * end of text. A number past the 32-bit limit is only marked while reading and becomes its own
 * error once the whole text has matched. run_semver returns that grammar error, and parse_semver
 * turns it into a report. Equality and order look at the numbers and the pre-release parts only;
 * the build metadata is printed but never compared.
 */
#include "package/version/semver.hpp"

#include <charconv>

#include "text/digits.hpp"

namespace tarvo::package::version {

bool display_semver(const SemVer& value, text::TextSink& sink) {
    // The three numbers in one write: str() of a version is a hot path.
    char numbers[3 * 10 + 2];
    // A uint32 has at most 10 digits, so each to_chars gets 10 bytes and cannot run short; the
    // largest case, 4294967295.4294967295.4294967295, fills all 32 bytes.
    char* end = std::to_chars(numbers, numbers + 10, value.major).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + 10, value.minor).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + 10, value.patch).ptr;
    if (!sink.write({numbers, static_cast<std::size_t>(end - numbers)})) return false;
    // The && chain stops at the first failing write, so a sink error ends the output and returns
    // false.
    if (value.rc && !(sink.write("-") && write_joined(*value.rc, sink))) return false;
    if (value.meta && !(sink.write("+") && write_joined(*value.meta, sink))) return false;
    return true;
}

bool debug_semver(const SemVer& value, text::TextSink& sink) {
    return sink.write("SemVer { major: ") && sink.write(text::decimal(value.major).view()) &&
           sink.write(", minor: ") && sink.write(text::decimal(value.minor).view()) && sink.write(", patch: ") &&
           sink.write(text::decimal(value.patch).view()) && sink.write(", rc: ") &&
           write_optional_part_list_debug(value.rc, sink) && sink.write(", meta: ") &&
           write_optional_part_list_debug(value.meta, sink) && sink.write(" }");
}

SemVer clone_semver(const SemVer& value) { return value; }

bool equal_semver(const SemVer& a, const SemVer& b) noexcept {
    if (a.major != b.major || a.minor != b.minor || a.patch != b.patch) return false;
    // An absent pre-release never equals a present one; meta is not looked at, so 1.0.0+a equals
    // 1.0.0+b.
    if (a.rc.has_value() != b.rc.has_value()) return false;
    return !a.rc || equal_part_lists(*a.rc, *b.rc);
}

namespace {
int compare_numbers(std::uint32_t a, std::uint32_t b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

int compare_semver(const SemVer& a, const SemVer& b) noexcept {
    if (const int order = compare_numbers(a.major, b.major); order != 0) return order;
    if (const int order = compare_numbers(a.minor, b.minor); order != 0) return order;
    if (const int order = compare_numbers(a.patch, b.patch); order != 0) return order;
    // A release without pre-release parts comes after every pre-release.
    if (!a.rc || !b.rc) return a.rc.has_value() == b.rc.has_value() ? 0 : (a.rc ? -1 : 1);
    return compare_part_lists(*a.rc, *b.rc);
}

namespace {

constexpr std::string_view number_too_large_label = "integer up to 4294967295";

// `integer`: a labelled rule around one or more `digit`s. Its only failing
// test is the digit that ends it, so recording the right label there gives
// what relabelling would: "integer" at its start, "digit" further on.
template <RuleRun Run>
std::optional<ReadNumber> read_integer(const SemVerRule& rule, Run& run) {
    ReadNumber number;
    number.start = run.cursor();
    // A negative result means no digit; only this first test carries the "integer" label.
    int digit = grammar::test_set(run, rule.digit.set, rule.integer_label);
    if (digit < 0) return std::nullopt;
    // Saturates past the limit, so no length of digits overflows.
    std::uint64_t value = 0;
    do {
        // Once value passes the limit it stops growing, so the largest it can reach is 4294967295
        // * 10 + 9 = 42949672959, far inside uint64.
        if (value <= semver_number_limit) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        digit = grammar::test_set(run, rule.digit);
    } while (digit >= 0);
    number.end = run.cursor();
    number.too_large = value > semver_number_limit;
    // A number past the limit keeps value 0; only too_large and its offsets say what was written.
    number.value = number.too_large ? 0 : static_cast<std::uint32_t>(value);
    return number;
}

}  // namespace

template <RuleRun Run>
std::optional<NumberTriple> parse_number_triple(const SemVerRule& rule, Run& run) {
    NumberTriple triple;
    for (ReadNumber* number : {&triple.major, &triple.minor, &triple.patch}) {
        // The separator is tested before minor and patch, never before major.
        if (number != &triple.major && !grammar::test_char(run, rule.separator)) return std::nullopt;
        std::optional<ReadNumber> read = read_integer(rule, run);
        if (!read) return std::nullopt;
        *number = *read;
    }
    return triple;
}
TARVO_INSTANTIATE_RULE(std::optional<NumberTriple>, parse_number_triple, const SemVerRule&);

template <RuleRun Run>
SemVerText parse_semver_text(const SemVerRule& rule, Run& run) {
    // One result object, so that the value is built where it is returned:
    // a list moved right after it was written waits for its stores.
    SemVerText read;
    // The prefix may be left out; its test still records 'v' as expected.
    (void)grammar::test_char(run, rule.prefix);
    // On failure the run holds the pending grammar error, and read goes back without a value or
    // too_large.
    const std::optional<NumberTriple> numbers = parse_number_triple(rule, run);
    if (!numbers) return read;
    std::optional<MatchedList> rc;
    if (grammar::test_char(run, rule.rc_introducer)) rc = parse_dot_separated_list(rule.rc_list, run);
    std::optional<MatchedList> meta;
    if (grammar::test_char(run, rule.meta_introducer)) meta = parse_dot_separated_list(rule.meta_list, run);
    // The end is checked before the limit, so a text that also breaks the grammar reports the
    // grammar error, not the size.
    if (!run.check_end()) return read;
    // The first oversized number in the order major, minor, patch is the one reported.
    for (const ReadNumber* number : {&numbers->major, &numbers->minor, &numbers->patch}) {
        if (number->too_large) {
            read.too_large = *number;
            return read;
        }
    }
    // The parts are appended into the lists the result already holds, so the value is not moved
    // afterwards.
    SemVer& value = read.value.emplace(SemVer{numbers->major.value, numbers->minor.value, numbers->patch.value, {}, {}});
    if (rc) rc->append_parts(value.rc.emplace());
    if (meta) meta->append_parts(value.meta.emplace());
    return read;
}
TARVO_INSTANTIATE_RULE(SemVerText, parse_semver_text, const SemVerRule&);

GrammarError number_too_large_error(std::string_view text, const ReadNumber& number) {
    GrammarError error;
    error.start = number.start;
    error.end = number.end;
    // A digit was read at start, so this index lies inside text; the error spans exactly the
    // digits, leading zeros included.
    error.found = static_cast<unsigned char>(text[number.start]);
    error.expected.push_back(ExpectedPattern::of_label(number_too_large_label));
    error.found_text = std::string(text.substr(number.start, number.end - number.start));
    return error;
}

text::Result<SemVer, GrammarError> run_semver(std::string_view text) {
    constexpr SemVerRule rule = build_semver_parser();
    return grammar::recognise_or_explain<SemVer>(text, [&](auto& run) -> grammar::Pass<SemVer> {
        SemVerText read = parse_semver_text(rule, run);
        // The size error travels apart from the run's pending error, as SemVerText describes.
        if (read.too_large) return {std::nullopt, std::make_unique<GrammarError>(number_too_large_error(text, *read.too_large))};
        return {std::move(read.value), nullptr};
    });
}

text::Result<SemVer, ParseError> parse_semver(std::string_view text) {
    return grammar::to_parse_result(text, run_semver(text), semver_source_id);
}

}  // namespace tarvo::package::version
