#pragma once

// A value or the error that stands in for it. The core reports every failure
// this way; nothing it does throws, except running out of memory.
// (std::expected would do, but the fuzzing toolchain's compiler cannot use it.)

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarvo::text {

template <class E>
struct Failure {
    E error;
};

template <class E>
[[nodiscard]] Failure<std::decay_t<E>> failure(E&& error) {
    return {std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit like a value
    template <class G>
    Result(Failure<G> failed) : state_(std::in_place_index<1>, std::move(failed.error)) {}  // NOLINT

    [[nodiscard]] bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    [[nodiscard]] T& value() & { return *held<0>(); }
    [[nodiscard]] const T& value() const& { return *held<0>(); }
    [[nodiscard]] T&& value() && { return std::move(*held<0>()); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }
    [[nodiscard]] T&& operator*() && { return std::move(*this).value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    [[nodiscard]] E& error() & { return *held<1>(); }
    [[nodiscard]] const E& error() const& { return *held<1>(); }
    [[nodiscard]] E&& error() && { return std::move(*held<1>()); }

    // The error, moved out to become the caller's result: the one way to
    // pass a failure up (`return x.failure();`). This result is spent.
    [[nodiscard]] Failure<E> failure() { return {std::move(*held<1>())}; }

private:
    // Never null when the caller checked first; saying so keeps
    // -Wnull-dereference quiet in code that inlines the accessors. The
    // sanitizer build checks instead: there a wrong access must show.
    static void expect_held([[maybe_unused]] const void* p) noexcept {
#if defined(TARVO_CHECKED_ACCESS)
        if (p == nullptr) {
            std::fputs("Result: access to the alternative it does not hold\n", stderr);
            std::abort();
        }
#else
        if (p == nullptr) __builtin_unreachable();
#endif
    }
    template <std::size_t I>
    [[nodiscard]] auto* held() noexcept {
        auto* p = std::get_if<I>(&state_);
        expect_held(p);
        return p;
    }
    template <std::size_t I>
    [[nodiscard]] const auto* held() const noexcept {
        const auto* p = std::get_if<I>(&state_);
        expect_held(p);
        return p;
    }

    std::variant<T, E> state_;
};

}  // namespace tarvo::text
