// The Other class: keyword and positional constructor, one property.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<Other>, 1> other_fields = {
    field<&Other::value, &to_text>("value", "new_value", &invalid_input),
};

std::array<PyGetSetDef, 2> other_properties = property_table(other_fields);

Expected<Ref> construct_other(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<Other, 1, &package::version::parse_other>(cls, args, kwargs, other_fields);
}

}  // namespace

ClassSpec other_class = class_row<Other, &construct_other>("Other", "builtins.Other", messages::other_doc,
                                                      other_properties.data());

}  // namespace tarvo::python
