#pragma once

// The functions of the top module, added by the module body.

#include <Python.h>

#include <string_view>

#include "python/messages.hpp"

namespace tarvo::python {

// What a function's method definition and its description record share.
struct FunctionRow {
    std::string_view name;  // a literal: also NUL-terminated
    const char* doc;        // starts with the call signature
    int flags;
};

// test_function(version): writes "Got version: {version}" and a line feed
// to descriptor 1 through the process's one standard-output writer.
inline constexpr FunctionRow test_function_row{messages::test_function_name, messages::test_function_doc,
                                               METH_FASTCALL | METH_KEYWORDS};
extern PyMethodDef test_function_definition;

// init_tracing(): installs the log output on standard output, once per
// process.
inline constexpr FunctionRow init_tracing_row{messages::init_tracing_name, messages::init_tracing_doc, METH_NOARGS};
extern PyMethodDef init_tracing_definition;

}  // namespace tarvo::python
