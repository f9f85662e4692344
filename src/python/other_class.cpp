// The Other class: one property, `value`. Its constructor is not
// there yet; every call is refused.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<Other>, 1> other_fields = {
    field<&Other::value, &to_text>("value", "new_value", true),
};

std::array<PyGetSetDef, 2> other_properties = property_table(other_fields);

}  // namespace

ClassSpec other_class = class_row<Other, &refuse_construction<Other>>("Other", "builtins.Other", messages::other_doc,
                                                                          other_properties.data());

}  // namespace tarvo::python
