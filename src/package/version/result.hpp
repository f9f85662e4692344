#pragma once

// A value or the error that stands in for it. The core reports every failure
// this way; nothing it does throws, except running out of memory.
// (std::expected would do, but the fuzzing toolchain's compiler cannot use it.)

#include <type_traits>
#include <utility>
#include <variant>

namespace tarvo::package::version {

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

    [[nodiscard]] T& value() & { return *std::get_if<0>(&state_); }
    [[nodiscard]] const T& value() const& { return *std::get_if<0>(&state_); }
    [[nodiscard]] T&& value() && { return std::move(*std::get_if<0>(&state_)); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }
    [[nodiscard]] T&& operator*() && { return std::move(*this).value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    [[nodiscard]] E& error() & { return *std::get_if<1>(&state_); }
    [[nodiscard]] const E& error() const& { return *std::get_if<1>(&state_); }
    [[nodiscard]] E&& error() && { return std::move(*std::get_if<1>(&state_)); }

private:
    std::variant<T, E> state_;
};

}  // namespace tarvo::package::version
