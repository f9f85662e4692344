#pragma once

// An owned list of text parts in at most one heap block, and none while the
// whole list fits the object itself. Version values are kept by the
// thousand, each with up to two lists: their size and allocations add up.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tarvo::package::version {

class OptionalPartList;

// The parts are stored as one byte string: each part's length as a base-128
// varint (shortest form), then its bytes. The form is canonical, so two lists
// are equal exactly when their stored bytes are.
class PartList {
public:
    // Parts in order, as views into the list; valid until it changes.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        iterator() noexcept = default;
        [[nodiscard]] std::string_view operator*() const noexcept { return part_; }
        [[nodiscard]] const std::string_view* operator->() const noexcept { return &part_; }
        iterator& operator++() noexcept {
            at_ = next_;
            decode();
            return *this;
        }
        iterator operator++(int) noexcept {
            iterator before = *this;
            ++*this;
            return before;
        }
        [[nodiscard]] friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.at_ == b.at_; }

    private:
        friend class PartList;
        iterator(const unsigned char* at, const unsigned char* end) noexcept : at_(at), end_(end) { decode(); }
        void decode() noexcept {
            if (at_ == end_) {
                next_ = end_;
                part_ = {};
            } else if (*at_ < 0x80) {
                // Parts shorter than 128 bytes, the common case, have one length byte.
                part_ = {reinterpret_cast<const char*>(at_ + 1), *at_};
                next_ = at_ + 1 + *at_;
            } else {
                decode_long();
            }
        }
        void decode_long() noexcept;

        const unsigned char* at_ = nullptr;
        const unsigned char* end_ = nullptr;
        const unsigned char* next_ = nullptr;
        std::string_view part_;
    };
    using const_iterator = iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    PartList() noexcept { fill(0); }
    PartList(std::initializer_list<std::string_view> parts);
    PartList(const PartList& other) {
        if (other.on_heap()) {
            fill(0);
            copy_block(other);
        } else {
            std::memcpy(raw_, other.raw_, object_size);
        }
    }
    PartList(PartList&& other) noexcept {
        std::memcpy(raw_, other.raw_, object_size);
        other.set_tag(0);
    }
    PartList& operator=(const PartList& other);
    PartList& operator=(PartList&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(raw_, other.raw_, object_size);
            other.set_tag(0);
        }
        return *this;
    }
    ~PartList() { release(); }

    [[nodiscard]] bool empty() const noexcept { return stored().empty(); }
    // Counts the parts: linear in their number.
    [[nodiscard]] std::size_t size() const noexcept;
    [[nodiscard]] iterator begin() const noexcept {
        const std::span<const unsigned char> bytes = stored();
        return {bytes.data(), bytes.data() + bytes.size()};
    }
    [[nodiscard]] iterator end() const noexcept {
        const std::span<const unsigned char> bytes = stored();
        return {bytes.data() + bytes.size(), bytes.data() + bytes.size()};
    }

    // Appends the parts of `text` between single `separator` characters:
    // one more than there are separators, so the empty text adds one empty
    // part. Into an empty list, in one pass and at most one allocation.
    void append_split(std::string_view text, char separator);

    void append(std::string_view part);
    // Room for `parts` more parts of `text_bytes` bytes in all, so that
    // appending them allocates at most once.
    void reserve(std::size_t parts, std::size_t text_bytes);
    // Gives back the room the parts do not use: a block of the right size,
    // or none when they fit the object itself.
    void shrink_to_fit();

    // -1, 0 or 1: the first differing part decides, bytewise; a list that is
    // a prefix of the other comes first.
    [[nodiscard]] static int order(const PartList& a, const PartList& b) noexcept;

    // The stored form: equal exactly when the lists are.
    [[nodiscard]] std::span<const unsigned char> stored() const noexcept {
        const unsigned char length = tag();
        if (length <= inline_capacity) return {raw_, length};
        if (length == heap_tag) {
            const Block* heap = block();
            return {heap->bytes(), heap->used};
        }
        return {};
    }

    friend bool operator==(const PartList& a, const PartList& b) noexcept;

private:
    friend class OptionalPartList;

    // The heap block: its sizes, then the stored bytes.
    struct Block {
        std::size_t used;
        std::size_t capacity;
        [[nodiscard]] unsigned char* bytes() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
        [[nodiscard]] const unsigned char* bytes() const noexcept {
            return reinterpret_cast<const unsigned char*>(this + 1);
        }
    };

    // Two words on 64-bit targets, three on 32-bit ones: never more than the
    // vector of strings it replaces.
    static constexpr std::size_t object_size = sizeof(void*) == 8 ? 16 : 12;
    static constexpr std::size_t inline_capacity = object_size - 1;
    // The last byte tells the forms apart: up to `inline_capacity`, the
    // length stored in place; then the heap form; then the absent list of an
    // OptionalPartList, which holds nothing.
    static constexpr unsigned char heap_tag = 0x80;
    static constexpr unsigned char absent_tag = 0xFF;

    // All of the object in one store with `tag` last: a list is soon moved
    // with one wide load, which a narrower store of its tag would stall.
    void fill(unsigned char tag) noexcept {
        unsigned char bytes[object_size] = {};
        bytes[inline_capacity] = tag;
        std::memcpy(raw_, bytes, object_size);
    }
    [[nodiscard]] unsigned char tag() const noexcept { return raw_[inline_capacity]; }
    void set_tag(unsigned char tag) noexcept { raw_[inline_capacity] = tag; }
    [[nodiscard]] bool on_heap() const noexcept { return tag() == heap_tag; }
    [[nodiscard]] Block* block() const noexcept {
        Block* heap = nullptr;
        std::memcpy(&heap, raw_, sizeof heap);
        return heap;
    }
    // The block's address and the heap tag, in one store (see `fill`).
    void set_block(Block* heap) noexcept {
        unsigned char bytes[object_size] = {};
        std::memcpy(bytes, &heap, sizeof heap);
        bytes[inline_capacity] = heap_tag;
        std::memcpy(raw_, bytes, object_size);
    }
    // Room for `size` stored bytes in all; when that takes a new block, it
    // gets `capacity` bytes. Returns where the stored bytes begin.
    unsigned char* grow_to(std::size_t size, std::size_t capacity);
    void copy_block(const PartList& other);
    void release() noexcept {
        if (on_heap()) free_block();
    }
    void free_block() noexcept;

    // Inline: the stored bytes, then the tag as the last byte. Heap: the
    // block's address at the start, the tag as the last byte. The address is
    // only ever copied in and out, so 4-byte alignment does: a SemVer then
    // packs its three numbers and two lists without a gap on every target.
    alignas(4) unsigned char raw_[object_size];
};

static_assert(sizeof(PartList) <= 16 && sizeof(PartList) <= 3 * sizeof(void*), "a list is a few words");

[[nodiscard]] inline bool operator==(const PartList& a, const PartList& b) noexcept {
    const std::span<const unsigned char> x = a.stored();
    const std::span<const unsigned char> y = b.stored();
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size()) == 0);
}

// A part list or its absence, in the space of a list: absent and present but
// empty are two values. The interface is std::optional's, as far as used.
class OptionalPartList {
public:
    OptionalPartList() noexcept { list_.fill(PartList::absent_tag); }
    OptionalPartList(std::nullopt_t) noexcept : OptionalPartList() {}
    OptionalPartList(PartList list) noexcept : list_(std::move(list)) {}
    OptionalPartList& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    OptionalPartList& operator=(PartList list) noexcept {
        list_ = std::move(list);
        return *this;
    }

    // Present and empty from here on; the list is built in place.
    PartList& emplace() noexcept {
        list_ = PartList();
        return list_;
    }

    [[nodiscard]] bool has_value() const noexcept { return list_.tag() != PartList::absent_tag; }
    [[nodiscard]] explicit operator bool() const noexcept { return has_value(); }
    void reset() noexcept {
        list_.release();
        list_.set_tag(PartList::absent_tag);
    }

    // Only for a present list.
    [[nodiscard]] const PartList& operator*() const noexcept { return list_; }
    [[nodiscard]] PartList& operator*() noexcept { return list_; }
    [[nodiscard]] const PartList* operator->() const noexcept { return &list_; }
    [[nodiscard]] PartList* operator->() noexcept { return &list_; }

    [[nodiscard]] friend bool operator==(const OptionalPartList& a, const OptionalPartList& b) noexcept {
        return a.has_value() == b.has_value() && (!a.has_value() || a.list_ == b.list_);
    }

private:
    PartList list_;
};

static_assert(sizeof(OptionalPartList) == sizeof(PartList), "absence costs no space");

}  // namespace tarvo::package::version
