#pragma once

// The one failure a grammar run keeps: the error furthest into the text, with
// everything that would have been accepted there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/utf8.hpp"

namespace tarvo::package::version {

struct ExpectedPattern {
    enum class Kind : std::uint8_t { character, label, end_of_input };

    // Trivial on purpose: inline lists of these are left uninitialised.
    Kind kind;
    char32_t character;      // Kind::character
    const char* label_data;  // Kind::label; labels are static texts
    std::size_t label_size;

    [[nodiscard]] static constexpr ExpectedPattern of_character(char32_t c) noexcept {
        return {Kind::character, c, nullptr, 0};
    }
    [[nodiscard]] static constexpr ExpectedPattern of_label(std::string_view text) noexcept {
        return {Kind::label, 0, text.data(), text.size()};
    }
    [[nodiscard]] static constexpr ExpectedPattern end_of_input() noexcept {
        return {Kind::end_of_input, 0, nullptr, 0};
    }
    [[nodiscard]] constexpr std::string_view label() const noexcept { return {label_data, label_size}; }

    // The quoted character, the label itself, or "end of input".
    void append_display(std::string& out) const;

    friend bool operator==(const ExpectedPattern& a, const ExpectedPattern& b) noexcept {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case Kind::character: return a.character == b.character;
            case Kind::label: return a.label() == b.label();
            case Kind::end_of_input: return true;
        }
        return false;
    }
};

// An ordered set of expected items. Errors are recorded and dropped constantly
// while a successful parse runs, so the usual handful of items lives inline.
class ExpectedList {
public:
    static constexpr std::size_t inline_capacity = 16;

    ExpectedList() = default;
    // Copies only the items in use; the rest of the inline array stays untouched.
    ExpectedList(const ExpectedList& other) : size_(other.size_), spill_(other.spill_) { copy_inline(other); }
    // The source is left empty: its spill storage has moved, so its old size
    // would point into nothing.
    ExpectedList(ExpectedList&& other) noexcept : size_(other.size_), spill_(std::move(other.spill_)) {
        copy_inline(other);
        other.clear();
    }
    ExpectedList& operator=(const ExpectedList& other) {
        if (this != &other) {
            size_ = other.size_;
            spill_ = other.spill_;
            copy_inline(other);
        }
        return *this;
    }
    ExpectedList& operator=(ExpectedList&& other) noexcept {
        if (this != &other) {
            size_ = other.size_;
            spill_ = std::move(other.spill_);
            copy_inline(other);
            other.clear();
        }
        return *this;
    }
    ~ExpectedList() = default;
    ExpectedList(std::initializer_list<ExpectedPattern> items) {
        for (const auto& item : items) push_back(item);
    }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] const ExpectedPattern* begin() const noexcept { return data(); }
    [[nodiscard]] const ExpectedPattern* end() const noexcept { return data() + size_; }
    [[nodiscard]] const ExpectedPattern& operator[](std::size_t i) const noexcept { return data()[i]; }

    [[nodiscard]] bool contains(const ExpectedPattern& item) const noexcept {
        for (const auto& have : *this) {
            if (have == item) return true;
        }
        return false;
    }
    void push_back(const ExpectedPattern& item) {
        if (size_ < inline_capacity) {
            inline_[size_] = item;
        } else {
            if (size_ == inline_capacity) spill_.assign(inline_.begin(), inline_.end());
            spill_.push_back(item);
        }
        ++size_;
    }
    void append_missing(std::span<const ExpectedPattern> items) {
        for (const auto& item : items) {
            if (!contains(item)) push_back(item);
        }
    }
    void clear() noexcept {
        size_ = 0;
        spill_.clear();
    }

    friend bool operator==(const ExpectedList& a, const ExpectedList& b) noexcept {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    void copy_inline(const ExpectedList& other) noexcept {
        const std::size_t n = size_ < inline_capacity ? size_ : inline_capacity;
        for (std::size_t i = 0; i < n; ++i) inline_[i] = other.inline_[i];
    }
    [[nodiscard]] const ExpectedPattern* data() const noexcept {
        return size_ <= inline_capacity ? inline_.data() : spill_.data();
    }

    std::size_t size_ = 0;
    std::array<ExpectedPattern, inline_capacity> inline_;
    std::vector<ExpectedPattern> spill_;
};

struct GrammarError {
    std::size_t start = 0;  // byte offset; also the error's position
    std::size_t end = 0;    // exclusive; == start at end of input
    std::optional<char32_t> found;  // empty: end of input
    ExpectedList expected;
    // When set, the message quotes this in place of `found`: an error about a
    // whole run of characters (a number too large) shows all of them.
    std::string found_text;

    // "found ... expected ...", the label message of the report.
    [[nodiscard]] std::string message() const;
};

}  // namespace tarvo::package::version
