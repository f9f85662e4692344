#pragma once

// A text built in storage of its own, usually on the stack, that moves to the
// heap only once the text outgrows it: building a str or a report then
// allocates nothing for the texts that usually come up.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tarvo::text {

class TextBuffer {
public:
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void append(std::string_view bytes) {
        if (bytes.size() > capacity_ - size_) grow(bytes.size());
        if (!bytes.empty()) std::memcpy(data_ + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    void append(std::size_t count, char c) {
        if (count > capacity_ - size_) grow(count);
        std::memset(data_ + size_, c, count);
        size_ += count;
    }
    void push_back(char c) { append(1, c); }

    [[nodiscard]] std::string_view view() const noexcept { return {data_, size_}; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    void clear() noexcept { size_ = 0; }

protected:
    TextBuffer(char* storage, std::size_t capacity) noexcept
        : data_(storage), size_(0), capacity_(capacity), storage_(storage) {}
    ~TextBuffer();

private:
    // Room for `more` bytes beyond the size: at least double the capacity.
    void grow(std::size_t more);

    char* data_;
    std::size_t size_;
    std::size_t capacity_;
    char* storage_;  // the storage of its own, which is never freed here
};

// A TextBuffer with `N` bytes of its own.
template <std::size_t N>
class InlineText final : public TextBuffer {
public:
    InlineText() noexcept : TextBuffer(storage_, N) {}
    ~InlineText() = default;

private:
    char storage_[N];
};

}  // namespace tarvo::text
