// The DotSeparated class: keyword and positional constructor, one property.

#include "python/compare.hpp"
#include "python/wrapper.hpp"

namespace tarvo::python {

namespace {

const std::array<FieldRow<DotSeparated>, 1> dot_separated_fields = {
    field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", &invalid_input),
};

std::array<PyGetSetDef, 2> dot_separated_properties = property_table(dot_separated_fields);

PyObject* dot_separated_new(PyTypeObject* cls, PyObject* args, PyObject* kwargs) noexcept {
    return entry([&] {
        return construct_kind<DotSeparated, 1, &package::version::parse_dot_separated>(cls, args, kwargs,
                                                                                       dot_separated_fields);
    });
}

}  // namespace

void dealloc_dot_separated(PyObject* self) noexcept { dealloc<DotSeparated>(self); }

ClassSpec dot_separated_class{
    "DotSeparated",
    "builtins.DotSeparated",
    messages::dot_separated_doc,
    static_cast<int>(sizeof(WrapperObject<DotSeparated>)),
    &dot_separated_new,
    &text_slot<DotSeparated, true>,
    &text_slot<DotSeparated, false>,
    &compare_slot<DotSeparated>,
    &dealloc_dot_separated,
    dot_separated_properties.data(),
};

}  // namespace tarvo::python
