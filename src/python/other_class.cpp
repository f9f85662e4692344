// The Other class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr auto other_fields = std::to_array<FieldRow<Other>>({
    field<&Other::value, &to_text>("value", "new_value", &invalid_input),
});

auto other_properties = property_table(other_fields);

Expected<Ref> construct_other(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_other>(cls, args, kwargs, other_fields);
}

constexpr auto other_records = records::class_records(records::first_number::other, other_fields);

}  // namespace

ClassSpec ClassOf<Other>::spec = class_row<Other, &construct_other>(other_properties.data());

TARVO_RECORDS(other_records);

}  // namespace tarvo::python
