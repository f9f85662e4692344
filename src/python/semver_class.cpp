// The SemVer class: keyword and positional constructor, five properties.

#include "python/class_row.hpp"
#include "python/fields.hpp"

namespace tarvo::python {

namespace {

auto semver_properties = property_table(FieldsOf<SemVer>::rows);

Expected<Ref> construct_semver(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_semver>(cls, args, kwargs, FieldsOf<SemVer>::rows);
}

}  // namespace

ClassSpec ClassOf<SemVer>::spec = class_row<SemVer, &construct_semver>(semver_properties.data());

}  // namespace tarvo::python
