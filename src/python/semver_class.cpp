// The SemVer class: keyword and positional constructor, five properties.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr std::array<FieldRow<SemVer>, 5> semver_fields = {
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

constexpr auto semver_records = records::class_records(200, semver_fields);
static_assert(semver_records.size() == 20, "one line below per record");

}  // namespace

ClassSpec semver_class = class_row<SemVer, &construct_semver>(semver_properties.data());

TARVO_RECORD(semver_records, 200);
TARVO_RECORD(semver_records, 201);
TARVO_RECORD(semver_records, 202);
TARVO_RECORD(semver_records, 203);
TARVO_RECORD(semver_records, 204);
TARVO_RECORD(semver_records, 205);
TARVO_RECORD(semver_records, 206);
TARVO_RECORD(semver_records, 207);
TARVO_RECORD(semver_records, 208);
TARVO_RECORD(semver_records, 209);
TARVO_RECORD(semver_records, 210);
TARVO_RECORD(semver_records, 211);
TARVO_RECORD(semver_records, 212);
TARVO_RECORD(semver_records, 213);
TARVO_RECORD(semver_records, 214);
TARVO_RECORD(semver_records, 215);
TARVO_RECORD(semver_records, 216);
TARVO_RECORD(semver_records, 217);
TARVO_RECORD(semver_records, 218);
TARVO_RECORD(semver_records, 219);

}  // namespace tarvo::python
