// test_function(version): one line on descriptor 1, past Python's sys.stdout.

#include <Python.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "logging/stdout_writer.hpp"
#include "package/version/mod.hpp"
#include "python/borrow.hpp"
#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/functions.hpp"
#include "python/messages.hpp"
#include "text/digits.hpp"
#include "text/fill.hpp"
#include "text/text_sink.hpp"

namespace tarvo::python {

namespace {

Error too_many_positional_error(Py_ssize_t given) {
    return type_error(text::fill(messages::test_function_takes_one, text::decimal(given).view()));
}

Error multiple_values_error() { return type_error(std::string(messages::test_function_multiple_values)); }

Error missing_positional_error() { return type_error(std::string(messages::test_function_missing)); }

// A keyword name without a UTF-8 form (a lone surrogate) is a wrong name
// too; the message is put together as a str so it keeps the key's own text.
Error unexpected_keyword_without_utf8(PyObject* key) {
    Ref text = steal(PyObject_Str(key));
    if (!text) {
        return Error::pending();
    }
    std::string head = text::fill_before_last(messages::unexpected_keyword, messages::test_function_name);
    std::string_view tail = text::after_last(messages::unexpected_keyword);
    Ref head_text = steal(PyUnicode_FromStringAndSize(head.data(), to_ssize(head.size())));
    Ref tail_text = steal(PyUnicode_FromStringAndSize(tail.data(), to_ssize(tail.size())));
    if (!head_text || !tail_text) {
        return Error::pending();
    }
    Ref with_key = steal(PyUnicode_Concat(head_text.get(), text.get()));
    if (!with_key) {
        return Error::pending();
    }
    Ref message = steal(PyUnicode_Concat(with_key.get(), tail_text.get()));
    if (!message) {
        return Error::pending();
    }
    PyErr_SetObject(PyExc_TypeError, message.get());
    return Error::pending();
}

// The one argument, by position or by keyword, checked in the order the
// messages need: the count of positional arguments, then each keyword in
// the order given, then a missing value.
Expected<PyObject*> version_argument(PyObject* const* args, Py_ssize_t positional, PyObject* keyword_names) {
    if (positional > 1) {
        return fail(too_many_positional_error(positional));
    }
    PyObject* slot = positional == 1 ? args[0] : nullptr;
    Py_ssize_t keywords = keyword_names != nullptr ? PyTuple_GET_SIZE(keyword_names) : 0;
    for (Py_ssize_t i = 0; i < keywords; ++i) {
        PyObject* key = PyTuple_GET_ITEM(keyword_names, i);
        Py_ssize_t size = 0;
        const char* name = is_str(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
        if (name == nullptr) {
            PyErr_Clear();
            return fail(is_str(key) ? unexpected_keyword_without_utf8(key)
                                    : unexpected_keyword({}, messages::test_function_name, key));
        }
        if (std::string_view(name, static_cast<std::size_t>(size)) != messages::version_parameter) {
            return fail(unexpected_keyword({}, messages::test_function_name, key));
        }
        if (slot != nullptr) {
            return fail(multiple_values_error());
        }
        slot = args[positional + i];
    }
    if (slot == nullptr) {
        return fail(missing_positional_error());
    }
    return slot;
}

// Raised once the writer's lock and the argument's borrow are released. A
// broken pipe becomes BrokenPipeError, as it does for print().
Error write_failure(const logging::WriteError& failed) {
    if (failed.took_no_bytes()) {
        return Error::make(PyExc_OSError, text::fill(messages::stdout_failed, failed.text()));
    }
    errno = failed.code;
    PyErr_SetFromErrno(PyExc_OSError);
    return Error::pending();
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
        if (failed) {
            return fail(write_failure(*failed));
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
