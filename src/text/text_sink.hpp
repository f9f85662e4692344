#pragma once

#include <string>
#include <string_view>

#include "text/text_buffer.hpp"

namespace tarvo::text {

// Where the text writers append. The common cases are in memory, a buffer or
// a string, which cannot fail and are kept branch-cheap; a callback covers
// sinks that can (standard output).
class TextSink {
public:
    using WriteFn = bool (*)(void* context, std::string_view bytes);

    explicit TextSink(TextBuffer& out) noexcept : buffer_(&out) {}
    explicit TextSink(std::string& out) noexcept : out_(&out) {}
    TextSink(WriteFn write_fn, void* context) noexcept : write_(write_fn), context_(context) {}

    [[nodiscard]] bool write(std::string_view bytes) {
        if (buffer_ != nullptr) {
            buffer_->append(bytes);
            return true;
        }
        if (out_ != nullptr) {
            out_->append(bytes);
            return true;
        }
        return write_(context_, bytes);
    }

private:
    TextBuffer* buffer_ = nullptr;
    std::string* out_ = nullptr;
    WriteFn write_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace tarvo::text
