// The DotSeparated class: one property, `parts`. Its constructor is not
// there yet; every call is refused.

#include "python/class_row.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<DotSeparated>, 1> dot_separated_fields = {
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", true),
};

std::array<PyGetSetDef, 2> dot_separated_properties = property_table(dot_separated_fields);

}  // namespace

ClassSpec dot_separated_class = class_row<DotSeparated, &refuse_construction<DotSeparated>>("DotSeparated", "builtins.DotSeparated", messages::dot_separated_doc,
                                                                          dot_separated_properties.data());

}  // namespace tarvo::python
