/*
 * Buffers output so that it reaches the descriptor in whole lines. write splits its text at the
 * last line feed, sends the complete lines at once, combined with any waiting bytes when they fit
 * in the buffer, and keeps the unfinished tail; flush sends whatever waits. All output passes
 * through write_through, which uses the raw_ callback with context_ when set, or write(2) on
 * descriptor_ otherwise.
 */
#include "logging/line_writer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tarvo::logging {

namespace {

// write(2) takes at most SSIZE_MAX bytes at a time.
constexpr std::size_t max_chunk = static_cast<std::size_t>(std::numeric_limits<ssize_t>::max());

}  // namespace

std::optional<WriteError> LineWriter::write(std::string_view text) {
    const std::size_t last_line_feed = text.rfind('\n');
    if (last_line_feed == std::string_view::npos) {
        return keep(text);
    }
    const std::string_view lines = text.substr(0, last_line_feed + 1);
    std::optional<WriteError> failed;
    // Nothing waits, so the lines go straight out without being copied into the buffer.
    if (used_ == 0) {
        failed = write_through(lines);
    } else if (used_ + lines.size() <= capacity) {
        append(lines);  // one write for the waiting bytes and the lines
        failed = flush();
    } else {
        failed = flush();
        if (!failed) {
            failed = write_through(lines);
        }
    }
    if (failed) {
        return failed;
    }
    // Reached only after the lines were written, so a failure never leaves the tail buffered ahead
    // of lost lines.
    return keep(text.substr(last_line_feed + 1));
}

std::optional<WriteError> LineWriter::keep(std::string_view tail) {
    if (tail.empty()) {
        return std::nullopt;
    }
    // Flushes first when the tail would overflow the buffer: with capacity 8, 5 waiting and a
    // 4-byte tail, the 5 bytes are written and the tail then waits alone.
    if (used_ + tail.size() > capacity) {
        if (std::optional<WriteError> failed = flush()) {
            return failed;
        }
    }
    // A tail longer than the whole buffer can never wait, so it is written at once even without a
    // line feed.
    if (tail.size() > capacity) {
        return write_through(tail);
    }
    append(tail);
    return std::nullopt;
}

std::optional<WriteError> LineWriter::flush() {
    std::optional<WriteError> failed = write_through(waiting());
    // Reset even on failure, so the failed bytes are not sent again with the next write.
    used_ = 0;  // written, or dropped with the failure
    return failed;
}

void LineWriter::append(std::string_view bytes) noexcept {
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

std::optional<WriteError> LineWriter::write_through(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), max_chunk);
        const ssize_t taken =
            raw_ != nullptr ? raw_(context_, bytes.data(), chunk) : ::write(descriptor_, bytes.data(), chunk);
        if (taken < 0) {
            const int code = errno;
            // An interrupted call wrote nothing and is retried with the same chunk.
            if (code == EINTR) {
                continue;
            }
            if (code == EBADF) {
                return std::nullopt;  // nobody reads a closed descriptor
            }
            return WriteError{code};
        }
        // No progress and no errno: reported as an error with the default code instead of looping
        // forever.
        if (taken == 0) {
            return WriteError{};
        }
        // A partial write advances past the taken bytes and the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(taken));
    }
    return std::nullopt;
}

}  // namespace tarvo::logging
