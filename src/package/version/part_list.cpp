#include "package/version/part_list.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarvo::package::version {

namespace {

constexpr std::size_t varint_size(std::size_t value) noexcept {
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7) ++size;
    return size;
}

unsigned char* write_varint(unsigned char* out, std::size_t value) noexcept {
    for (; value >= 0x80; value >>= 7) *out++ = static_cast<unsigned char>(value | 0x80);
    *out++ = static_cast<unsigned char>(value);
    return out;
}

}  // namespace

void PartList::iterator::decode_long() noexcept {
    // Only this type writes the stored bytes, so every length is complete
    // and within them.
    const unsigned char* at = at_;
    std::size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    part_ = {reinterpret_cast<const char*>(at), length};
    next_ = at + length;
}

PartList::PartList(std::initializer_list<std::string_view> parts) : PartList() {
    std::size_t bytes = 0;
    for (std::string_view part : parts) bytes += part.size();
    reserve(parts.size(), bytes);
    for (std::string_view part : parts) append(part);
}

void PartList::copy_block(const PartList& other) {
    // A copy takes exactly the room it needs, in place when it fits.
    const std::span<const unsigned char> bytes = other.stored();
    unsigned char* to = grow_to(bytes.size(), bytes.size());
    std::memcpy(to, bytes.data(), bytes.size());
    if (on_heap()) {
        block()->used = bytes.size();
    } else {
        set_tag(static_cast<unsigned char>(bytes.size()));
    }
}

PartList& PartList::operator=(const PartList& other) {
    if (this != &other) *this = PartList(other);
    return *this;
}

std::size_t PartList::size() const noexcept {
    std::size_t count = 0;
    for (iterator at = begin(), stop = end(); at != stop; ++at) ++count;
    return count;
}

namespace {

// The length at `at` and the number of bytes it takes.
struct EntryHead {
    std::size_t length;
    std::size_t size;
};

EntryHead read_head(const unsigned char* at) noexcept {
    EntryHead head{0, 0};
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = at[head.size++];
        head.length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return head;
    }
}

}  // namespace

int PartList::order(const PartList& a, const PartList& b) noexcept {
    const std::span<const unsigned char> x = a.stored();
    const std::span<const unsigned char> y = b.stored();
    const std::size_t common = std::min(x.size(), y.size());
    std::size_t differ = 0;
    while (differ < common && x[differ] == y[differ]) ++differ;
    if (differ == x.size() && differ == y.size()) return 0;
    // The stored forms agree before `differ`, so both lists hold the same
    // parts before the entry that holds it, and a list that ends there ends
    // on that entry's boundary.
    std::size_t at = 0;
    EntryHead head{0, 0};
    while (at < x.size()) {
        head = read_head(x.data() + at);
        if (at + head.size + head.length > differ) break;
        at += head.size + head.length;
    }
    if (at == x.size()) return -1;
    if (at == y.size()) return 1;
    // Equal lengths: the differing byte is the first difference of the parts.
    if (differ >= at + head.size) return x[differ] < y[differ] ? -1 : 1;
    const EntryHead other = read_head(y.data() + at);
    const std::size_t shorter = std::min(head.length, other.length);
    // memcmp compares as unsigned char, which is the order of code points in UTF-8.
    const int bytes = shorter == 0 ? 0 : std::memcmp(x.data() + at + head.size, y.data() + at + other.size, shorter);
    if (bytes != 0) return bytes < 0 ? -1 : 1;
    return head.length < other.length ? -1 : 1;
}

void PartList::append_split(std::string_view text, char separator) {
    if (text.size() >= 0x80 || !empty()) {
        // A part may need a longer length, or parts are there already: the general way.
        const auto separators = static_cast<std::size_t>(std::count(text.begin(), text.end(), separator));
        reserve(separators + 1, text.size() - separators);
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find(separator, from);
            append(text.substr(from, at == std::string_view::npos ? at : at - from));
            if (at == std::string_view::npos) return;
            from = at + 1;
        }
    }
    // Every part is shorter than 128 bytes, so each length is one byte: the
    // stored form is the text behind one leading byte, with that byte and
    // each separator replaced by the length of the part that follows it.
    const std::size_t size = text.size() + 1;
    unsigned char* out = grow_to(size, size);
    if (!text.empty()) std::memcpy(out + 1, text.data(), text.size());
    std::size_t length_at = 0;
    for (std::size_t at = 1; at < size; ++at) {
        if (out[at] != static_cast<unsigned char>(separator)) continue;
        out[length_at] = static_cast<unsigned char>(at - length_at - 1);
        length_at = at;
    }
    out[length_at] = static_cast<unsigned char>(size - length_at - 1);
    if (on_heap()) {
        block()->used = size;
    } else {
        set_tag(static_cast<unsigned char>(size));
    }
}

void PartList::append(std::string_view part) {
    const std::size_t used = stored().size();
    const std::size_t size = used + varint_size(part.size()) + part.size();
    const std::size_t room = on_heap() ? block()->capacity : inline_capacity;
    unsigned char* bytes = grow_to(size, std::max(size, 2 * room));
    unsigned char* out = write_varint(bytes + used, part.size());
    if (!part.empty()) std::memcpy(out, part.data(), part.size());
    if (on_heap()) {
        block()->used = size;
    } else {
        set_tag(static_cast<unsigned char>(size));
    }
}

void PartList::reserve(std::size_t parts, std::size_t text_bytes) {
    // No part is longer than all of them together.
    const std::size_t size = stored().size() + text_bytes + parts * varint_size(text_bytes);
    (void)grow_to(size, size);
}

void PartList::shrink_to_fit() {
    if (on_heap() && block()->capacity > block()->used) *this = PartList(*this);
}

unsigned char* PartList::grow_to(std::size_t size, std::size_t capacity) {
    if (on_heap()) {
        Block* heap = block();
        if (size <= heap->capacity) return heap->bytes();
    } else if (size <= inline_capacity) {
        return raw_;
    }
    const std::span<const unsigned char> old = stored();
    if (capacity > static_cast<std::size_t>(-1) - sizeof(Block)) throw std::bad_alloc();
    Block* fresh = ::new (::operator new(sizeof(Block) + capacity)) Block{old.size(), capacity};
    if (!old.empty()) std::memcpy(fresh->bytes(), old.data(), old.size());
    release();
    set_block(fresh);
    return fresh->bytes();
}

void PartList::free_block() noexcept {
    ::operator delete(static_cast<void*>(block()));
    set_tag(0);
}

}  // namespace tarvo::package::version
