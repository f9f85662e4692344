// The DotSeparated class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr std::array<FieldRow<DotSeparated>, 1> dot_separated_fields = {
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", &invalid_input),
};

std::array<PyGetSetDef, 2> dot_separated_properties = property_table(dot_separated_fields);

Expected<Ref> construct_dot_separated(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<DotSeparated, 1, &package::version::parse_dot_separated>(cls, args, kwargs, dot_separated_fields);
}

constexpr auto dot_separated_records = records::class_records(300, dot_separated_fields);
static_assert(dot_separated_records.size() == 12, "one line below per record");

}  // namespace

ClassSpec dot_separated_class = class_row<DotSeparated, &construct_dot_separated>(dot_separated_properties.data());

TARVO_RECORD(dot_separated_records, 300);
TARVO_RECORD(dot_separated_records, 301);
TARVO_RECORD(dot_separated_records, 302);
TARVO_RECORD(dot_separated_records, 303);
TARVO_RECORD(dot_separated_records, 304);
TARVO_RECORD(dot_separated_records, 305);
TARVO_RECORD(dot_separated_records, 306);
TARVO_RECORD(dot_separated_records, 307);
TARVO_RECORD(dot_separated_records, 308);
TARVO_RECORD(dot_separated_records, 309);
TARVO_RECORD(dot_separated_records, 310);
TARVO_RECORD(dot_separated_records, 311);

}  // namespace tarvo::python
