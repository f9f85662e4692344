/*
 * Makes two Python functions once per process by running a source text in a new dict and keeps
 * each in an atomic cell for the life of the process. raise_from_utf8 passes a message as bytes to
 * the first one and sets its result as the value of the given exception type.
 * prefix_pending_type_error takes the pending exception, hands a prefix str and the old value to
 * the second one, and sets the result as a TypeError. make_exception_helpers must succeed before
 * either helper is used; until then, both fall back or return.
 */
#include "python/exception_helpers.hpp"

#include <atomic>

#include "python/messages.hpp"
#include "python/ref.hpp"
#include "python/str.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

namespace {

// One cell per helper; the function stays null until the first successful store.
struct HelperCell {
    const char* name;  // the function's name in the helpers' source
    std::atomic<PyObject*> function{nullptr};
};

HelperCell from_utf8{"from_utf8"};
HelperCell prefixed{"prefixed"};

}  // namespace

// When an earlier call filled only one cell, this call runs the source again, and the loop below
// stores only into the cell that is still empty.
bool make_exception_helpers() {
    if (from_utf8.function.load(std::memory_order_acquire) != nullptr &&
        prefixed.function.load(std::memory_order_acquire) != nullptr) {
        return true;
    }
    Ref globals = steal(PyDict_New());
    if (!globals || PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()) != 0) {
        return false;
    }
    // The dict serves as both globals and locals, so the source's top-level definitions land in it
    // for the lookups below.
    Ref done = steal(PyRun_String(messages::exception_helpers_source, Py_file_input, globals.get(), globals.get()));
    if (!done) {
        return false;
    }
    for (HelperCell* cell : {&from_utf8, &prefixed}) {
        // A name that the source did not define comes back as null with no exception set, so a
        // SystemError is raised here.
        Ref function = borrow(PyDict_GetItemString(globals.get(), cell->name));
        if (!function) {
            PyErr_SetString(PyExc_SystemError, messages::no_helper);
            return false;
        }
        PyObject* empty = nullptr;
        // Kept for the life of the process; a helper made by an earlier,
        // failed import stays in place.
        if (cell->function.compare_exchange_strong(empty, function.get(), std::memory_order_acq_rel)) {
            // The cell now owns the reference; when the exchange loses, the Ref drops its own at
            // the end of the iteration.
            static_cast<void>(function.release());
        }
    }
    return true;
}

void raise_from_utf8(PyObject* type, std::string_view message) {
    PyObject* helper = from_utf8.function.load(std::memory_order_acquire);
    if (helper == nullptr) {
        // Only before the module exists: exact, at the cost of the leak.
        Ref text = new_str(message);
        if (text) {
            PyErr_SetObject(type, text.get());
        }
        return;
    }
    // The text goes across as bytes, so no str is made from the UTF-8 on the C side.
    Ref bytes = steal(PyBytes_FromStringAndSize(message.data(), to_ssize(message.size())));
    if (!bytes) {
        return;
    }
    // When the call fails, its exception stays pending in place of the one that was asked for.
    Ref exception = steal(PyObject_CallFunctionObjArgs(helper, type, bytes.get(), nullptr));
    if (exception) {
        PyErr_SetObject(type, exception.get());
    }
}

void prefix_pending_type_error(std::string_view name) {
    PyObject* helper = prefixed.function.load(std::memory_order_acquire);
    if (helper == nullptr) {
        return;  // no setter runs before the module exists
    }
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Fetching clears the pending exception, and normalizing turns its value into an instance for
    // the helper. The Refs drop all three on return, so the old traceback is not restored.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    Ref old_type = steal(type);
    Ref old_value = steal(value);
    Ref old_traceback = steal(traceback);
    std::string prefix = text::fill(messages::argument_prefix, name);
    Ref prefix_text = new_str(prefix);
    // The old TypeError has already been fetched, so only the failure to make the str is left
    // pending.
    if (!prefix_text) {
        return;
    }
    Ref replacement = steal(PyObject_CallFunctionObjArgs(helper, prefix_text.get(), old_value.get(), nullptr));
    if (replacement) {
        PyErr_SetObject(PyExc_TypeError, replacement.get());
    }
}

}  // namespace tarvo::python
