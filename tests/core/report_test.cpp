/*
 * Checks how error reports are built and printed. index_source_text splits a text into lines with
 * character and byte positions, and write_report draws an ErrorReport over that index as framed
 * rows, with or without ANSI colour. LabelColourSequence hands out label colours, and
 * decide_report_colour turns environment inputs into an on/off choice. Most tests are tables whose
 * cases run under SCOPED_TRACE with their names, so a failure names its case. Layout cases go
 * through make_report, which fills an ErrorReport from plain labels, and are compared with
 * join_lines of the expected rows; some of those rows come from the shared error fixtures.
 */
#include "package/version/report.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/version/report_colour.hpp"
#include "error_fixtures.hpp"

using namespace tarvo::package::version;
using namespace tarvo::package::version::fixtures;

namespace {

// Source id printed in every frame header; the expected rows spell it out literally, so changing
// it means changing each of them.
constexpr std::string_view semver_id = "tarvo::package::version::semver::SemVer";
// Message of the worked example; it has to stay the same as the message in the worked_example and
// coloured_worked_example rows.
constexpr std::string_view worked_message = "found end of input expected digit, or '.'";

// ---------------------------------------------------------------- line index

struct IndexCase {
    std::string_view name;
    std::string_view text;
    // Length in characters, not bytes: "é\n€x" is seven bytes but four characters, and each byte
    // that is not valid UTF-8 counts as one.
    std::size_t len;
    std::vector<SourceLine> lines;  // offset, char_len, byte_offset, byte_len
};

// Terminators are LF, VT, FF, CR, NEL and the two Unicode separators; CR LF counts as one, but LF
// CR counts as two. Empty text still has one empty line, while a final terminator opens no empty
// line after it, so "1.2\n" is one line and "\n\n" is two. A truncated multibyte sequence such as
// \xe2\x82 is counted byte by byte and is not read as a terminator.
TEST(SourceTextTest, CutsAfterEveryTerminator) {
    const IndexCase cases[] = {
        {"empty", "", 0, {{0, 0, 0, 0}}},
        {"no terminator", "1.2", 3, {{0, 3, 0, 3}}},
        {"ends with a terminator", "1.2\n", 4, {{0, 4, 0, 4}}},
        {"line feed", "a\nb", 3, {{0, 2, 0, 2}, {2, 1, 2, 1}}},
        {"vertical tab", "a\vb", 3, {{0, 2, 0, 2}, {2, 1, 2, 1}}},
        {"form feed", "a\fb", 3, {{0, 2, 0, 2}, {2, 1, 2, 1}}},
        {"carriage return", "a\rb", 3, {{0, 2, 0, 2}, {2, 1, 2, 1}}},
        {"next line", "a\u0085b", 3, {{0, 2, 0, 3}, {2, 1, 3, 1}}},
        {"line separator", "a\u2028b", 3, {{0, 2, 0, 4}, {2, 1, 4, 1}}},
        {"paragraph separator", "a\u2029b", 3, {{0, 2, 0, 4}, {2, 1, 4, 1}}},
        {"crlf is one terminator", "a\r\nb", 4, {{0, 3, 0, 3}, {3, 1, 3, 1}}},
        {"lfcr is two", "a\n\rb", 4, {{0, 2, 0, 2}, {2, 1, 2, 1}, {3, 1, 3, 1}}},
        {"empty lines", "\n\n", 2, {{0, 1, 0, 1}, {1, 1, 1, 1}}},
        {"multibyte offsets", "é\n€x", 4, {{0, 2, 0, 3}, {2, 2, 3, 4}}},
        {"bytes that are not utf-8 count one each", "\xff\xe2\x82\n", 4, {{0, 4, 0, 4}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const SourceText source = index_source_text(t.text);
        EXPECT_EQ(source.text, t.text);
        EXPECT_EQ(source.len, t.len);
        // ASSERT, not EXPECT: with a wrong count the loop below would index source.lines past its
        // end.
        ASSERT_EQ(source.lines.size(), t.lines.size());
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(source.lines[i].offset, t.lines[i].offset);
            EXPECT_EQ(source.lines[i].char_len, t.lines[i].char_len);
            EXPECT_EQ(source.lines[i].byte_offset, t.lines[i].byte_offset);
            EXPECT_EQ(source.lines[i].byte_len, t.lines[i].byte_len);
        }
    }
}

// -------------------------------------------------------------------- layout

struct Label {
    // Byte offsets into the text, half-open; the layout cases show them turned into character
    // columns, so "é!" with start 2 points at column 2.
    std::size_t start;
    std::size_t end;
    std::string_view message;
};

struct LayoutCase {
    std::string_view name;
    std::string_view text;
    std::vector<Label> labels;
    std::vector<std::string_view> expected;  // lines, without their line feeds
    std::optional<std::size_t> location = std::nullopt;  // default: the first label's start
};

// Copies the labels in their given order and gives them colours 100, 101 and so on; plain output
// carries no colour codes, so these values only need to be something a label can hold.
ErrorReport make_report(const LayoutCase& t) {
    ErrorReport report;
    report.source_id = std::string(semver_id);
    std::uint8_t colour = 100;
    for (const auto& label : t.labels) {
        report.labels.push_back({label.start, label.end, std::string(label.message), colour++});
    }
    // Location falls back to the first label's start, or 0 without labels; in the
    // dropped-first-label case that start is 5, beyond "ab", so the header reads ?:?.
    const std::size_t at = t.location ? *t.location : (t.labels.empty() ? 0 : t.labels.front().start);
    report.location = at;
    return report;
}

// Each report starts with "Error: ", then a header with the source id and the 1-based line and
// character column of the location, then a gap row. Each labelled source line follows with its
// number in the margin, then an underline row where ┬ marks the cell each arrow leaves from, then
// one ╰ row per label, and finally the closing corner. A label whose start is beyond the text, or
// whose end is more than one past it, is dropped; with nothing left only "Error: " is printed. A
// run of unlabelled lines between labelled ones becomes one blank margin row.
TEST(WriteReportTest, LayoutOfLabelledLines) {
    const LayoutCase cases[] = {
        {"worked example",
         "1.2",
         {{3, 3, worked_message}},
         worked_example},
        {"empty text",
         "",
         {{0, 0, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:1 ]",
             "   │",
             " 1 │ ",
             "   │ │ ",
             "   │ ╰─ m",
             "───╯",
         }},
        {"one-character label",
         "V1.2.3",
         {{0, 1, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:1 ]",
             "   │",
             " 1 │ V1.2.3",
             "   │ ┬  ",
             "   │ ╰── m",
             "───╯",
         }},
        {"message with a line feed goes on without margin",
         "1.2\n",
         {{3, 4, "found '\n' expected digit, or '.'"}},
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
        {"byte offsets become character columns",
         "é!",
         {{2, 3, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ é!",
             "   │  ┬  ",
             "   │  ╰── m",
             "───╯",
         }},
        {"two labels at columns 1 and 4, given in reverse",
         "abcdefg",
         {{3, 6, "second"}, {0, 3, "first"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:4 ]",
             "   │",
             " 1 │ abcdefg",
             "   │ ─┬──┬─  ",
             "   │  ╰────── first",
             "   │     │   ",
             "   │     ╰─── second",
             "───╯",
         }},
        {"equal columns: the later start first; the shortest span owns the cell",
         "abcdef",
         {{1, 4, "wide"}, {2, 3, "narrow"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ abcdef",
             "   │  ─┬─  ",
             "   │   ╰─── narrow",
             "   │   │   ",
             "   │   ╰─── wide",
             "───╯",
         }},
        {"several bytes, one cell under a label",
         "1.2.3€",
         {{5, 8, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:6 ]",
             "   │",
             " 1 │ 1.2.3€",
             "   │      ┬  ",
             "   │      ╰── m",
             "───╯",
         }},
        {"a space under a label is kept",
         "x y",
         {{1, 2, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ x y",
             "   │  ┬  ",
             "   │  ╰── m",
             "───╯",
         }},
        {"tab at index 2 is two cells wide",
         "ab\tc",
         {{2, 3, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:3 ]",
             "   │",
             " 1 │ ab  c",
             "   │   ┬─  ",
             "   │   ╰─── m",
             "───╯",
         }},
        {"other white space is one space; trailing white space is trimmed",
         "a\u00A0b \t\r\n",
         {{3, 4, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:3 ]",
             "   │",
             " 1 │ a b",
             "   │   ┬  ",
             "   │   ╰── m",
             "───╯",
         }},
        {"wide character under a label", "日本", {{0, 3, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:1 ]",
             "   │",
             " 1 │ 日本",
             "   │ ┬─   ",
             "   │ ╰──── m",
             "───╯",
         }},
        {"wide character before a label", "日1", {{3, 4, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ 日1",
             "   │   ┬  ",
             "   │   ╰── m",
             "───╯",
         }},
        {"zero-width character before a label", "a\u0301b", {{3, 4, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:3 ]",
             "   │",
             " 1 │ a\u0301b",
             "   │  ┬  ",
             "   │  ╰── m",
             "───╯",
         }},
        {"zero-width character under a label draws no cell", "a\u0301", {{1, 3, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ a\u0301",
             "   │    ",
             "   │  ── m",
             "───╯",
         }},
        {"label end beyond the text by more than one is dropped", "1.2", {{2, 5, "m"}}, {"Error: "}},
        {"label start beyond the text is dropped", "1.2", {{4, 4, "m"}}, {"Error: "}},
        {"label not inside its line gives the blank row",
         "1.2",
         {{3, 4, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:4 ]",
             "   │",
             "   │ ",
             "───╯",
         }},
        {"dropped first label leaves the location unknown",
         "ab",
         {{5, 5, "gone"}, {0, 1, "kept"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:?:? ]",
             "   │",
             " 1 │ ab",
             "   │ ┬  ",
             "   │ ╰── kept",
             "───╯",
         }},
        {"one blank row for a run of lines without labels",
         "a\nb\nc\nd",
         {{0, 1, "first"}, {6, 7, "second"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:1 ]",
             "   │",
             " 1 │ a",
             "   │ ┬  ",
             "   │ ╰── first",
             "   │ ",
             " 4 │ d",
             "   │ ┬  ",
             "   │ ╰── second",
             "───╯",
         }},
        {"margin grows with the last line number",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\nx",
         {{16, 17, "nine"}, {18, 19, "ten"}},
         {
             "Error: ",
             "    ╭─[ tarvo::package::version::semver::SemVer:9:1 ]",
             "    │",
             "  9 │ 9",
             "    │ ┬  ",
             "    │ ╰── nine",
             " 10 │ x",
             "    │ ┬  ",
             "    │ ╰── ten",
             "────╯",
         }},
        {"bytes that are not utf-8 are drawn as replacement characters",
         "\xff\xfe" "1",
         {{2, 3, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:3 ]",
             "   │",
             " 1 │ \uFFFD\uFFFD1",
             "   │   ┬  ",
             "   │   ╰── m",
             "───╯",
         }},
        {"multi-line label is drawn on its first line",
         "ab\ncd",
         {{1, 4, "m"}},
         {
             "Error: ",
             "   ╭─[ tarvo::package::version::semver::SemVer:1:2 ]",
             "   │",
             " 1 │ ab",
             "   │  ─┬  ",
             "   │   ╰── m",
             "   │ ",
             "───╯",
         }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const SourceText source = index_source_text(t.text);
        // false asks for plain text, so the expected rows carry no escape codes; join_lines
        // restores the line feeds that the expected rows leave out.
        EXPECT_EQ(write_report(make_report(t), source, false), join_lines(t.expected));
    }
}

// A label whose end lies before its start, here 3 to 1, must draw exactly like the empty span 3 to
// 3.
TEST(WriteReportTest, ReversedSpanReadsAsItsStart) {
    const SourceText source = index_source_text("1.2");
    ErrorReport report;
    report.source_id = "x";
    report.labels.push_back({3, 1, "m", 1});
    // The copy differs only in its end, so any difference in output comes from how the reversed
    // end is read; the location stays at the ErrorReport default in both.
    ErrorReport single = report;
    single.labels.front().end = 3;
    EXPECT_EQ(write_report(report, source, false), write_report(single, source, false));
}

// -------------------------------------------------------------------- colour

std::string paint(int colour, std::string_view text) {
    // Wraps the text in the 256-colour foreground escape ESC[38;5;Nm and resets with ESC[0m, one
    // wrap per fragment, matching how the expected coloured rows are split.
    return "\x1b[38;5;" + std::to_string(colour) + "m" + std::string(text) + "\x1b[0m";
}

// Same worked example as in the plain table, with colour on and the label in colour 201, checked
// against the fixture's coloured rows.
TEST(WriteReportTest, ColouredWorkedExample) {
    ErrorReport report;
    report.source_id = std::string(semver_id);
    report.location = 3;
    report.labels.push_back({3, 3, std::string(worked_message), 201});
    EXPECT_EQ(write_report(report, index_source_text("1.2"), true), join_lines(coloured_worked_example));
}

TEST(WriteReportTest, ColouredCellsTakeTheirLabelsColours) {
    // "narrow" (201) sits inside "wide" (155); a tab and a blank row show the
    // per-space fragments and the margin colour of rows without source.
    ErrorReport report;
    report.source_id = "id";
    report.location = 1;
    report.labels.push_back({1, 5, "wide", 155});
    report.labels.push_back({3, 4, "narrow", 201});
    // Rows that show no source line use a margin painted 240, while the header, gap and numbered
    // margins use 246. Source characters outside every label are 249, those inside take the
    // innermost label's colour, and the tab becomes two separately painted spaces.
    const std::string margin = " " + paint(240, "  │") + " ";
    const std::string expected = join_lines({
        "\x1b[31mError:\x1b[0m ",
        "   " + paint(246, "╭") + paint(246, "─") + paint(246, "[") + " id:1:2 " + paint(246, "]"),
        "   " + paint(246, "│"),
        " " + paint(246, "1 │") + " " + paint(249, "a") + paint(155, "b") + paint(155, " ") + paint(155, " ") +
            paint(201, "d") + paint(155, "e") + paint(249, "f"),
        margin + " " + paint(155, "─") + paint(155, "─") + paint(155, "─") + paint(201, "┬") + paint(155, "─") +
            "  ",
        margin + "    " + paint(201, "╰") + paint(201, "─") + paint(201, "─") + paint(201, "─") + " narrow",
        margin + "    " + paint(155, "│") + "   ",
        margin + "    " + paint(155, "╰") + paint(155, "─") + paint(155, "─") + paint(155, "─") + " wide",
        paint(246, "───╯"),
    });
    EXPECT_EQ(write_report(report, index_source_text("ab\tdef"), true), expected);
}

// The first twelve values are pinned exactly; after that, 65536 more must each stay within 123 to
// 231, the upper part of the 6×6×6 cube that fills palette indices 16 to 231.
TEST(LabelColourSequenceTest, FirstValuesAndRange) {
    LabelColourSequence colours;
    const int first[] = {201, 155, 187, 218, 158, 189, 131, 175, 207, 149, 181, 210};
    for (const int expected : first) EXPECT_EQ(colours.next(), expected);
    for (int i = 0; i < 65536; ++i) {
        const int colour = colours.next();
        ASSERT_GE(colour, 16 + 107);
        ASSERT_LE(colour, 16 + 215);
    }
}

struct ColourCase {
    std::string_view name;
    // Field order, as the cases use it: CLICOLOR_FORCE, CLICOLOR, NO_COLOR, TERM, then whether the
    // output is a terminal; nullopt means the variable is unset.
    ReportColourInputs inputs;
    bool on;
};

// CLICOLOR_FORCE set to anything but "0", even to an empty value, turns colour on against every
// other input. Otherwise colour needs a terminal, a TERM that is set and not "dumb" (empty
// passes), CLICOLOR other than "0", and NO_COLOR unset or empty.
TEST(ReportColourTest, DecisionOverItsInputs) {
    using std::nullopt;
    const ColourCase cases[] = {
        {"terminal", {nullopt, nullopt, nullopt, "xterm", true}, true},
        {"not a terminal", {nullopt, nullopt, nullopt, "xterm", false}, false},
        {"no TERM", {nullopt, nullopt, nullopt, nullopt, true}, false},
        {"dumb TERM", {nullopt, nullopt, nullopt, "dumb", true}, false},
        {"empty TERM is not dumb", {nullopt, nullopt, nullopt, "", true}, true},
        {"CLICOLOR 0", {nullopt, "0", nullopt, "xterm", true}, false},
        {"CLICOLOR 1", {nullopt, "1", nullopt, "xterm", true}, true},
        {"CLICOLOR empty", {nullopt, "", nullopt, "xterm", true}, true},
        {"NO_COLOR set", {nullopt, nullopt, "1", "xterm", true}, false},
        {"NO_COLOR empty is ignored", {nullopt, nullopt, "", "xterm", true}, true},
        {"CLICOLOR_FORCE forces", {"1", nullopt, nullopt, nullopt, false}, true},
        {"CLICOLOR_FORCE empty forces", {"", nullopt, nullopt, nullopt, false}, true},
        {"CLICOLOR_FORCE beats everything", {"yes", "0", "1", "dumb", false}, true},
        {"CLICOLOR_FORCE 0 leaves the rest to decide", {"0", nullopt, nullopt, "xterm", true}, true},
        {"CLICOLOR_FORCE 0 does not force", {"0", nullopt, nullopt, "xterm", false}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(decide_report_colour(t.inputs), t.on);
    }
}

}  // namespace
