#pragma once

// A class's row, derived from its value type: a row cannot pair one kind's
// slots with another kind's name, deallocator or instance size.

#include <Python.h>

#include "python/construct.hpp"
#include "python/instance.hpp"
#include "python/slots.hpp"

namespace tarvo::python {

template <class T, Construct Body>
[[nodiscard]] constexpr ClassSpec class_row(PyGetSetDef* properties) {
    return {ClassOf<T>::text,
            static_cast<int>(sizeof(WrapperObject<T>)),
            &new_slot<T, Body>,
            &text_slot<T, true>,
            &text_slot<T, false>,
            &compare_slot<T>,
            &dealloc<T>,
            properties};
}

}  // namespace tarvo::python
