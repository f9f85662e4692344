#pragma once

// Python objects to the core's values and back, and the exceptions that the
// module raises with its own texts.

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/version/parse_error.hpp"
#include "package/version/parts.hpp"
#include "python/error.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

using package::version::OptionalPartList;
using package::version::PartList;

[[nodiscard]] inline Py_ssize_t to_ssize(std::size_t size) noexcept { return static_cast<Py_ssize_t>(size); }

[[nodiscard]] inline Error type_error(std::string message) {
    return Error::make(PyExc_TypeError, std::move(message));
}
[[nodiscard]] inline Error value_error(std::string message) {
    return Error::make(PyExc_ValueError, std::move(message));
}
[[nodiscard]] inline Error runtime_error(std::string message) {
    return Error::make(PyExc_RuntimeError, std::move(message));
}

// TypeError "'{type}' object cannot be converted to '{target}'".
[[nodiscard]] Error conversion_failure(PyObject* object, std::string_view target);
// TypeError "{function}() got an unexpected keyword argument '{key}'"; the
// function is "{class_name}.{function}" when it belongs to a class.
[[nodiscard]] Error unexpected_keyword(std::string_view class_name, std::string_view function, PyObject* key);
// RuntimeError with the report text.
[[nodiscard]] Error parse_failure(const package::version::ParseError& error);
// AttributeError for `del obj.property`.
[[nodiscard]] Error delete_refused();

[[nodiscard]] inline bool is_str(PyObject* object) noexcept { return PyUnicode_Check(object) != 0; }

// The UTF-8 bytes of a str, valid while the object lives.
[[nodiscard]] Expected<std::string_view> text_view(PyObject* object);
[[nodiscard]] Expected<std::string> to_text(PyObject* object);
[[nodiscard]] Expected<std::uint32_t> to_u32(PyObject* object);
[[nodiscard]] Expected<PartList> to_text_list(PyObject* object);
[[nodiscard]] Expected<OptionalPartList> to_optional_text_list(PyObject* object);

// How a type stub names a field filled by a conversion: what its getter
// returns and what its setter accepts.
struct StubTypes {
    std::string_view returns;
    std::string_view accepts;
};

template <auto Convert>
struct StubTypesOf;  // undefined: only the conversions below can fill a property
template <>
struct StubTypesOf<&to_text> {
    static constexpr StubTypes types{"str", "str"};
};
template <>
struct StubTypesOf<&to_u32> {
    static constexpr StubTypes types{"int", "int"};
};
template <>
struct StubTypesOf<&to_text_list> {
    static constexpr StubTypes types{"typing.Any", "typing.Any"};
};
template <>
struct StubTypesOf<&to_optional_text_list> {
    static constexpr StubTypes types{"typing.Any", "typing.Any | None"};
};

// The `__name__` of the object's type, as "Cannot construct ..." names it.
[[nodiscard]] Expected<std::string> type_name(PyObject* object);

[[nodiscard]] Expected<Ref> to_python(std::string_view text);
[[nodiscard]] Expected<Ref> to_python(std::uint32_t number);
[[nodiscard]] Expected<Ref> to_python(const PartList& parts);
[[nodiscard]] Expected<Ref> to_python(const OptionalPartList& parts);

}  // namespace tarvo::python
