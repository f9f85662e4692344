// test_function(version): one line on descriptor 1, past Python's sys.stdout.

#include <Python.h>

#include <optional>
#include <string>
#include <string_view>

#include "logging/stdout_writer.hpp"
#include "package/version/mod.hpp"
#include "python/borrow.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/exceptions.hpp"
#include "python/functions.hpp"
#include "python/messages.hpp"
#include "text/text_sink.hpp"

namespace tarvo::python {

namespace {

// The one argument, by position or by keyword, checked in the order the
// messages need: the count of positional arguments, then each keyword in
// the order given, then a missing value.
Expected<PyObject*> version_argument(PyObject* const* args, Py_ssize_t positional, PyObject* keyword_names) {
    if (positional > 1) {
        return fail(test_function_takes_one(positional));
    }
    PyObject* slot = positional == 1 ? args[0] : nullptr;
    Py_ssize_t keywords = keyword_names != nullptr ? PyTuple_GET_SIZE(keyword_names) : 0;
    for (Py_ssize_t i = 0; i < keywords; ++i) {
        PyObject* key = PyTuple_GET_ITEM(keyword_names, i);
        std::optional<std::string_view> name = is_str(key) ? utf8_of(key) : std::nullopt;
        if (!name) {
            PyErr_Clear();
            return fail(is_str(key) ? unexpected_keyword_without_utf8(messages::test_function_name, key)
                                    : unexpected_keyword({}, messages::test_function_name, key));
        }
        if (*name != messages::version_parameter) {
            return fail(unexpected_keyword({}, messages::test_function_name, key));
        }
        if (slot != nullptr) {
            return fail(test_function_multiple_values());
        }
        slot = args[positional + i];
    }
    if (slot == nullptr) {
        return fail(test_function_missing());
    }
    return slot;
}

PyObject* test_function(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargs,
                        PyObject* keyword_names) noexcept {
    return entry([&]() -> Expected<Ref> {
        Expected<PyObject*> argument =
            version_argument(args, PyVectorcall_NARGS(static_cast<std::size_t>(nargs)), keyword_names);
        if (!argument) {
            return argument.failure();
        }
        std::optional<logging::WriteError> failed;
        {
            Expected<Shared<Version>> version = borrow_shared<Version>(*argument);
            if (!version) {
                return fail(std::move(version.error()).with_argument_name(messages::version_parameter));
            }
            std::string line(messages::got_version);
            text::TextSink sink(line);
            static_cast<void>(package::version::display_version(**version, sink));
            line += '\n';
            // The interpreter lock stays held: a full pipe blocks the interpreter.
            failed = logging::stdout_writer().write(line);
        }
        // Raised once the writer's lock and the argument's borrow are released.
        if (failed) {
            return fail(stdout_failure(*failed));
        }
        return none();
    });
}

}  // namespace

PyMethodDef test_function_definition = {
    test_function_row.name.data(),
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&test_function)),
    test_function_row.flags,
    test_function_row.doc,
};

}  // namespace tarvo::python
