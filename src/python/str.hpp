#pragma once

// str objects as every layer of the binding meets them. Failures stay the
// interpreter's pending exception: the layers above decide what they are.

#include <Python.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "python/ref.hpp"

namespace tarvo::python {

[[nodiscard]] inline Py_ssize_t to_ssize(std::size_t size) noexcept { return static_cast<Py_ssize_t>(size); }

[[nodiscard]] inline bool is_str(PyObject* object) noexcept { return PyUnicode_Check(object) != 0; }

// The UTF-8 bytes of a str, valid while it lives; none when it has no UTF-8
// form (a lone surrogate), with the interpreter's exception pending.
[[nodiscard]] inline std::optional<std::string_view> utf8_of(PyObject* str) noexcept {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(str, &size);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return std::string_view(bytes, static_cast<std::size_t>(size));
}

// A new str of UTF-8 text; null with the exception pending.
[[nodiscard]] inline Ref new_str(std::string_view text) noexcept {
    return steal(PyUnicode_FromStringAndSize(text.data(), to_ssize(text.size())));
}

}  // namespace tarvo::python
