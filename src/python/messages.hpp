#pragma once

// Every text the binding itself shows to Python code, in one place. Texts
// with a placeholder are split around it; the callers join the pieces.

#include <string_view>

namespace tarvo::python::messages {

// Conversion failure: "'{type}' object cannot be converted to '{Target}'".
inline constexpr std::string_view conversion_head = "'";
inline constexpr std::string_view conversion_middle = "' object cannot be converted to '";
inline constexpr std::string_view conversion_tail = "'";
inline constexpr std::string_view unknown_type_name = "<failed to extract type name>";

inline constexpr std::string_view target_string = "PyString";
inline constexpr std::string_view target_sequence = "Sequence";
inline constexpr std::string_view target_tuple = "PyTuple";
inline constexpr std::string_view target_dict = "PyDict";
inline constexpr std::string_view target_list = "PyList";

inline constexpr std::string_view str_to_list = "Can't extract `str` to `Vec`";
inline constexpr std::string_view u32_overflow = "out of range integral type conversion attempted";

// Argument-name prefix: "argument '{name}': {message}".
inline constexpr std::string_view argument_head = "argument '";
inline constexpr std::string_view argument_tail = "': ";

// "{function}() got an unexpected keyword argument '{key}'".
inline constexpr std::string_view unexpected_keyword = "() got an unexpected keyword argument '";
inline constexpr std::string_view unexpected_keyword_tail = "'";

inline constexpr std::string_view cannot_delete = "can't delete attribute";
inline constexpr std::string_view no_exception_set = "attempted to fetch exception but none was set";
inline constexpr std::string_view already_mutably_borrowed = "Already mutably borrowed";
inline constexpr std::string_view already_borrowed = "Already borrowed";
inline constexpr std::string_view foreign_exception = "unexpected C++ exception: ";
inline constexpr const char* foreign_exception_unknown = "of unknown type";
inline constexpr const char* nesting_too_deep = "maximum recursion depth exceeded";

// Constructors; {class} is the class name.
inline constexpr std::string_view args_and_kwargs = "Constructor expects *args or **kwargs, but not both";
inline constexpr std::string_view requires_arguments = "() requires arguments";  // "{class}() requires ..."
inline constexpr std::string_view takes_one_head = "() takes 1 positional argument but ";
inline constexpr std::string_view takes_one_tail = " were given";
inline constexpr std::string_view missing_keyword = "Missing required keyword argument '";
inline constexpr std::string_view invalid_input = "invalid input to argument '";
inline constexpr std::string_view quote = "'";
inline constexpr std::string_view invalid_keyword = "' is an invalid keyword argument for ";  // "'{key}' ... {class}()"
inline constexpr std::string_view call_parens = "()";
inline constexpr std::string_view expected_kind = "Expected ";  // "Expected {class}; found {debug}"
inline constexpr std::string_view found_kind = "; found ";
inline constexpr std::string_view cannot_construct = "Cannot construct ";  // "... {class} from type '{name}'"
inline constexpr std::string_view from_type = " from type '";
// "{class}.__new__({X}): {X} is not a subtype of {class}", CPython's text for
// the same misuse, and its text for an X that is no class at all.
inline constexpr std::string_view new_call = ".__new__(";
inline constexpr std::string_view not_subtype_head = "): ";
inline constexpr std::string_view not_subtype_tail = " is not a subtype of ";
inline constexpr std::string_view not_a_type = ".__new__(X): X is not a type object (";
inline constexpr std::string_view close_paren = ")";
// An instance made without its class's constructor (`object.__new__(SemVer)`).
inline constexpr std::string_view not_constructed_head = " object is not initialized; make it with ";
inline constexpr std::string_view not_constructed_tail = "()";

// Fault reports: the process ends after writing them to stderr.
inline constexpr const char* fatal_format = "fatal error in tarvo: %.*s\n";
inline constexpr std::string_view type_build_failed = "failed to create type object for `";
inline constexpr std::string_view type_build_failed_tail = "`";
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
inline constexpr std::string_view no_helper = "the exception helpers could not be made";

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
inline constexpr std::string_view test_function_takes_one = "test_function() takes 1 positional arguments but ";
inline constexpr std::string_view test_function_multiple_values =
    "test_function() got multiple values for argument 'version'";
inline constexpr std::string_view test_function_missing =
    "test_function() missing 1 required positional argument: 'version'";
inline constexpr std::string_view got_version = "Got version: ";
inline constexpr std::string_view stdout_failed = "failed printing to stdout: ";
inline constexpr std::string_view dispatcher_already_set = "a global default trace dispatcher has already been set";

}  // namespace tarvo::python::messages
