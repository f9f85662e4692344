/*
 * Checks the reports raised on a failed parse: which lines a report on a one-line text draws, the
 * report built from several grammar errors, the stack section text() appends, the choice of
 * whether to capture a stack, and the layout of captured frames. Grammar errors are built with the
 * fixtures error_at, label, ch and eoi, which give a span, the character found or none at the end
 * of input, and the expected items. Full reports are compared against the fixture examples joined
 * into lines.
 */
#include "package/version/parse_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error_fixtures.hpp"

using namespace tarvo::package::version;
using namespace tarvo::package::version::fixtures;

namespace {

// The location line and the label lines of a report on a one-line text:
// where the parse failed, in which type, and why. The frame around them is
// the report tests' to hold.
std::vector<std::string> location_and_labels(std::string_view report) {
    std::vector<std::string> lines;
    // Splits the report on '\n'. When no newline is left, find returns npos and std::min clamps it
    // to the size. A final '\n' moves at to the size and ends the loop, so no empty last line is
    // added.
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        lines.emplace_back(report.substr(at, end - at));
        at = end + 1;
    }
    // Header, location, margin, source, underline, labels, closing line.
    if (lines.size() < 7) return lines;
    // With seven lines [header, location, margin, source, underline, label, closing], dropping the
    // last, then indexes 2 to 4, then the first leaves [location, label]. Extra label lines stay
    // in their place between them.
    lines.pop_back();
    lines.erase(lines.begin() + 2, lines.begin() + 5);
    lines.erase(lines.begin());
    return lines;
}

// One failure drawn on its own text. The error is given directly rather than taken from a parse.
struct FailureCase {
    std::string_view text;
    std::string_view source_id;
    GrammarError error;
    std::string_view position;  // line:column
    // A label may span several lines. For "1.2\n" the newline that was found is printed raw, so
    // the label splits into "found '" and "' expected digit, or '.'".
    std::vector<std::string_view> labels;
};

TEST(ParseErrorTest, ReportOfAFailedParse) {
    const FailureCase cases[] = {
        {"1.2", semver_source_id, error_at(3, 3, std::nullopt, {label("digit"), ch('.')}), "1:4",
         {"   │    ╰─ found end of input expected digit, or '.'"}},
        {"", semver_source_id, error_at(0, 0, std::nullopt, {ch('v'), label("integer")}), "1:1",
         {"   │ ╰─ found end of input expected 'v', or integer"}},
        {"1.2.3.", version_source_id, error_at(6, 6, std::nullopt, {label("alphanumeric or '-'")}), "1:7",
         {"   │       ╰─ found end of input expected alphanumeric or '-'"}},
        {"1.2\n", semver_source_id, error_at(3, 4, U'\n', {label("digit"), ch('.')}), "1:4",
         {"   │    ╰── found '", "' expected digit, or '.'"}},
        {"1.2.3€", semver_source_id, error_at(5, 8, U'€', {label("digit"), ch('-'), ch('+'), eoi}), "1:6",
         {"   │      ╰── found '€' expected digit, '-', '+', or end of input"}},
        {"é!", other_source_id, error_at(2, 3, U'!', {label("identifier"), eoi}), "1:2",
         {"   │  ╰── found '!' expected identifier, or end of input"}},
        {"x y", dot_separated_source_id, error_at(1, 2, U' ', {ch('.'), eoi}), "1:2",
         {"   │  ╰── found ' ' expected '.', or end of input"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        // The expected lines are the location line built from the source id and position, followed
        // by the case's label lines.
        std::vector<std::string> expected = {"   ╭─[ " + std::string(t.source_id) + ":" + std::string(t.position) + " ]"};
        expected.insert(expected.end(), t.labels.begin(), t.labels.end());
        // The last argument false draws the report without colour.
        EXPECT_EQ(location_and_labels(make_parse_error(t.text, t.error, t.source_id, false).message), expected);
    }
}

TEST(ParseErrorTest, BuildErrorReport) {
    const std::vector<GrammarError> errors = {
        error_at(4, 5, U'x', {ch('a')}),
        error_at(1, 1, std::nullopt, {}),
        error_at(0, 2, U'é', {label("digit")}),
    };
    // The location is the first error's start, 4, even though later errors start earlier. The
    // labels keep the errors' order, each with its span and message and a colour fixed by its
    // index.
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
    // An empty error list gives no report at all.
    EXPECT_FALSE(build_error_report({}, other_source_id).has_value());
}

// The report a parse entry raises: the error's label, drawn with the colour
// decision given.
TEST(ParseErrorTest, MakeParseErrorDrawsTheErrorsReport) {
    const GrammarError error = error_at(3, 3, std::nullopt, {label("digit"), ch('.')});
    // The same error drawn with colour off and on must match the two fixture reports line for
    // line.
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
    // Without a backtrace the message is returned unchanged. With one, two blank lines and "Stack
    // backtrace:" follow the message, then the frames with trailing white space removed, Unicode
    // white space such as U+3000 and U+2028 included. An empty backtrace still adds the heading.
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
    // The first switch decides when it is set and valid UTF-8: "0" turns capture off, and any
    // other value, the empty one included, turns it on. When it is unset or no UTF-8, the second
    // switch decides by the same rule. When both are unset or invalid, capture is off, as for
    // "\xff" with nothing, or nothing with "\xc3".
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
    // The frames must end in a newline and hold no blank line, so every line is one frame.
    const std::string frames = capture_stack();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), '\n');
    EXPECT_EQ(frames.find("\n\n"), std::string::npos);
    // Each line starts with its number, right-aligned in four columns.
    std::size_t start = 0;
    for (int number = 0; start < frames.size(); ++number) {
        std::string expected = std::to_string(number);
        // Pads the number on the left to four columns: 0 becomes "   0: ". A number of four or
        // more digits gets no padding.
        expected.insert(0, expected.size() < 4 ? 4 - expected.size() : 0, ' ');
        EXPECT_EQ(frames.substr(start, expected.size() + 2), expected + ": ") << "frame " << number;
        // Moves past the newline that ends this frame. The final '\n', checked above, ends the
        // loop at the string's size.
        start = frames.find('\n', start) + 1;
    }
}

}  // namespace
