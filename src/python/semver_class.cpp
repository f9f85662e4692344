// The SemVer class: keyword and positional constructor, five properties.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr auto semver_fields = std::to_array<FieldRow<SemVer>>({
    field<&SemVer::major, &to_u32>("major", "new_major", &missing_keyword),
    field<&SemVer::minor, &to_u32>("minor", "new_minor", &missing_keyword),
    field<&SemVer::patch, &to_u32>("patch", "new_patch", &missing_keyword),
    field<&SemVer::rc, &to_optional_text_list>("rc", "new_rc", optional_keyword),
    field<&SemVer::meta, &to_optional_text_list>("meta", "new_meta", optional_keyword),
});

auto semver_properties = property_table(semver_fields);

Expected<Ref> construct_semver(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_semver>(cls, args, kwargs, semver_fields);
}

constexpr auto semver_records = records::class_records(records::first_number::semver, semver_fields);

}  // namespace

ClassSpec ClassOf<SemVer>::spec = class_row<SemVer, &construct_semver>(semver_properties.data());

TARVO_RECORDS(semver_records);

}  // namespace tarvo::python
