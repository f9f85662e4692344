#pragma once

// The log output: formats each record that reaches it in the multi-line
// layout and writes it to standard output with one locked write.

#include <cstdint>
#include <optional>
#include <string>

#include "logging/level.hpp"
#include "logging/record.hpp"
#include "logging/stdout_writer.hpp"
#include "logging/timestamp.hpp"

namespace tarvo::logging {

// The whole text of one record: headline, location line, a line per open
// span and an empty line. The clock reading and the thread's number are
// inputs, so the text depends on nothing else. Empty when a field value's
// debug form failed.
[[nodiscard]] std::optional<std::string> format_record(const Record& record, bool colour,
                                                       const std::optional<WallTime>& now,
                                                       std::uint64_t thread_number);

// What stands in for a record that cannot be formatted: its name and the
// names of its fields.
[[nodiscard]] std::string format_failure_text(const Record& record);

class LogOutput {
public:
    static constexpr Level minimum_level = Level::info;

    explicit LogOutput(bool colour, StdoutWriter& destination = stdout_writer()) noexcept
        : colour_(colour), destination_(&destination) {}

    [[nodiscard]] static constexpr bool enabled(Level level) noexcept { return level >= minimum_level; }
    [[nodiscard]] bool colour() const noexcept { return colour_; }

    // Drops records below INFO. The producer is not told of a failed write;
    // a notice on standard error is all that shows it.
    void write(const Record& record) const;

private:
    bool colour_;
    StdoutWriter* destination_;
};

}  // namespace tarvo::logging
