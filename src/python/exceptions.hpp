#pragma once

// The exceptions the module raises with its own texts, one builder each.

#include <Python.h>

#include <string>
#include <string_view>
#include <utility>

#include "logging/write_error.hpp"
#include "package/version/mod.hpp"
#include "package/version/parse_error.hpp"
#include "python/error.hpp"

namespace tarvo::python {

[[nodiscard]] inline Error type_error(std::string message) {
    return Error::make(PyExc_TypeError, std::move(message));
}
[[nodiscard]] inline Error value_error(std::string message) {
    return Error::make(PyExc_ValueError, std::move(message));
}
[[nodiscard]] inline Error runtime_error(std::string message) {
    return Error::make(PyExc_RuntimeError, std::move(message));
}

// ---- conversions and properties --------------------------------------------

// TypeError "'{type}' object cannot be converted to '{target}'".
[[nodiscard]] Error conversion_failure(PyObject* object, std::string_view target);
// RuntimeError with the report text.
[[nodiscard]] Error parse_failure(const package::version::ParseError& error);
// AttributeError for `del obj.property`.
[[nodiscard]] Error delete_refused();
// TypeError "Missing required keyword argument '{key}'".
[[nodiscard]] Error missing_keyword(std::string_view key);
// ValueError "invalid input to argument '{key}'".
[[nodiscard]] Error invalid_input(std::string_view key);
// An instance made without its class's constructor (`object.__new__(SemVer)`).
[[nodiscard]] Error not_constructed(std::string_view class_name);

// ---- constructors ------------------------------------------------------------

// "{class}() requires arguments" and the like.
[[nodiscard]] Error requires_arguments(std::string_view class_name);
[[nodiscard]] Error takes_one_argument(std::string_view class_name, Py_ssize_t given);
[[nodiscard]] Error expected_kind(std::string_view class_name, const package::version::Version& found);
[[nodiscard]] Error cannot_construct(std::string_view class_name, PyObject* argument);
[[nodiscard]] Error invalid_keyword(std::string_view class_name, std::string_view key);

// ---- functions ---------------------------------------------------------------

// TypeError "{function}() got an unexpected keyword argument '{key}'"; the
// function is "{class_name}.{function}" when it belongs to a class.
[[nodiscard]] Error unexpected_keyword(std::string_view class_name, std::string_view function, PyObject* key);
// The same for a key without a UTF-8 form (a lone surrogate): the message is
// put together as a str, so it keeps the key's own text.
[[nodiscard]] Error unexpected_keyword_without_utf8(std::string_view function, PyObject* key);
[[nodiscard]] Error test_function_takes_one(Py_ssize_t given);
[[nodiscard]] Error test_function_multiple_values();
[[nodiscard]] Error test_function_missing();
// A failed write to standard output; a broken pipe becomes BrokenPipeError,
// as it does for print().
[[nodiscard]] Error stdout_failure(const logging::WriteError& failed);
[[nodiscard]] Error tracing_already_set();

}  // namespace tarvo::python
