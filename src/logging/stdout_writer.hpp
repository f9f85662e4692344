#pragma once

// The one writer on descriptor 1 that every user in the process shares, so
// lines from different threads and users never interleave.

#include <mutex>
#include <optional>
#include <string_view>

#include "logging/line_writer.hpp"
#include "logging/write_error.hpp"

namespace tarvo::logging {

class StdoutWriter {
public:
    explicit StdoutWriter(int descriptor) noexcept : lines_(descriptor) {}
    StdoutWriter(LineWriter::RawWrite raw, void* context) noexcept : lines_(raw, context) {}

    // Writes the whole text under the lock (re-entrant on its thread).
    [[nodiscard]] std::optional<WriteError> write(std::string_view text) {
        std::lock_guard<std::recursive_mutex> hold(mutex_);
        return lines_.write(text);
    }

private:
    std::recursive_mutex mutex_;
    LineWriter lines_;
};

// The writer on descriptor 1, made on first use. It is never destroyed:
// other threads may still write while the process exits.
[[nodiscard]] StdoutWriter& stdout_writer();

}  // namespace tarvo::logging
