/*
 * Reads the realtime clock and renders a reading as an ISO 8601 UTC timestamp with microseconds.
 * Seconds are split into whole days and a second of the day, the days are turned into a year,
 * month and day by 400-year era arithmetic, and each part is appended zero-padded.
 */
#include "logging/timestamp.hpp"

#include <ctime>

#include "text/digits.hpp"

namespace tarvo::logging {

namespace {

constexpr std::int64_t seconds_per_day = 86'400;

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1 to 12
    unsigned day;    // 1 to 31
};

// Days since 1970-01-01 to the proleptic Gregorian date, for any day count
// an int64 of seconds can give (eras of 400 years, March-based years).
CivilDate civil_from_days(std::int64_t days) noexcept {
    // Adding 719468 moves day 0 from 1970-01-01 to 0000-03-01, so every year starts in March and a
    // leap day falls at the end of its year.
    days += 719'468;
    // 146097 is the number of days in 400 years; subtracting 146096 first makes the division round
    // down for negative counts. For example, -1 gives era -1 instead of 0.
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto day_of_era = static_cast<std::uint32_t>(days - era * 146'097);
    const std::uint32_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::uint32_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::uint32_t month_index = (5 * day_of_year + 2) / 153;  // 0 is March
    const unsigned day = day_of_year - (153 * month_index + 2) / 5 + 1;
    const unsigned month = month_index < 10 ? month_index + 3 : month_index - 9;
    // Month indexes 10 and 11 are January and February, which belong to the next calendar year.
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

void append_year(std::string& out, std::int64_t year) {
    if (year > 9999) {
        out += '+';
        text::append_decimal(out, static_cast<std::uint64_t>(year));
    } else if (year < 0) {
        out += '-';
        // The size is taken as -(year + 1), plus one, so even the smallest int64 is negated
        // without overflow; year -1 prints as "-0001".
        text::append_decimal(out, static_cast<std::uint64_t>(-(year + 1)) + 1, 4);
    } else {
        text::append_decimal(out, static_cast<std::uint64_t>(year), 4);
    }
}

}  // namespace

std::optional<WallTime> read_wall_clock() noexcept {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return std::nullopt;
    }
    return WallTime{static_cast<std::int64_t>(now.tv_sec), static_cast<std::uint32_t>(now.tv_nsec)};
}

void append_timestamp(std::string& out, const std::optional<WallTime>& time) {
    // A nanosecond count out of range is shown as unknown instead of being carried into the next
    // second.
    if (!time || time->nanoseconds >= 1'000'000'000) {
        out += "<unknown time>";
        return;
    }
    // Floor division: the second before 1970 belongs to 1969-12-31.
    std::int64_t days = time->seconds / seconds_per_day;
    // C++ remainders keep the sign of the dividend, so a negative one moves up a day. For example,
    // -1 second gives day -1 at 86399, which is 1969-12-31T23:59:59.
    std::int64_t second_of_day = time->seconds % seconds_per_day;
    if (second_of_day < 0) {
        second_of_day += seconds_per_day;
        days -= 1;
    }
    const CivilDate date = civil_from_days(days);
    const auto seconds = static_cast<std::uint64_t>(second_of_day);
    append_year(out, date.year);
    out += '-';
    text::append_decimal(out, date.month, 2);
    out += '-';
    text::append_decimal(out, date.day, 2);
    out += 'T';
    text::append_decimal(out, seconds / 3600, 2);
    out += ':';
    text::append_decimal(out, seconds / 60 % 60, 2);
    out += ':';
    text::append_decimal(out, seconds % 60, 2);
    out += '.';
    // Dividing by 1000 truncates, so 6999 nanoseconds prints as "000006".
    text::append_decimal(out, time->nanoseconds / 1000, 6);
    out += 'Z';
}

}  // namespace tarvo::logging
