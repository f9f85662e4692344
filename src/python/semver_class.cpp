// The SemVer class: keyword and positional constructor, five properties.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<SemVer>, 5> semver_fields = {
    field<&SemVer::major, &to_u32>("major", "new_major", true),
    field<&SemVer::minor, &to_u32>("minor", "new_minor", true),
    field<&SemVer::patch, &to_u32>("patch", "new_patch", true),
    field<&SemVer::rc, &to_optional_text_list>("rc", "new_rc", false),
    field<&SemVer::meta, &to_optional_text_list>("meta", "new_meta", false),
};

std::array<PyGetSetDef, 6> semver_properties = property_table(semver_fields);

Error missing_keyword(std::string_view key) {
    return type_error(concat({messages::missing_keyword, key, messages::quote}));
}

Expected<Ref> construct_semver(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<SemVer, 5, &package::version::parse_semver>(cls, args, kwargs, semver_fields,
                                                                      &missing_keyword);
}

}  // namespace

ClassSpec semver_class =
    class_row<SemVer, &construct_semver>("SemVer", "builtins.SemVer", messages::semver_doc, semver_properties.data());

}  // namespace tarvo::python
