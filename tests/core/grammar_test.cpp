// The four grammars, case by case: each row is a text and the dump of what
// its entry makes of it, the value's debug text or the one error as
// "start..end | expected items | label message".

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "package/version/mod.hpp"
#include "package/version/report_colour.hpp"

namespace {

using namespace tarvo::package::version;
using namespace tarvo::text;

// Writes the value's debug form into a string through a TextSink. The sink call's result is
// discarded, and the string holds whatever was written. The next two overloads work the same way
// for their types.
std::string debug_text(const SemVer& v) {
    std::string out;
    TextSink sink(out);
    (void)debug_semver(v, sink);
    return out;
}
std::string debug_text(const DotSeparated& v) {
    std::string out;
    TextSink sink(out);
    (void)debug_dot_separated(v, sink);
    return out;
}
std::string debug_text(const Other& v) {
    std::string out;
    TextSink sink(out);
    (void)debug_other(v, sink);
    return out;
}
// A Version's text carries its alternative as a prefix, as in "Version::SemVer { ... }" in the
// Version rows.
std::string debug_text(const Version& v) { return debug_version_text(v); }

// Labels in double quotes, characters in single quotes, end of input as "end".
std::string dump_expected(const ExpectedList& expected) {
    std::string out;
    // Items appear in the order the error holds them, joined by ", ". That order is what the
    // Version rows check when several grammars' items are merged.
    for (const ExpectedPattern& item : expected) {
        if (!out.empty()) out.append(", ");
        switch (item.kind) {
            case ExpectedPattern::Kind::label:
                out.push_back('"');
                out.append(item.label());
                out.push_back('"');
                break;
            case ExpectedPattern::Kind::character:
                out.push_back('\'');
                // The character is written back as UTF-8, so 'é' and '😀' show as themselves. A
                // byte that is no UTF-8 shows as U+FFFD.
                append_utf8(out, item.character);
                out.push_back('\'');
                break;
            case ExpectedPattern::Kind::end_of_input: out.append("end"); break;
        }
    }
    return out;
}

template <class T>
std::string dump(const Result<T, GrammarError>& result) {
    // A success shows the value's debug text. A failure shows "start..end | items | message",
    // where start and end are byte offsets. For "é" the span is 0..2, because é takes two bytes;
    // at the end of input the span is empty, as in "2..2".
    if (result) return debug_text(*result);
    const GrammarError& e = result.error();
    return std::to_string(e.start) + ".." + std::to_string(e.end) + " | " + dump_expected(e.expected) + " | " +
           e.message();
}

// One row: the input text and the exact dump it must give.
struct Case {
    std::string_view text;
    std::string_view want;
};

template <class Run>
void check_cases(Run run, std::initializer_list<Case> cases) {
    // run is any callable taking the text and returning a Result of one grammar. EXPECT_EQ lets
    // every row run, and each failing row names its text.
    for (const Case& c : cases) EXPECT_EQ(dump(run(c.text)), c.want) << "text: \"" << c.text << '"';
}

// A list is parts of ASCII letters, digits and '-', joined by single dots, and the empty text is
// the empty list. A text that opens with a bad character fails at 0 with the list's label. A dot
// with nothing after it fails at the next offset, expecting a part. For "1.2.3-rc.1+build.5" the
// '+' at byte 10 is refused, so the list grammar has no build part.
TEST(GrammarTest, DotSeparated) {
    check_cases(run_dot_separated, {
        {"", R"(DotSeparated { parts: [] })"},
        {"1", R"(DotSeparated { parts: ["1"] })"},
        {"1.2.3", R"(DotSeparated { parts: ["1", "2", "3"] })"},
        {"a-b.C-9", R"(DotSeparated { parts: ["a-b", "C-9"] })"},
        {"-", R"(DotSeparated { parts: ["-"] })"},
        {"--.-", R"(DotSeparated { parts: ["--", "-"] })"},
        {"v1.2.3", R"(DotSeparated { parts: ["v1", "2", "3"] })"},
        {"a.b.c.d.e.f", R"(DotSeparated { parts: ["a", "b", "c", "d", "e", "f"] })"},
        {"Zz09.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789",
         R"(DotSeparated { parts: ["Zz09", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789"] })"},
        {".", R"(0..1 | "dot-separated list", end | found '.' expected dot-separated list, or end of input)"},
        {".1", R"(0..1 | "dot-separated list", end | found '.' expected dot-separated list, or end of input)"},
        {"..", R"(0..1 | "dot-separated list", end | found '.' expected dot-separated list, or end of input)"},
        {"1.", R"(2..2 | "alphanumeric or '-'" | found end of input expected alphanumeric or '-')"},
        {"1.2.", R"(4..4 | "alphanumeric or '-'" | found end of input expected alphanumeric or '-')"},
        {"1..2", R"(2..3 | "alphanumeric or '-'" | found '.' expected alphanumeric or '-')"},
        {"1.2..3", R"(4..5 | "alphanumeric or '-'" | found '.' expected alphanumeric or '-')"},
        {"a_b", R"(1..2 | "alphanumeric or '-'", '.', end | found '_' expected alphanumeric or '-', '.', or end of input)"},
        {"1 2", R"(1..2 | "alphanumeric or '-'", '.', end | found ' ' expected alphanumeric or '-', '.', or end of input)"},
        {"1.2.3-rc.1+build.5",
         R"(10..11 | "alphanumeric or '-'", '.', end | found '+' expected alphanumeric or '-', '.', or end of input)"},
        {" 1", R"(0..1 | "dot-separated list", end | found ' ' expected dot-separated list, or end of input)"},
        {"_", R"(0..1 | "dot-separated list", end | found '_' expected dot-separated list, or end of input)"},
        {"é", R"(0..2 | "dot-separated list", end | found 'é' expected dot-separated list, or end of input)"},
        {"1.é", R"(2..4 | "alphanumeric or '-'" | found 'é' expected alphanumeric or '-')"},
        {"1.2é", R"(3..5 | "alphanumeric or '-'", '.', end | found 'é' expected alphanumeric or '-', '.', or end of input)"},
        {"1\n2", "1..2 | \"alphanumeric or '-'\", '.', end | found '\n' expected alphanumeric or '-', '.', or end of input"},
        {"\U0001F600", "0..4 | \"dot-separated list\", end | found '\U0001F600' expected dot-separated list, or end of input"},
        // A byte that is no UTF-8 is found as U+FFFD, one byte long.
        {"1.\xFF", "2..3 | \"alphanumeric or '-'\" | found '\uFFFD' expected alphanumeric or '-'"},
    });
}

// An optional lowercase 'v' comes first, then three integers whose leading zeros are dropped, so
// "01.002.3" gives 1.2.3. A '-' opens the rc list and a '+' the meta list, and either may be
// empty: "1.2.3-+" gives Some([]) twice. A '-' after '+' stays inside a part, as in "b-c". In
// "1.2.3€" the span 5..8 covers the three bytes of €.
TEST(GrammarTest, SemVer) {
    check_cases(run_semver, {
        {"1.2.3", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"v1.2.3", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"V1.2.3", R"(0..1 | 'v', "integer" | found 'V' expected 'v', or integer)"},
        {"01.002.3", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"4294967295.0.0", "SemVer { major: 4294967295, minor: 0, patch: 0, rc: None, meta: None }"},
        {"1.2.3-", "SemVer { major: 1, minor: 2, patch: 3, rc: Some([]), meta: None }"},
        {"1.2.3+", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: Some([]) }"},
        {"1.2.3-+", "SemVer { major: 1, minor: 2, patch: 3, rc: Some([]), meta: Some([]) }"},
        {"1.2.3-rc.1+b", R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["rc", "1"]), meta: Some(["b"]) })"},
        {"1.2.3+b-c", R"(SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: Some(["b-c"]) })"},
        {"1.2.3-rc.1+build.5",
         R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["rc", "1"]), meta: Some(["build", "5"]) })"},
        {"1.2", R"(3..3 | "digit", '.' | found end of input expected digit, or '.')"},
        {"1.2.", R"(4..4 | "integer" | found end of input expected integer)"},
        {"1..2", R"(2..3 | "integer" | found '.' expected integer)"},
        {"v", R"(1..1 | "integer" | found end of input expected integer)"},
        {"1.2.3.4", R"(5..6 | "digit", '-', '+', end | found '.' expected digit, '-', '+', or end of input)"},
        {"1.2.3 ", R"(5..6 | "digit", '-', '+', end | found ' ' expected digit, '-', '+', or end of input)"},
        {"1.2.3-rc_1",
         R"(8..9 | "alphanumeric or '-'", '.', '+', end | found '_' expected alphanumeric or '-', '.', '+', or end of input)"},
        {"1.2.3-rc.1.", R"(11..11 | "alphanumeric or '-'" | found end of input expected alphanumeric or '-')"},
        // An empty list leaves its error at its start, relabelled.
        {"1.2.3-_",
         R"(6..7 | "dot-separated list", '+', end | found '_' expected dot-separated list, '+', or end of input)"},
        {"1.2.3+b+c", R"(7..8 | "alphanumeric or '-'", '.', end | found '+' expected alphanumeric or '-', '.', or end of input)"},
        {"", R"(0..0 | 'v', "integer" | found end of input expected 'v', or integer)"},
        {" 1.2.3", R"(0..1 | 'v', "integer" | found ' ' expected 'v', or integer)"},
        {"1.2.3€", R"(5..8 | "digit", '-', '+', end | found '€' expected digit, '-', '+', or end of input)"},
    });
}

// Numbers beyond 32 bits are refused once the text has matched, with an error
// of their own; a text the grammar refuses first keeps the grammar's error.
TEST(GrammarTest, SemVerNumberLimit) {
    // The span covers the whole run of digits as written, leading zeros included, so
    // "00004294967296" fails at 0..14. In "4294967296.0" the grammar fails first, at 12..12, so
    // its error stands. A number inside the rc list is only a part, so "4294967296" there is
    // accepted.
    check_cases(run_semver, {
        {"4294967296.0.0", R"(0..10 | "integer up to 4294967295" | found '4294967296' expected integer up to 4294967295)"},
        {"v1.4294967296.9", R"(3..13 | "integer up to 4294967295" | found '4294967296' expected integer up to 4294967295)"},
        {"0.0.99999999999999999999999999",
         R"(4..30 | "integer up to 4294967295" | found '99999999999999999999999999' expected integer up to 4294967295)"},
        // The first number beyond the limit is the one reported.
        {"1.4294967297.4294967296",
         R"(2..12 | "integer up to 4294967295" | found '4294967297' expected integer up to 4294967295)"},
        // Leading zeros never count, but are part of the digits as written.
        {"0004294967295.0.0", "SemVer { major: 4294967295, minor: 0, patch: 0, rc: None, meta: None }"},
        {"00004294967296.0.0",
         R"(0..14 | "integer up to 4294967295" | found '00004294967296' expected integer up to 4294967295)"},
        {"4294967295.4294967295.4294967295",
         "SemVer { major: 4294967295, minor: 4294967295, patch: 4294967295, rc: None, meta: None }"},
        // The error replaces the pending one, even one further on.
        {"4294967296.0.0-rc+b",
         R"(0..10 | "integer up to 4294967295" | found '4294967296' expected integer up to 4294967295)"},
        {"4294967296.0", R"(12..12 | "digit", '.' | found end of input expected digit, or '.')"},
        {"4294967296.0.0 ",
         R"(14..15 | "digit", '-', '+', end | found ' ' expected digit, '-', '+', or end of input)"},
        {"1.2.3-4294967296", R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["4294967296"]), meta: None })"},
    });
}

// An identifier must start with a letter or '_' and may hold non-ASCII letters such as Δ. A digit
// start fails at 0..1 with a single item. Once an identifier has begun, the error also offers the
// end of input, as for '-' or ' '. In "é!" the '!' sits at byte 2, since é takes two bytes.
TEST(GrammarTest, Other) {
    check_cases(run_other, {
        {"my_tag", R"(Other { value: "my_tag" })"},
        {"latest", R"(Other { value: "latest" })"},
        {"_1", R"(Other { value: "_1" })"},
        {"é", R"(Other { value: "é" })"},
        {"Δx_9", R"(Other { value: "Δx_9" })"},
        {"1.2", R"(0..1 | "identifier" | found '1' expected identifier)"},
        {"", R"(0..0 | "identifier" | found end of input expected identifier)"},
        {"a-b", R"(1..2 | "identifier", end | found '-' expected identifier, or end of input)"},
        {"a b", R"(1..2 | "identifier", end | found ' ' expected identifier, or end of input)"},
        {"é!", R"(2..3 | "identifier", end | found '!' expected identifier, or end of input)"},
        // U+00B7 continues an identifier but cannot start one.
        {"a\u00B7", R"(Other { value: "a·" })"},
        {"\u00B7a", R"(0..2 | "identifier" | found '·' expected identifier)"},
    });
}

TEST(GrammarTest, Version) {
    // The rows show the preference: SemVer over DotSeparated over Other. "1.2.3" is also a fine
    // list but comes out as SemVer, and "latest" is also an identifier but comes out as a list.
    // When none fits, the items found at the same offset are merged. "1.2.3_" lists SemVer's items
    // at 5 and then the list's, and "1..2" merges "integer" with the list's item at 2.
    check_cases(run_version, {
        {"1.2.3", "Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"v1.2.3", "Version::SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"1.2.3-", "Version::SemVer { major: 1, minor: 2, patch: 3, rc: Some([]), meta: None }"},
        {"1.2", R"(Version::DotSeparated { parts: ["1", "2"] })"},
        {"1.2.3.4", R"(Version::DotSeparated { parts: ["1", "2", "3", "4"] })"},
        {"latest", R"(Version::DotSeparated { parts: ["latest"] })"},
        {"x", R"(Version::DotSeparated { parts: ["x"] })"},
        {"v1.2", R"(Version::DotSeparated { parts: ["v1", "2"] })"},
        {"", "Version::DotSeparated { parts: [] }"},
        {"2024.05.17.rc-1.x", R"(Version::DotSeparated { parts: ["2024", "05", "17", "rc-1", "x"] })"},
        {"my_tag", R"(Version::Other { value: "my_tag" })"},
        {"_", R"(Version::Other { value: "_" })"},
        {"é", R"(Version::Other { value: "é" })"},
        {"1.2.3.", R"(6..6 | "alphanumeric or '-'" | found end of input expected alphanumeric or '-')"},
        {"1.2.3-rc_1",
         R"(8..9 | "alphanumeric or '-'", '.', '+', end | found '_' expected alphanumeric or '-', '.', '+', or end of input)"},
        {"1.2.3_",
         R"(5..6 | "digit", '-', '+', end, "alphanumeric or '-'", '.' | found '_' expected digit, '-', '+', end of input, alphanumeric or '-', or '.')"},
        {"1..2", R"(2..3 | "integer", "alphanumeric or '-'" | found '.' expected integer, or alphanumeric or '-')"},
        {"a b", R"(1..2 | "alphanumeric or '-'", '.', end, "identifier" | found ' ' expected alphanumeric or '-', '.', end of input, or identifier)"},
        // The list's two items at 1 outnumber SemVer's one there, so they lead.
        {"v ",
         R"(1..2 | "alphanumeric or '-'", '.', "integer", end, "identifier" | found ' ' expected alphanumeric or '-', '.', integer, end of input, or identifier)"},
        {"\U0001F600", R"(0..4 | 'v', "integer", "dot-separated list", end, "identifier" | found '😀' expected 'v', integer, dot-separated list, end of input, or identifier)"},
        // Too large for SemVer, still a fine list; when nothing else fits, the
        // number's error is the one reported.
        {"4294967296.0.0", R"(Version::DotSeparated { parts: ["4294967296", "0", "0"] })"},
        {"v4294967296.0.0", R"(Version::DotSeparated { parts: ["v4294967296", "0", "0"] })"},
        {"4294967296.0.0+b",
         R"(0..10 | "integer up to 4294967295" | found '4294967296' expected integer up to 4294967295)"},
        {"1.4294967296.0-a+b",
         R"(2..12 | "integer up to 4294967295" | found '4294967296' expected integer up to 4294967295)"},
        {"4294967296.0+b", R"(12..13 | "digit", '.', "alphanumeric or '-'", end | found '+' expected digit, '.', alphanumeric or '-', or end of input)"},
    });
}

// An entry's report names its own source at the failure's line and column,
// and labels the failure with the error's message; the layout around them
// belongs to the report tests.
struct ReportCase {
    // The source id chooses the parse entry through report_of and also appears in the location
    // line.
    std::string_view source_id;
    std::string_view text;
    // Written as line:column, both counted from 1, with the column counted in characters. "1.2"
    // fails at byte 3, giving "1:4". "é!" fails at byte 2 but sits at "1:2", because é is one
    // character.
    std::string_view position;
    std::string_view message;
};

template <class T>
std::string message_of(const Result<T, ParseError>& result) {
    // A text that parses gives "(parsed)", which can never contain a row's location line, so the
    // row fails and prints it.
    if (result) return "(parsed)";
    return result.error().message;
}

std::string report_of(std::string_view source_id, std::string_view text) {
    // Picks the parse entry by comparing the source id. Any id that matches none of the three
    // falls through to parse_version.
    if (source_id == semver_source_id) return message_of(parse_semver(text));
    if (source_id == dot_separated_source_id) return message_of(parse_dot_separated(text));
    if (source_id == other_source_id) return message_of(parse_other(text));
    return message_of(parse_version(text));
}

TEST(GrammarTest, Reports) {
    // The expected lines are plain text, so the rows are checked only when reports are drawn
    // without colour.
    if (report_colour_enabled()) GTEST_SKIP() << "reports are coloured in this environment";
    const ReportCase cases[] = {
        {semver_source_id, "1.2", "1:4", "found end of input expected digit, or '.'"},
        {dot_separated_source_id, "1..2", "1:3", "found '.' expected alphanumeric or '-'"},
        {other_source_id, "é!", "1:2", "found '!' expected identifier, or end of input"},
        {version_source_id, "1.2.3.", "1:7", "found end of input expected alphanumeric or '-'"},
        {semver_source_id, "v4294967296.0.0", "1:2", "found '4294967296' expected integer up to 4294967295"},
    };
    for (const ReportCase& c : cases) {
        const std::string report = report_of(c.source_id, c.text);
        // The location line is searched as a substring, for example "   ╭─[ " followed by the
        // SemVer source id and ":1:4 ]\n" for "1.2". The label is the message after one space and
        // before a newline. Only their presence is checked, not the frame around them.
        std::string location = "   ╭─[ ";
        location.append(c.source_id).append(":").append(c.position).append(" ]\n");
        std::string label = " ";
        label.append(c.message).append("\n");
        EXPECT_NE(report.find(location), std::string::npos) << c.source_id << " \"" << c.text << "\":\n" << report;
        EXPECT_NE(report.find(label), std::string::npos) << c.source_id << " \"" << c.text << "\":\n" << report;
    }
}

}  // namespace
