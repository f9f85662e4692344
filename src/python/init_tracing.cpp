// init_tracing(): installs the process's log output on standard output.

#include <Python.h>

#include <memory>

#include "logging/colour.hpp"
#include "logging/default_slot.hpp"
#include "logging/log_output.hpp"
#include "python/entry.hpp"
#include "python/exceptions.hpp"
#include "python/functions.hpp"

namespace tarvo::python {

namespace {

PyObject* init_tracing(PyObject* /*module*/, PyObject* /*no_argument*/) noexcept {
    return entry([]() -> Expected<Ref> {
        // Read on every call, also on one that then fails.
        const bool colour = logging::log_colour_from_environment();
        if (!logging::install_default_output(std::make_unique<logging::LogOutput>(colour))) {
            return fail(tracing_already_set());
        }
        return none();
    });
}

}  // namespace

PyMethodDef init_tracing_definition = {
    init_tracing_row.name.data(),
    &init_tracing,
    init_tracing_row.flags,
    init_tracing_row.doc,
};

}  // namespace tarvo::python
