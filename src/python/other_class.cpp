// The Other class: keyword and positional constructor, one property.

#include "python/compare.hpp"
#include "python/wrapper.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<Other>, 1> other_fields = {
    field<&Other::value, &to_text>("value", "new_value", &invalid_input),
};

std::array<PyGetSetDef, 2> other_properties = property_table(other_fields);

PyObject* other_new(PyTypeObject* cls, PyObject* args, PyObject* kwargs) noexcept {
    return entry([&] {
        return construct_kind<Other, 1, &package::version::parse_other>(cls, args, kwargs, other_fields);
    });
}

}  // namespace

void dealloc_other(PyObject* self) noexcept { dealloc<Other>(self); }

ClassSpec other_class{
    "Other",
    "builtins.Other",
    messages::other_doc,
    static_cast<int>(sizeof(WrapperObject<Other>)),
    &other_new,
    &text_slot<Other, true>,
    &text_slot<Other, false>,
    &compare_slot<Other>,
    &dealloc_other,
    other_properties.data(),
};

}  // namespace tarvo::python
