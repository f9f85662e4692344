#pragma once

// The text slots and the rich comparison, the same for the four classes.

#include <Python.h>

#include <optional>

#include "python/borrow.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "text/text_buffer.hpp"
#include "text/text_sink.hpp"

namespace tarvo::python {

using text::TextSink;

template <class T, bool Debug>
PyObject* text_slot(PyObject* self) noexcept {
    return entry([&]() -> Expected<Ref> {
        Expected<Shared<T>> value = borrow_shared<T>(self);
        if (!value) {
            return value.failure();
        }
        // Most texts fit here; a longer one moves to the heap.
        text::InlineText<256> text;
        TextSink sink(text);
        if constexpr (Debug) {
            static_cast<void>(ValueTraits<T>::debug(**value, sink));
        } else {
            static_cast<void>(ValueTraits<T>::display(**value, sink));
        }
        return to_python(text.view());
    });
}

// Rich comparison: NotImplemented for an operand of another class, a
// refused borrow or an unknown operator; never an exception.
template <class T>
PyObject* compare_slot(PyObject* self, PyObject* other, int op) noexcept {
    std::optional<Shared<T>> mine = try_borrow<T>(self);
    if (!mine) {
        return not_implemented().release();
    }
    if (op < Py_LT || op > Py_GE) {
        return not_implemented().release();
    }
    std::optional<Extracted<T>> theirs = try_extract<T>(other);
    if (!theirs) {
        return not_implemented().release();
    }
    const T& a = **mine;
    const T& b = *theirs->value;
    bool result = false;
    switch (op) {
        case Py_EQ: result = ValueTraits<T>::equal(a, b); break;
        case Py_NE: result = !ValueTraits<T>::equal(a, b); break;
        case Py_LT: result = ValueTraits<T>::compare(a, b) < 0; break;
        case Py_LE: result = ValueTraits<T>::compare(a, b) <= 0; break;
        case Py_GT: result = ValueTraits<T>::compare(a, b) > 0; break;
        default: result = ValueTraits<T>::compare(a, b) >= 0; break;
    }
    return boolean(result).release();
}

}  // namespace tarvo::python
