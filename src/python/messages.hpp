#pragma once

// Every text the binding itself shows to Python code, in one place. A text
// with `{}` slots is a template that `text::fill` completes.

#include <string_view>

#include "text/fill.hpp"

namespace tarvo::python::messages {

using text::Template;

// A conversion failure: the object's type, then the target.
inline constexpr Template<"'{}' object cannot be converted to '{}'"> conversion{};
inline constexpr std::string_view unknown_type_name = "<failed to extract type name>";

inline constexpr std::string_view target_string = "PyString";
inline constexpr std::string_view target_sequence = "Sequence";
inline constexpr std::string_view target_tuple = "PyTuple";
inline constexpr std::string_view target_dict = "PyDict";
inline constexpr std::string_view target_list = "PyList";

inline constexpr std::string_view str_to_list = "Can't extract `str` to `Vec`";
inline constexpr std::string_view u32_overflow = "out of range integral type conversion attempted";

// Put before the message of a TypeError about the named argument.
inline constexpr Template<"argument '{}': "> argument_prefix{};

// The function, maybe a method (`method_name`), and the key.
inline constexpr Template<"{}() got an unexpected keyword argument '{}'"> unexpected_keyword{};
inline constexpr Template<"{}.{}"> method_name{};

inline constexpr std::string_view cannot_delete = "can't delete attribute";
inline constexpr std::string_view no_exception_set = "attempted to fetch exception but none was set";
inline constexpr std::string_view already_mutably_borrowed = "Already mutably borrowed";
inline constexpr std::string_view already_borrowed = "Already borrowed";
inline constexpr Template<"unexpected C++ exception: {}"> foreign_exception{};
inline constexpr const char* foreign_exception_unknown = "of unknown type";
// PyPy's own text for the same refusal, so that a caller sees one text.
inline constexpr const char* recursion_depth = "maximum recursion depth exceeded";

// Constructors; the first slot names the class unless said otherwise.
inline constexpr std::string_view args_and_kwargs = "Constructor expects *args or **kwargs, but not both";
inline constexpr Template<"{}() requires arguments"> requires_arguments{};
inline constexpr Template<"{}() takes 1 positional argument but {} were given"> takes_one{};
// The keyword.
inline constexpr Template<"Missing required keyword argument '{}'"> missing_keyword{};
inline constexpr Template<"invalid input to argument '{}'"> invalid_input{};
// The keyword, then the class.
inline constexpr Template<"'{}' is an invalid keyword argument for {}()"> invalid_keyword{};
// The class, then the debug text of the value found.
inline constexpr Template<"Expected {}; found {}"> expected_kind{};
// The class, then the argument's type.
inline constexpr Template<"Cannot construct {} from type '{}'"> cannot_construct{};
// The class, the class received twice, the class again: CPython's text for
// the same misuse; and its text for a received X that is no class at all,
// whose type fills the second slot.
inline constexpr Template<"{}.__new__({}): {} is not a subtype of {}"> not_subtype{};
inline constexpr Template<"{}.__new__(X): X is not a type object ({})"> not_a_type{};
// An instance made without its class's constructor (`object.__new__(SemVer)`).
inline constexpr Template<"{} object is not initialized; make it with {}()"> not_constructed{};

// Fault reports: the process ends after writing them to stderr.
inline constexpr const char* fatal_format = "fatal error in tarvo: %.*s\n";
inline constexpr Template<"failed to create type object for `{}`"> type_build_failed{};
inline constexpr std::string_view no_free_slot = "a version object's type has no free slot";

// Run once, when the module is made: the exception helpers. `from_utf8` makes
// an exception from its type and UTF-8 message bytes; `prefixed` a TypeError
// from a prefix and the exception whose text and cause it takes over.
inline constexpr const char* exception_helpers_source =
    "def from_utf8(type, message):\n"
    "    return type(message.decode('utf-8'))\n"
    "\n"
    "def prefixed(prefix, error):\n"
    "    replacement = TypeError(prefix + str(error))\n"
    "    if error.__cause__ is not None:\n"
    "        replacement.__cause__ = error.__cause__\n"
    "    return replacement\n";
inline constexpr const char* no_helper = "the exception helpers could not be made";

inline constexpr std::string_view module_name = "tarvo";
inline constexpr const char* module_doc =
    "Version values: semantic versions, dot-separated lists and identifier names.";

inline constexpr const char* semver_doc =
    "SemVer(*args, **kwargs)\n--\n\nPython wrapper type for [`SemVer`]";
inline constexpr const char* dot_separated_doc =
    "DotSeparated(*args, **kwargs)\n--\n\nPython wrapper around [`DotSeparated`]";
inline constexpr const char* other_doc =
    "Other(*args, **kwargs)\n--\n\nPython wrapper around the [`Other`] version type";
inline constexpr const char* version_doc = "Version(*args)\n--\n\nPython wrapper around a [`Version`]";

// The module functions.
inline constexpr const char* test_function_doc = "test_function(version)\n--\n\n";
inline constexpr const char* init_tracing_doc = "init_tracing()\n--\n\n";
inline constexpr std::string_view test_function_name = "test_function";
inline constexpr std::string_view init_tracing_name = "init_tracing";
inline constexpr std::string_view version_parameter = "version";
inline constexpr Template<"test_function() takes 1 positional arguments but {} were given"> test_function_takes_one{};
inline constexpr std::string_view test_function_multiple_values =
    "test_function() got multiple values for argument 'version'";
inline constexpr std::string_view test_function_missing =
    "test_function() missing 1 required positional argument: 'version'";
inline constexpr std::string_view got_version = "Got version: ";
inline constexpr Template<"failed printing to stdout: {}"> stdout_failed{};
inline constexpr std::string_view dispatcher_already_set = "a global default trace dispatcher has already been set";

}  // namespace tarvo::python::messages
