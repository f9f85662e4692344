#pragma once

// A Python exception on its way back to the entry that raises it. Failures
// travel as values; only the entry guard makes one the pending exception, so
// no interpreter error stays set while the module goes on working.

#include <Python.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "package/version/result.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

class Error {
public:
    // An exception the module raises itself: a built-in type and its message.
    [[nodiscard]] static Error make(PyObject* type, std::string message) {
        Error error;
        error.lazy_type_ = type;
        error.message_ = std::move(message);
        return error;
    }
    // Takes over the thread's pending exception after an interpreter call
    // reported failure.
    [[nodiscard]] static Error fetch();

    [[nodiscard]] bool is_exactly(PyObject* type) const noexcept {
        return (lazy_type_ != nullptr ? lazy_type_ : type_.get()) == type;
    }
    // Makes it the thread's pending exception.
    void restore() &&;

    // The argument-name prefix: a TypeError becomes "argument '{name}': ..."
    // with the same cause; every other exception passes unchanged.
    [[nodiscard]] Error with_argument_name(std::string_view name) &&;

private:
    Error() = default;

    PyObject* lazy_type_ = nullptr;  // set for an exception not yet made
    std::string message_;
    Ref type_;
    Ref value_;
    Ref traceback_;
};

// What a call hands back: a value or the Error that stands in for it.
template <class T>
using Expected = package::version::Result<T, Error>;

using Status = Expected<std::monostate>;
inline constexpr std::monostate ok{};

[[nodiscard]] inline package::version::Failure<Error> fail(Error error) { return {std::move(error)}; }
[[nodiscard]] inline package::version::Failure<Error> fail_fetch() { return {Error::fetch()}; }

// A new reference from a call that returns null on failure.
[[nodiscard]] inline Expected<Ref> checked(PyObject* result) {
    if (result == nullptr) {
        return fail_fetch();
    }
    return steal(result);
}

// Ends the process for a broken invariant: no Python caller can cause one.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace tarvo::python
