#pragma once

// The headline's UTC timestamp. The clock is read by the caller, so the
// text is a function of the reading alone.

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo::logging {

// Seconds since 1970-01-01T00:00:00Z, rounded down (negative before it),
// and the nanoseconds past that second.
struct WallTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // below 1'000'000'000
};

// Empty when the system clock cannot be read.
[[nodiscard]] std::optional<WallTime> read_wall_clock() noexcept;

// "2025-01-02T03:04:05.000006Z": microseconds truncated; a year above 9999
// as "+10000", one before year 0 as "-0001"; "<unknown time>" without a
// reading.
void append_timestamp(std::string& out, const std::optional<WallTime>& time);

}  // namespace tarvo::logging
