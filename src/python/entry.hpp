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
#include "python/reentry.hpp"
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

class Entered {
public:
    Entered() noexcept = default;
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered() { Py_LeaveRecursiveCall(); }
};

// Runs `body`, which reports success; whatever it throws becomes the pending
// exception and counts as failure.
template <class Body>
[[nodiscard]] bool guarded(Body&& body) noexcept {
    if (!enter(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)))) [[unlikely]] {
        return false;
    }
    Entered entered;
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
