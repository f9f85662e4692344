#include "python/error.hpp"

#include <cstdio>
#include <cstdlib>

#include "python/exception_helpers.hpp"
#include "python/messages.hpp"
#include "python/str.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

namespace {

bool is_ascii(std::string_view text) noexcept {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

Error Error::pending() {
    if (PyErr_Occurred() == nullptr) {
        return make(PyExc_SystemError, std::string(messages::no_exception_set));
    }
    return Error(State::pending);
}

void Error::drop() noexcept {
    if (state_ == State::pending) {
        PyErr_Clear();
    }
    state_ = State::gone;
}

bool Error::is_exactly(PyObject* type) const noexcept {
    switch (state_) {
        case State::own: return type_ == type;
        case State::pending: return PyErr_Occurred() == type;
        case State::gone: break;
    }
    return false;
}

void Error::restore() && {
    if (state_ == State::own) {
        if (is_ascii(message_)) {
            // Through an object, not a C string: a message may hold NUL
            // characters (a keyword's text).
            Ref value = new_str(message_);
            if (value) {
                PyErr_SetObject(type_, value.get());
            }
        } else {
            raise_from_utf8(type_, message_);
        }
    }
    // A pending exception is already where it has to be.
    state_ = State::gone;
}

Error Error::with_argument_name(std::string_view name) && {
    if (!is_exactly(PyExc_TypeError)) {
        return std::move(*this);
    }
    if (state_ == State::own) {
        message_ = text::fill(messages::argument_prefix, name).append(message_);
        return std::move(*this);
    }
    state_ = State::gone;  // the replacement, or the failure to make it, takes its place
    prefix_pending_type_error(name);
    return pending();
}

void fatal(std::string_view message) noexcept {
    std::fprintf(stderr, messages::fatal_format, static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace tarvo::python
