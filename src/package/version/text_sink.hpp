#pragma once

#include <string>
#include <string_view>

namespace tarvo::package::version {

// Where the text writers append. The common case is an in-memory string,
// which cannot fail and is kept branch-cheap; a callback covers sinks that can
// (standard output).
class TextSink {
public:
    using WriteFn = bool (*)(void* context, std::string_view bytes);

    explicit TextSink(std::string& out) noexcept : out_(&out) {}
    TextSink(WriteFn write_fn, void* context) noexcept : write_(write_fn), context_(context) {}

    [[nodiscard]] bool write(std::string_view bytes) {
        if (out_ != nullptr) {
            out_->append(bytes);
            return true;
        }
        return write_(context_, bytes);
    }

private:
    std::string* out_ = nullptr;
    WriteFn write_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace tarvo::package::version
