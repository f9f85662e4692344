#pragma once

// Rich comparison, the same for the four classes: NotImplemented for an
// operand of another class, a refused borrow or an unknown operator; never
// an exception.

#include <Python.h>

#include <optional>

#include "python/wrapper.hpp"

namespace tarvo::python {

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
