// The Other class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/fields.hpp"

namespace tarvo::python {

namespace {

auto other_properties = property_table(FieldsOf<Other>::rows);

Expected<Ref> construct_other(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_other>(cls, args, kwargs, FieldsOf<Other>::rows);
}

}  // namespace

ClassSpec ClassOf<Other>::spec = class_row<Other, &construct_other>(other_properties.data());

}  // namespace tarvo::python
