#pragma once

// Python objects to the core's values and back.

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/version/parts.hpp"
#include "python/error.hpp"
#include "python/exceptions.hpp"
#include "python/ref.hpp"
#include "python/str.hpp"

namespace tarvo::python {

using package::version::OptionalPartList;
using package::version::PartList;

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

[[nodiscard]] Expected<Ref> to_python(std::string_view text);
[[nodiscard]] Expected<Ref> to_python(std::uint32_t number);
[[nodiscard]] Expected<Ref> to_python(const PartList& parts);
[[nodiscard]] Expected<Ref> to_python(const OptionalPartList& parts);

}  // namespace tarvo::python
