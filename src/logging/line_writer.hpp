#pragma once

// Line buffering in front of a descriptor: whole lines go out at once, the
// text after the last line feed waits for the next one.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "logging/write_error.hpp"

namespace tarvo::logging {

class LineWriter {
public:
    static constexpr std::size_t capacity = 1024;

    // Like write(2): the count of bytes taken, or -1 with errno set.
    using RawWrite = ssize_t (*)(void* context, const char* data, std::size_t size);

    explicit LineWriter(int descriptor) noexcept : descriptor_(descriptor) {}
    LineWriter(RawWrite raw, void* context) noexcept : raw_(raw), context_(context) {}
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Everything up to and including the last line feed of `text` goes out
    // after what was waiting; the rest waits, unless it is too long for the
    // empty buffer and goes out at once. A closed descriptor (EBADF) takes
    // everything. After a failure the waiting bytes are gone, so the next
    // line starts whole.
    [[nodiscard]] std::optional<WriteError> write(std::string_view text);

    [[nodiscard]] std::string_view waiting() const noexcept { return {buffer_.data(), used_}; }

private:
    [[nodiscard]] std::optional<WriteError> write_through(std::string_view bytes);
    [[nodiscard]] std::optional<WriteError> flush();
    [[nodiscard]] std::optional<WriteError> keep(std::string_view tail);
    void append(std::string_view bytes) noexcept;

    int descriptor_ = -1;
    RawWrite raw_ = nullptr;
    void* context_ = nullptr;
    std::array<char, capacity> buffer_{};
    std::size_t used_ = 0;
};

}  // namespace tarvo::logging
