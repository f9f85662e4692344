// The DotSeparated class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr auto dot_separated_fields = std::to_array<FieldRow<DotSeparated>>({
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", &invalid_input),
});

auto dot_separated_properties = property_table(dot_separated_fields);

Expected<Ref> construct_dot_separated(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<&package::version::parse_dot_separated>(cls, args, kwargs, dot_separated_fields);
}

constexpr auto dot_separated_records =
    records::class_records(records::first_number::dot_separated, dot_separated_fields);

}  // namespace

ClassSpec ClassOf<DotSeparated>::spec =
    class_row<DotSeparated, &construct_dot_separated>(dot_separated_properties.data());

TARVO_RECORDS(dot_separated_records);

}  // namespace tarvo::python
