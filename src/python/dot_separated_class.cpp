// The DotSeparated class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/fields.hpp"

namespace tarvo::python {

namespace {

auto dot_separated_properties = property_table(FieldsOf<DotSeparated>::rows);

Expected<Ref> construct_dot_separated(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_dot_separated>(cls, args, kwargs, FieldsOf<DotSeparated>::rows);
}

}  // namespace

ClassSpec ClassOf<DotSeparated>::spec =
    class_row<DotSeparated, &construct_dot_separated>(dot_separated_properties.data());

}  // namespace tarvo::python
