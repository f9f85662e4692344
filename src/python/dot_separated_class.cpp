// The DotSeparated class: one property, `parts`. Its constructor is not
// there yet; every call is refused.

#include "python/compare.hpp"
#include "python/wrapper.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<DotSeparated>, 1> dot_separated_fields = {
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", true),
};

std::array<PyGetSetDef, 2> dot_separated_properties = property_table(dot_separated_fields);

}  // namespace

void dealloc_dot_separated(PyObject* self) noexcept { dealloc<DotSeparated>(self); }

ClassSpec dot_separated_class{
    "DotSeparated",
    "builtins.DotSeparated",
    messages::dot_separated_doc,
    static_cast<int>(sizeof(WrapperObject<DotSeparated>)),
    &refused_new<DotSeparated>,
    &text_slot<DotSeparated, true>,
    &text_slot<DotSeparated, false>,
    &compare_slot<DotSeparated>,
    &dealloc_dot_separated,
    dot_separated_properties.data(),
};

}  // namespace tarvo::python
