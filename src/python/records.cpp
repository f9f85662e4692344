// Every description record, in one table of this file, which is built
// without link-time optimisation: the assembler names each record after an
// element of the table, and LTO would rename the table under it.

#include <array>
#include <cstddef>
#include <utility>

#include "python/classes.hpp"
#include "python/functions.hpp"
#include "python/messages.hpp"
#include "python/record_text.hpp"
#include "python/records.hpp"

namespace tarvo::python::records {

namespace {

template <class... T>
consteval auto records_of_classes(ClassList<T...> /*classes*/) {
    static_assert(((records_of_class<T> <= class_spacing) && ...), "a class's members fit below the next class");
    return joined(class_records<T>()...);
}

// The argument of test_function is taken as a Version, under its documented
// keyword.
static_assert(signature_of(test_function_row.doc).parameters[0] == messages::version_parameter);

// The module's members are linked to nothing, since the body adds them at
// run time. "Outline" is a class that no member names and that the module
// does not hold: stub writers get an empty class from it.
constexpr auto all_records = joined(
    std::array{
        module_record(top_module_number, messages::module_name),
        module_function(function_number(0), test_function_row, {ClassOf<package::version::Version>::text.name},
                        "None"),
        module_function(function_number(1), init_tracing_row, {}, "typing.Any"),
        class_record(outline_number, "Outline"),
    },
    records_of_classes(Classes{}));

}  // namespace

[[gnu::used]] constinit const auto tarvo_records asm("tarvo_records") =
    records_of<all_records>(std::make_index_sequence<all_records.size()>());
[[gnu::used]] constexpr auto tarvo_record_exports =
    exports_of<all_records>(std::make_index_sequence<all_records.size()>());

}  // namespace tarvo::python::records
