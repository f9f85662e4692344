/*
 * Tests the text layout of one log record and LogOutput, which writes that text. format_record
 * gives the text for a record, a wall time and a thread number, or nothing when a debug callback
 * fails. A record gives a header line of timestamp, level, target and fields, then a location
 * line, one line per span and a closing empty line. With colour on, the same parts are wrapped in
 * ANSI SGR codes. LogOutput drops levels below info and writes each record with one call to a
 * StdoutWriter. When formatting fails it writes a failure text instead, and it reports a failed
 * write on standard error.
 */
#include "logging/log_output.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "logging/escape.hpp"
#include "descriptor_fixtures.hpp"

using namespace tarvo::logging;
using tarvo::logging::testing::FakeDescriptor;

namespace {

// 2025-01-02T03:04:05.000006Z, and the thread number of the example.
constexpr WallTime example_time{1'735'787'045, 6'999};
// Fixed so the expected texts do not depend on which thread runs the test.
constexpr std::uint64_t example_thread = 1;

// DebugValue wraps a callback that appends to the output and returns whether it succeeded; this
// one always succeeds with the given text.
DebugValue debug_text(std::string text) {
    return DebugValue{[text](std::string& out) {
        out += text;
        return true;
    }};
}
DebugValue failing_debug() {
    // Returning false makes any record holding this value fail to format.
    return DebugValue{[](std::string&) { return false; }};
}

// Every test starts from the same level, target, location and name and changes only the part it
// checks.
Record example_record(FieldList fields) {
    Record record;
    record.level = Level::info;
    record.target = "app";
    record.file = "main";
    record.line = 12;
    record.name = "event main:12";
    record.fields = std::move(fields);
    return record;
}

std::string format_plain(const Record& record) {
    // Colour is off; a failed format becomes "<failed>", so the check reports a mismatch instead
    // of reading an empty optional.
    std::optional<std::string> text = format_record(record, false, example_time, example_thread);
    return text ? *text : "<failed>";
}

TEST(LogLayoutTest, WorkedExample) {
    const Record record = example_record({{"message", std::string("loaded")}, {"count", std::int64_t{3}}});
    // The 6'999 nanoseconds are cut to 000006, and the level word is right-aligned in five
    // columns, so " INFO" follows one space. The message field is written bare, and other fields
    // are written as "name: value", joined by ", ".
    EXPECT_EQ(format_plain(record),
              "  2025-01-02T03:04:05.000006Z  INFO app: loaded, count: 3\n"
              "    at main:12 on ThreadId(1)\n"
              "\n");
}

TEST(LogLayoutTest, FieldRules) {
    struct Case {
        std::string_view name;
        FieldList fields;
        std::string_view written;
    };
    const Case cases[] = {
        {"no fields", {}, ""},
        {"message text is bare and escaped", {{"message", std::string("a\x1b[2Jb\n\t\"c\"")}}, "a\\x1b[2Jb\n\t\"c\""},
        {"message of another kind in its debug form", {{"message", std::int64_t{-7}}}, "-7"},
        {"message debug form escaped", {{"message", debug_text("x\x07y")}}, "x\\x07y"},
        {"text in quotes with debug escapes", {{"path", std::string("a\"b\n\x1b")}}, "path: \"a\\\"b\\n\\u{1b}\""},
        {"integers",
         {{"low", std::int64_t{INT64_MIN}}, {"high", std::uint64_t{UINT64_MAX}}},
         "low: -9223372036854775808, high: 18446744073709551615"},
        {"booleans", {{"yes", true}, {"no", false}}, "yes: true, no: false"},
        {"bytes", {{"b", Bytes{{0x00, 0xab, 0x7f}}}, {"none", Bytes{}}}, "b: [00 ab 7f], none: []"},
        {"debug callback", {{"point", debug_text("Point { x: 1 }")}}, "point: Point { x: 1 }"},
        {"log. fields write nothing, not even a separator",
         {{"log.target", std::string("t")}, {"message", std::string("m")}, {"log.line", std::int64_t{3}},
          {"n", std::int64_t{1}}},
         "m, n: 1"},
        {"r# dropped from names", {{"r#type", std::string("x")}}, "type: \"x\""},
        {"message need not come first", {{"n", std::int64_t{1}}, {"message", std::string("m")}}, "n: 1, m"},
        {"error escaped", {{"err", ErrorValue{"disk \x1b full", {}}}}, "err: disk \\x1b full"},
        {"error with its causes in order",
         {{"err", ErrorValue{"outer", {"middle", "inner\x7f"}}}},
         "err: outer, err.sources: [middle, inner\\x7f]"},
        {"error as the message", {{"message", ErrorValue{"outer", {"inner"}}}}, "outer, message.sources: [inner]"},
        {"error under a raw name", {{"r#err", ErrorValue{"e", {"c"}}}}, "err: e, err.sources: [c]"},
    };
    const std::string head = "  2025-01-02T03:04:05.000006Z  INFO app: ";
    const std::string tail = "\n    at main:12 on ThreadId(1)\n\n";
    // Only the field part differs between cases, so each expectation is the fixed head and tail
    // around it.
    for (const Case& c : cases) {
        EXPECT_EQ(format_plain(example_record(c.fields)), head + std::string(c.written) + tail) << c.name;
    }
}

TEST(LogLayoutTest, Escaping) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    const Case cases[] = {
        {"plain é ✓", "plain é ✓"},
        {"\x1b\x07\x08\x0c\x7f", "\\x1b\\x07\\x08\\x0c\\x7f"},
        {"line\nfeed\ttab\rreturn", "line\nfeed\ttab\rreturn"},
        {std::string_view("nul\0byte", 8), std::string_view("nul\0byte", 8)},
        {"\u0080|\u009b|\u009f|\u00a0", "\\u{80}|\\u{9b}|\\u{9f}|\u00a0"},
        {"bad \xff byte", "bad \uFFFD byte"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_escaped(out, c.text);
        EXPECT_EQ(out, c.escaped) << c.text;
    }
}

TEST(LogLayoutTest, LocationLine) {
    Record record = example_record({{"message", std::string("m")}});
    // With no line number the location shows the file alone; with no file the "at" part is left
    // out even though a line is set.
    record.line.reset();
    EXPECT_EQ(format_plain(record), "  2025-01-02T03:04:05.000006Z  INFO app: m\n    at main on ThreadId(1)\n\n");
    record.file.reset();
    record.line = 12;
    EXPECT_EQ(format_plain(record), "  2025-01-02T03:04:05.000006Z  INFO app: m\n    on ThreadId(1)\n\n");
    // 4'294'967'296 is 2^32, so the thread number is written in full, beyond 32 bits.
    EXPECT_EQ(*format_record(record, false, example_time, 4'294'967'296),
              "  2025-01-02T03:04:05.000006Z  INFO app: m\n    on ThreadId(4294967296)\n\n");
}

TEST(LogLayoutTest, SpansInnermostFirst) {
    Record record = example_record({{"message", std::string("m")}});
    // Spans come out in the order listed, as "in target::name", with "with" and their fields. A
    // span whose only fields are log.* gets no "with", and a message field in a span is bare.
    record.spans = {
        {"app::db", "query", {{"table", std::string("users")}, {"rows", std::uint64_t{2}}}},
        {"app", "request", {}},
        {"app", "hidden", {{"log.id", std::int64_t{1}}}},
        {"app", "job", {{"message", std::string("nightly")}}},
    };
    EXPECT_EQ(format_plain(record),
              "  2025-01-02T03:04:05.000006Z  INFO app: m\n"
              "    at main:12 on ThreadId(1)\n"
              "    in app::db::query with table: \"users\", rows: 2\n"
              "    in app::request\n"
              "    in app::hidden\n"
              "    in app::job with nightly\n"
              "\n");
}

TEST(LogLayoutTest, ColourForEachLevel) {
    struct Case {
        Level level;
        std::string_view word;
        std::string_view code;
    };
    // Each level has one SGR colour code k, used for the level word, bold with the target and
    // field names, and around the field text.
    const Case cases[] = {
        {Level::trace, "TRACE", "35"}, {Level::debug, "DEBUG", "34"}, {Level::info, " INFO", "32"},
        {Level::warn, " WARN", "33"},  {Level::error, "ERROR", "31"},
    };
    for (const Case& c : cases) {
        Record record = example_record({{"message", std::string("loaded")}, {"count", std::int64_t{3}}});
        record.level = c.level;
        const std::string k(c.code);
        // Timestamp dim (2), the words "at" and "on" dim italic (2;3), and every coloured part
        // closed with reset (0).
        const std::string expected = "  \x1b[2m2025-01-02T03:04:05.000006Z\x1b[0m \x1b[" + k + "m" +
                                     std::string(c.word) + "\x1b[0m \x1b[1;" + k + "mapp\x1b[0m\x1b[" + k +
                                     "m: \x1b[" + k + "mloaded, \x1b[1;" + k + "mcount\x1b[0m\x1b[" + k +
                                     "m: 3\x1b[0m\n"
                                     "    \x1b[2;3mat\x1b[0m main:12 \x1b[2;3mon\x1b[0m ThreadId(1)\n"
                                     "\n";
        EXPECT_EQ(*format_record(record, true, example_time, example_thread), expected) << c.word;
    }
}

TEST(LogLayoutTest, ColourOfErrorsSpansAndEmptyFields) {
    Record record = example_record({{"err", ErrorValue{"outer", {"inner"}}}});
    record.level = Level::warn;
    record.file.reset();
    record.spans = {{"app", "query", {{"message", std::string("m")}, {"rows", std::int64_t{2}}}}, {"app", "job", {}}};
    // Span names are bold without the level colour. The error's sources get their own bold name,
    // and with no file only "on ThreadId" remains.
    EXPECT_EQ(*format_record(record, true, example_time, 2),
              "  \x1b[2m2025-01-02T03:04:05.000006Z\x1b[0m \x1b[33m WARN\x1b[0m \x1b[1;33mapp\x1b[0m\x1b[33m: "
              "\x1b[1;33merr\x1b[0m\x1b[33m: outer, \x1b[1;33merr.sources\x1b[0m\x1b[33m: [inner]\x1b[0m\n"
              "    \x1b[2;3mon\x1b[0m ThreadId(2)\n"
              "    \x1b[2;3min\x1b[0m app::\x1b[1mquery\x1b[0m \x1b[2;3mwith\x1b[0m m, \x1b[1mrows\x1b[0m: 2\n"
              "    \x1b[2;3min\x1b[0m app::\x1b[1mjob\x1b[0m\n"
              "\n");

    Record bare = example_record({});
    // A missing clock reading prints "<unknown time>", and an empty field list still opens and
    // resets the level colour.
    EXPECT_EQ(*format_record(bare, true, std::nullopt, 1),
              "  \x1b[2m<unknown time>\x1b[0m \x1b[32m INFO\x1b[0m \x1b[1;32mapp\x1b[0m\x1b[32m: \x1b[0m\n"
              "    \x1b[2;3mat\x1b[0m main:12 \x1b[2;3mon\x1b[0m ThreadId(1)\n"
              "\n");
}

TEST(LogLayoutTest, FormattingFailure) {
    Record record = example_record({{"message", std::string("m")}, {"value", failing_debug()}});
    EXPECT_EQ(format_record(record, false, example_time, example_thread), std::nullopt);
    // The failure text names the record and lists its field names in quotes, without their values.
    EXPECT_EQ(format_failure_text(record),
              "Unable to format the following event. Name: event main:12; Fields: [\"message\", \"value\"]\n");

    Record in_span = example_record({{"message", std::string("m")}});
    in_span.spans = {{"app", "s", {{"v", failing_debug()}}}};
    // A failing callback in a span's fields fails the whole record too.
    EXPECT_EQ(format_record(in_span, false, example_time, example_thread), std::nullopt);

    Record empty_callback = example_record({{"v", DebugValue{}}});
    // A DebugValue with no callback counts as a failure.
    EXPECT_EQ(format_record(empty_callback, false, example_time, example_thread), std::nullopt);
}

// ---------------------------------------------------------------- writing

TEST(LogOutputTest, WritesInfoAndAboveEachWithOneWrite) {
    FakeDescriptor descriptor;
    StdoutWriter writer(&FakeDescriptor::write, &descriptor);
    // Colour off, writing through the given writer instead of the process's standard output.
    const LogOutput output(false, writer);
    for (Level level : {Level::trace, Level::debug, Level::info, Level::warn, Level::error}) {
        Record record = example_record({{"message", std::string("m")}});
        record.level = level;
        // Trace and debug records are dropped, so only three of the five levels reach the
        // descriptor.
        output.write(record);
    }
    // The clock reading and the thread number are all that is not fixed
    // here: each run of digits becomes one '#'.
    std::vector<std::string> writes;
    for (const std::string& call : descriptor.calls) {
        std::string masked;
        for (const char c : call) {
            const bool digit = c >= '0' && c <= '9';
            if (!digit) {
                masked.push_back(c);
            } else if (masked.empty() || masked.back() != '#') {
                masked.push_back('#');
            }
        }
        writes.push_back(masked);
    }
    // One call per record, because the fake descriptor takes each whole text when it has no
    // script.
    const std::vector<std::string> expected = {
        "  #-#-#T#:#:#.#Z  INFO app: m\n    at main:# on ThreadId(#)\n\n",
        "  #-#-#T#:#:#.#Z  WARN app: m\n    at main:# on ThreadId(#)\n\n",
        "  #-#-#T#:#:#.#Z ERROR app: m\n    at main:# on ThreadId(#)\n\n",
    };
    EXPECT_EQ(writes, expected);
}

TEST(LogOutputTest, UnformattableRecordWritesTheFailureText) {
    FakeDescriptor descriptor;
    StdoutWriter writer(&FakeDescriptor::write, &descriptor);
    // Colour on makes no difference: the failure text is plain, and it goes out as one write.
    LogOutput(true, writer).write(example_record({{"value", failing_debug()}}));
    const std::vector<std::string> expected = {
        "Unable to format the following event. Name: event main:12; Fields: [\"value\"]\n"};
    EXPECT_EQ(descriptor.calls, expected);
}

TEST(LogOutputTest, FailedWritesLeaveANoticeOnStandardError) {
    struct Case {
        std::string_view name;
        int error;
        Record record;
        std::string_view notice;
    };
    // EBADF yields no notice because the line writer treats a closed descriptor as having taken
    // everything.
    const Case cases[] = {
        {"record", EIO, example_record({{"message", std::string("m")}}),
         "tarvo: a log event was not written to standard output: Input/output error (os error 5)\n\n"},
        {"failure text", EPIPE, example_record({{"v", failing_debug()}}),
         "tarvo: could not write the notice of a log event that failed to format: Broken pipe (os error 32)\n\n"},
        {"closed descriptor", EBADF, example_record({{"message", std::string("m")}}), ""},
    };
    for (const Case& c : cases) {
        FakeDescriptor descriptor;
        // Only the first write call fails; each case writes one text, so that failure is the one
        // reported.
        descriptor.script = {-c.error};
        StdoutWriter writer(&FakeDescriptor::write, &descriptor);
        ::testing::internal::CaptureStderr();
        LogOutput(false, writer).write(c.record);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.notice) << c.name;
    }
}

}  // namespace
