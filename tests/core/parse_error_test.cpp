#include "package/version/parse_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error_fixtures.hpp"

using namespace tarvo::package::version;
using namespace tarvo::package::version::fixtures;

namespace {

std::string plain_report(std::string_view text, const std::vector<GrammarError>& errors, std::string_view id) {
    const auto report = build_error_report(errors, id);
    return report ? write_report(*report, index_source_text(text), false) : std::string();
}

struct FailureCase {
    std::string_view text;
    std::string_view source_id;
    GrammarError error;
    std::vector<std::string_view> expected;
};

TEST(ParseErrorTest, ReportOfAFailedParse) {
    const FailureCase cases[] = {
        {"1.2",
         semver_source_id,
         error_at(3, 3, std::nullopt, {label("digit"), ch('.')}),
         worked_example},
        {"",
         semver_source_id,
         error_at(0, 0, std::nullopt, {ch('v'), label("integer")}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:1 ]",
             "   │",
             " 1 │ ",
             "   │ │ ",
             "   │ ╰─ found end of input expected 'v', or integer",
             "───╯",
         }},
        {"1.2.3.",
         version_source_id,
         error_at(6, 6, std::nullopt, {label("alphanumeric or '-'")}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::Version:1:7 ]",
             "   │",
             " 1 │ 1.2.3.",
             "   │       │ ",
             "   │       ╰─ found end of input expected alphanumeric or '-'",
             "───╯",
         }},
        {"1.2\n",
         semver_source_id,
         error_at(3, 4, U'\n', {label("digit"), ch('.')}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:4 ]",
             "   │",
             " 1 │ 1.2",
             "   │    ┬  ",
             "   │    ╰── found '",
             "' expected digit, or '.'",
             "───╯",
         }},
        {"1.2.3€",
         semver_source_id,
         error_at(5, 8, U'€', {label("digit"), ch('-'), ch('+'), eoi}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:6 ]",
             "   │",
             " 1 │ 1.2.3€",
             "   │      ┬  ",
             "   │      ╰── found '€' expected digit, '-', '+', or end of input",
             "───╯",
         }},
        {"é!",
         other_source_id,
         error_at(2, 3, U'!', {label("identifier"), eoi}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::other::Other:1:2 ]",
             "   │",
             " 1 │ é!",
             "   │  ┬  ",
             "   │  ╰── found '!' expected identifier, or end of input",
             "───╯",
         }},
        {"x y",
         dot_separated_source_id,
         error_at(1, 2, U' ', {ch('.'), eoi}),
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::dot_separated::DotSeparated:1:2 ]",
             "   │",
             " 1 │ x y",
             "   │  ┬  ",
             "   │  ╰── found ' ' expected '.', or end of input",
             "───╯",
         }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(plain_report(t.text, {t.error}, t.source_id), join_lines(t.expected));
    }
}

TEST(ParseErrorTest, BuildErrorReport) {
    const std::vector<GrammarError> errors = {
        error_at(4, 5, U'x', {ch('a')}),
        error_at(1, 1, std::nullopt, {}),
        error_at(0, 2, U'é', {label("digit")}),
    };
    const auto report = build_error_report(errors, other_source_id);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->source_id, other_source_id);
    EXPECT_EQ(report->location, 4u);
    ASSERT_EQ(report->labels.size(), 3u);
    const std::uint8_t colours[] = {201, 155, 187};
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report->labels[i].start, errors[i].start);
        EXPECT_EQ(report->labels[i].end, errors[i].end);
        EXPECT_EQ(report->labels[i].message, errors[i].message());
        EXPECT_EQ(report->labels[i].colour, colours[i]);
    }
    EXPECT_FALSE(build_error_report({}, other_source_id).has_value());
}

// The report a parse entry raises: the error's label, drawn with the colour
// decision given.
TEST(ParseErrorTest, MakeParseErrorDrawsTheErrorsReport) {
    const GrammarError error = error_at(3, 3, std::nullopt, {label("digit"), ch('.')});
    EXPECT_EQ(make_parse_error("1.2", error, semver_source_id, false).message, join_lines(worked_example));
    EXPECT_EQ(make_parse_error("1.2", error, semver_source_id, true).message, join_lines(coloured_worked_example));
}

struct TextCase {
    std::string_view name;
    std::optional<std::string> backtrace;
    std::string_view text;
};

TEST(ParseErrorTest, TextAppendsTheStackSection) {
    const std::string message = "Error: \n   │ \n───╯\n";
    const TextCase cases[] = {
        {"no stack", std::nullopt, "Error: \n   │ \n───╯\n"},
        {"frames, trailing white space trimmed",
         "   0: one\n   1: two \t\n\n",
         "Error: \n   │ \n───╯\n\n\nStack backtrace:\n   0: one\n   1: two"},
        {"unicode white space counts too", "   0: one\u3000\u2028", "Error: \n   │ \n───╯\n\n\nStack backtrace:\n   0: one"},
        {"no frames", "", "Error: \n   │ \n───╯\n\n\nStack backtrace:"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const ParseError error{message, t.backtrace};
        EXPECT_EQ(error.text(), t.text);
    }
}

struct CaptureCase {
    std::optional<std::string_view> lib_switch;
    std::optional<std::string_view> general_switch;
    bool on;
};

TEST(ParseErrorTest, StackCaptureDecision) {
    using std::nullopt;
    const CaptureCase cases[] = {
        {nullopt, nullopt, false},
        {"1", nullopt, true},
        {"full", nullopt, true},
        {"", nullopt, true},
        {"0", nullopt, false},
        {nullopt, "1", true},
        {nullopt, "", true},
        {nullopt, "0", false},
        {"0", "1", false},  // the error-value switch is consulted first
        {"1", "0", true},
        {"\xff", "1", true},  // a value that is not UTF-8 counts as unset
        {"\xff", "0", false},
        {"\xff", nullopt, false},
        {nullopt, "\xc3", false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << (t.lib_switch ? *t.lib_switch : "<unset>") << " / "
                                        << (t.general_switch ? *t.general_switch : "<unset>"));
        EXPECT_EQ(decide_stack_capture(t.lib_switch, t.general_switch), t.on);
    }
}

TEST(ParseErrorTest, CapturedStackHasOneFramePerLine) {
    const std::string frames = capture_stack();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), '\n');
    EXPECT_EQ(frames.find("\n\n"), std::string::npos);
}

}  // namespace
