#pragma once

// The one way in from the interpreter: every slot, getter, setter and
// function body runs inside `entry`, which turns each failure into the
// pending exception and null (or -1), so no C++ exception leaves the module.

#include <Python.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "python/error.hpp"
#include "python/messages.hpp"
#include "python/ref.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

namespace detail {

inline void raise_foreign(const std::exception* caught) noexcept {
    try {
        std::string message = text::fill(messages::foreign_exception,
                                         caught != nullptr ? caught->what() : messages::foreign_exception_unknown);
        PyErr_SetString(PyExc_SystemError, message.c_str());
    } catch (...) {
        PyErr_NoMemory();
    }
}

// Python code that an entry runs can enter the module again. Each such turn
// takes far more C stack in PyPy's glue than the interpreter's recursion
// limit accounts for, and where that stack runs out PyPy ends the process
// instead of raising. No real use nests this deep; the chains that do are
// refused while the stack still has room for the RecursionError.
inline constexpr std::uint32_t max_nesting = 8;

// Initial-exec: a plain thread-pointer load instead of a call per entry;
// four bytes of the loader's static TLS reserve.
[[gnu::tls_model("initial-exec")]] inline constinit thread_local std::uint32_t nesting = 0;

class Nested {
public:
    Nested() noexcept { ++nesting; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    ~Nested() { --nesting; }
};

// Runs `body`, which reports success; whatever it throws becomes the pending
// exception and counts as failure.
template <class Body>
[[nodiscard]] bool guarded(Body&& body) noexcept {
    if (nesting >= max_nesting) [[unlikely]] {
        PyErr_SetString(PyExc_RecursionError, messages::nesting_too_deep);
        return false;
    }
    Nested nested;
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& caught) {
        raise_foreign(&caught);
    } catch (...) {
        raise_foreign(nullptr);
    }
    return false;
}

}  // namespace detail

// Body returns Expected<Ref>; the entry returns a new reference or null.
template <class Body>
[[nodiscard]] PyObject* entry(Body&& body) noexcept {
    PyObject* out = nullptr;
    (void)detail::guarded([&] {
        Expected<Ref> result = std::forward<Body>(body)();
        if (!result.has_value()) {
            std::move(result.error()).restore();
            return false;
        }
        out = (*result).release();
        return true;
    });
    return out;
}

// Body returns Status; the entry returns 0 or -1 (property setters).
template <class Body>
[[nodiscard]] int entry_status(Body&& body) noexcept {
    return detail::guarded([&] {
        Status result = std::forward<Body>(body)();
        if (!result.has_value()) {
            std::move(result.error()).restore();
            return false;
        }
        return true;
    }) ? 0 : -1;
}

}  // namespace tarvo::python
