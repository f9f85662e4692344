#pragma once

// The functions of the top module, added by the module body.

#include <Python.h>

#include <string_view>

namespace tarvo::python {

// What a function's method definition and its description record share.
struct FunctionRow {
    std::string_view name;  // a literal: also NUL-terminated
    const char* doc;        // starts with the call signature
    int flags;
};

// test_function(version): writes "Got version: {version}" and a line feed
// to descriptor 1 through the process's one standard-output writer.
extern PyMethodDef test_function_definition;

// init_tracing(): installs the log output on standard output, once per
// process.
extern PyMethodDef init_tracing_definition;

}  // namespace tarvo::python
