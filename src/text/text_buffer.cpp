/*
 * Frees and grows the heap storage of a TextBuffer; the storage it started with is never deleted.
 */
#include "text/text_buffer.hpp"

#include <algorithm>
#include <new>

namespace tarvo::text {

TextBuffer::~TextBuffer() {
    if (data_ != storage_) ::operator delete(data_);
}

void TextBuffer::grow(std::size_t more) {
    // Throws bad_alloc once size_ plus more would pass half the size_t range, so the sum below
    // cannot wrap.
    if (more > static_cast<std::size_t>(-1) / 2 - size_) throw std::bad_alloc();
    const std::size_t capacity = std::max(2 * capacity_, size_ + more);
    char* fresh = static_cast<char*>(::operator new(capacity));
    std::memcpy(fresh, data_, size_);
    if (data_ != storage_) ::operator delete(data_);
    data_ = fresh;
    capacity_ = capacity;
}

}  // namespace tarvo::text
