#pragma once

// The functions of the top module, added by the module body.

#include <Python.h>

namespace tarvo::python {

// test_function(version): writes "Got version: {version}" and a line feed
// to descriptor 1 through the process's one standard-output writer.
extern PyMethodDef test_function_definition;

// init_tracing(): installs the log output on standard output, once per
// process.
extern PyMethodDef init_tracing_definition;

}  // namespace tarvo::python
