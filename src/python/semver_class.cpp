// The SemVer class: keyword and positional constructor, five properties.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<SemVer>, 5> semver_fields = {
    field<&SemVer::major, &to_u32>("major", "new_major", &missing_keyword),
    field<&SemVer::minor, &to_u32>("minor", "new_minor", &missing_keyword),
    field<&SemVer::patch, &to_u32>("patch", "new_patch", &missing_keyword),
    field<&SemVer::rc, &to_optional_text_list>("rc", "new_rc", optional_keyword),
    field<&SemVer::meta, &to_optional_text_list>("meta", "new_meta", optional_keyword),
};

std::array<PyGetSetDef, 6> semver_properties = property_table(semver_fields);

Expected<Ref> construct_semver(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<SemVer, 5, &package::version::parse_semver>(cls, args, kwargs, semver_fields);
}

}  // namespace

ClassSpec semver_class =
    class_row<SemVer, &construct_semver>("SemVer", "builtins.SemVer", messages::semver_doc, semver_properties.data());

}  // namespace tarvo::python
