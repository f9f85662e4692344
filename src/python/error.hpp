#pragma once

// A Python exception on its way back to the entry that raises it. An
// exception of the module's own is a type and a message until the entry
// raises it. One that the interpreter raised stays where the interpreter put
// it, the thread's pending exception, and goes back untouched: fetching and
// restoring it would cost calls, and near the stack limit they fail.

#include <Python.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "text/result.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

class Error {
public:
    // An exception the module raises itself: a built-in type and its message.
    [[nodiscard]] static Error make(PyObject* type, std::string message) {
        Error error(State::own);
        error.type_ = type;
        error.message_ = std::move(message);
        return error;
    }
    // An interpreter call reported failure: its pending exception is this
    // error (a SystemError when, against its word, it set none).
    [[nodiscard]] static Error pending();

    Error(Error&& other) noexcept
        : state_(std::exchange(other.state_, State::gone)),
          type_(other.type_),
          message_(std::move(other.message_)) {}
    Error& operator=(Error&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::exchange(other.state_, State::gone);
            type_ = other.type_;
            message_ = std::move(other.message_);
        }
        return *this;
    }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    // An error dropped on the floor takes the pending exception with it, so
    // no entry returns a result while one is set.
    ~Error() { drop(); }

    // The exception's type is exactly `type`, not a subclass.
    [[nodiscard]] bool is_exactly(PyObject* type) const noexcept;
    // Makes it the thread's pending exception.
    void restore() &&;

    // The argument-name prefix: a TypeError becomes "argument '{name}': ..."
    // with the same cause; every other exception passes unchanged.
    [[nodiscard]] Error with_argument_name(std::string_view name) &&;

private:
    enum class State : unsigned char { own, pending, gone };

    explicit Error(State state) noexcept : state_(state) {}
    void drop() noexcept;

    State state_;
    PyObject* type_ = nullptr;  // State::own: a built-in exception type
    std::string message_;       // State::own
};

// What a call hands back: a value or the Error that stands in for it.
template <class T>
using Expected = text::Result<T, Error>;

using Status = Expected<std::monostate>;
inline constexpr std::monostate ok{};

[[nodiscard]] inline text::Failure<Error> fail(Error error) { return {std::move(error)}; }
[[nodiscard]] inline text::Failure<Error> fail_pending() { return {Error::pending()}; }

// A new reference from a call that returns null on failure.
[[nodiscard]] inline Expected<Ref> checked(PyObject* result) {
    if (result == nullptr) {
        return fail_pending();
    }
    return steal(result);
}

// Ends the process for a broken invariant: no Python caller can cause one.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace tarvo::python
