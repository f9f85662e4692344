// The DotSeparated class: keyword and positional constructor, one property.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<DotSeparated>, 1> dot_separated_fields = {
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", &invalid_input),
};

std::array<PyGetSetDef, 2> dot_separated_properties = property_table(dot_separated_fields);

Expected<Ref> construct_dot_separated(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<DotSeparated, 1, &package::version::parse_dot_separated>(cls, args, kwargs, dot_separated_fields);
}

}  // namespace

ClassSpec dot_separated_class = class_row<DotSeparated, &construct_dot_separated>("DotSeparated", "builtins.DotSeparated", messages::dot_separated_doc,
                                                      dot_separated_properties.data());

}  // namespace tarvo::python
