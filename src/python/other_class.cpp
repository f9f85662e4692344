// The Other class: keyword and positional constructor, one property.

#include "python/class_row.hpp"
#include "python/records.hpp"

namespace tarvo::python {

namespace {

constexpr std::array<FieldRow<Other>, 1> other_fields = {
    field<&Other::value, &to_text>("value", "new_value", &invalid_input),
};

std::array<PyGetSetDef, 2> other_properties = property_table(other_fields);

Expected<Ref> construct_other(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    return construct_kind<Other, 1, &package::version::parse_other>(cls, args, kwargs, other_fields);
}

constexpr auto other_records = records::class_records(400, other_fields);
static_assert(other_records.size() == 12, "one line below per record");

}  // namespace

ClassSpec other_class = class_row<Other, &construct_other>(other_properties.data());

TARVO_RECORD(other_records, 400);
TARVO_RECORD(other_records, 401);
TARVO_RECORD(other_records, 402);
TARVO_RECORD(other_records, 403);
TARVO_RECORD(other_records, 404);
TARVO_RECORD(other_records, 405);
TARVO_RECORD(other_records, 406);
TARVO_RECORD(other_records, 407);
TARVO_RECORD(other_records, 408);
TARVO_RECORD(other_records, 409);
TARVO_RECORD(other_records, 410);
TARVO_RECORD(other_records, 411);

}  // namespace tarvo::python
