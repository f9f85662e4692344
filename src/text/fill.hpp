#pragma once

// Message templates whose `{}` slots are filled with texts. A template's
// slots are counted when it is compiled, and a fill with another number of
// texts does not compile. (GCC 12's library has no std::format.)

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::text {

// The literal a template is built from, held as a template argument.
template <std::size_t N>
struct Literal {
    consteval Literal(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: implicit like a literal
    char chars[N];
};

template <Literal Text>
struct Template {
    // Read by index, not through string_view's search: the sanitizers'
    // checks in it are no constant expressions.
    static constexpr std::size_t size = sizeof Text.chars - 1;

    // Calls `found(i)` for each slot, `i` where it starts, in order.
    template <class Found>
    static constexpr void each_slot(Found found) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            if (Text.chars[i] == '{' && Text.chars[i + 1] == '}') {
                found(i);
                ++i;
            }
        }
    }

    static constexpr std::size_t slots = [] {
        std::size_t count = 0;
        each_slot([&](std::size_t) { ++count; });
        return count;
    }();

    // The text around the slots, in order: one more piece than slots.
    static constexpr std::array<std::string_view, slots + 1> pieces = [] {
        std::array<std::string_view, slots + 1> cut{};
        std::size_t piece = 0;
        std::size_t start = 0;
        each_slot([&](std::size_t i) {
            cut[piece++] = std::string_view(Text.chars + start, i - start);
            start = i + 2;
        });
        cut[slots] = std::string_view(Text.chars + start, size - start);
        return cut;
    }();
};

namespace detail {
// `pieces` has one more element than `texts`.
[[nodiscard]] std::string interleave(const std::string_view* pieces, std::initializer_list<std::string_view> texts);
}  // namespace detail

// The template with its slots filled by `texts`, in order.
template <Literal Text, class... Texts>
    requires(sizeof...(Texts) == Template<Text>::slots)
[[nodiscard]] std::string fill(Template<Text> /*message*/, const Texts&... texts) {
    return detail::interleave(Template<Text>::pieces.data(), {std::string_view(texts)...});
}

// The template up to its last slot, the slots before it filled: for a last
// text that is put in place by other means.
template <Literal Text, class... Texts>
    requires(sizeof...(Texts) + 1 == Template<Text>::slots)
[[nodiscard]] std::string fill_before_last(Template<Text> /*message*/, const Texts&... texts) {
    return detail::interleave(Template<Text>::pieces.data(), {std::string_view(texts)...});
}

// The template's text after its last slot.
template <Literal Text>
    requires(Template<Text>::slots > 0)
[[nodiscard]] constexpr std::string_view after_last(Template<Text> /*message*/) {
    return Template<Text>::pieces.back();
}

}  // namespace tarvo::text
