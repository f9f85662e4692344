/*
 * Tests append_timestamp, which writes an optional WallTime as a UTC date and time with
 * microseconds cut, not rounded, and read_wall_clock, which reads the real clock. Years past 9999
 * get a plus sign, years before 0 a minus sign, and year 0 is written as 0000. A missing reading
 * or nanoseconds of a full second or more print "<unknown time>".
 */
#include "logging/timestamp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace tarvo::logging;

namespace {

TEST(TimestampTest, UtcWithTruncatedMicroseconds) {
    struct Case {
        std::string_view name;
        std::optional<WallTime> time;
        std::string_view text;
    };
    // 1'999 ns gives 000001, and -1 s plus 999'999'999 ns lands one nanosecond before 1970, at
    // .999999.
    const Case cases[] = {
        {"worked example", WallTime{1'735'787'045, 6'000}, "2025-01-02T03:04:05.000006Z"},
        {"epoch", WallTime{0, 0}, "1970-01-01T00:00:00.000000Z"},
        {"below a microsecond", WallTime{0, 999}, "1970-01-01T00:00:00.000000Z"},
        {"truncated, not rounded", WallTime{0, 1'999}, "1970-01-01T00:00:00.000001Z"},
        {"leap day", WallTime{1'709'208'000, 0}, "2024-02-29T12:00:00.000000Z"},
        {"last second before 1970", WallTime{-1, 999'999'999}, "1969-12-31T23:59:59.999999Z"},
        {"before 1900", WallTime{-2'203'891'200, 500'000'000}, "1900-03-01T00:00:00.500000Z"},
        {"last of year 9999", WallTime{253'402'300'799, 0}, "9999-12-31T23:59:59.000000Z"},
        {"year 10000", WallTime{253'402'300'800, 0}, "+10000-01-01T00:00:00.000000Z"},
        {"year 0", WallTime{-62'167'219'200, 0}, "0000-01-01T00:00:00.000000Z"},
        {"year -1", WallTime{-62'198'755'200, 0}, "-0001-01-01T00:00:00.000000Z"},
        {"no clock reading", std::nullopt, "<unknown time>"},
        {"nanoseconds out of range", WallTime{0, 1'000'000'000}, "<unknown time>"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_timestamp(out, c.time);
        EXPECT_EQ(out, c.text) << c.name;
    }
}

// The whole range of the seconds field still gives a date.
TEST(TimestampTest, ExtremeReadingsStillGiveADate) {
    std::string out;
    append_timestamp(out, WallTime{INT64_MAX, 0});
    EXPECT_EQ(out, "+292277026596-12-04T15:30:07.000000Z");
    out.clear();
    append_timestamp(out, WallTime{INT64_MIN, 0});
    EXPECT_EQ(out, "-292277022657-01-27T08:29:52.000000Z");
}

TEST(TimestampTest, TheClockReadsNow) {
    const std::optional<WallTime> now = read_wall_clock();
    ASSERT_TRUE(now.has_value());
    // Checks only that the reading is past a fixed point and that nanoseconds stay below one
    // second.
    EXPECT_GT(now->seconds, 1'700'000'000);
    EXPECT_LT(now->nanoseconds, 1'000'000'000U);
}

}  // namespace
