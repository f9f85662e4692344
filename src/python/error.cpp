#include "python/error.hpp"

#include <cstdio>
#include <cstdlib>

#include "python/convert.hpp"
#include "python/messages.hpp"

namespace tarvo::python {

namespace {

bool is_ascii(std::string_view text) noexcept {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// PyPy 7.3.11 never frees the C-side copy of a str beyond Latin-1 that
// passes through the C API: every report text (box-drawing characters)
// would leak its size. Such a message is therefore decoded and wrapped in its
// exception by Python code, so the str itself never reaches C.
PyObject* make_exception_in_python(PyObject* type, std::string_view message) {
    static PyObject* make = [] {
        Ref globals = steal(PyDict_New());
        if (!globals || PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()) != 0) {
            return static_cast<PyObject*>(nullptr);
        }
        return PyRun_String(messages::exception_from_utf8, Py_eval_input, globals.get(), globals.get());
    }();
    if (make == nullptr) {
        return nullptr;
    }
    Ref bytes = steal(PyBytes_FromStringAndSize(message.data(), to_ssize(message.size())));
    if (!bytes) {
        return nullptr;
    }
    return PyObject_CallFunctionObjArgs(make, type, bytes.get(), nullptr);
}

}  // namespace

Error Error::fetch() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) {
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        return make(PyExc_SystemError, std::string(messages::no_exception_set));
    }
    Error error;
    error.type_ = steal(type);
    error.value_ = steal(value);
    error.traceback_ = steal(traceback);
    return error;
}

void Error::restore() && {
    if (lazy_type_ != nullptr) {
        // Through an object, not a C string: a message may hold NUL
        // characters (a keyword's text).
        Ref value = steal(is_ascii(message_)
                              ? PyUnicode_FromStringAndSize(message_.data(), to_ssize(message_.size()))
                              : make_exception_in_python(lazy_type_, message_));
        if (value) {
            PyErr_SetObject(lazy_type_, value.get());
        }
        return;
    }
    PyErr_Restore(type_.release(), value_.release(), traceback_.release());
}

Error Error::with_argument_name(std::string_view name) && {
    if (!is_exactly(PyExc_TypeError)) {
        return std::move(*this);
    }
    if (lazy_type_ != nullptr) {
        message_ = concat({messages::argument_head, name, messages::argument_tail, message_});
        return std::move(*this);
    }
    PyObject* type = type_.release();
    PyObject* value = value_.release();
    PyObject* traceback = traceback_.release();
    PyErr_NormalizeException(&type, &value, &traceback);
    Ref old_type = steal(type);
    Ref old_value = steal(value);
    Ref old_traceback = steal(traceback);

    Ref text = steal(PyObject_Str(old_value.get()));
    if (!text) {
        return fetch();
    }
    Expected<std::string_view> old_message = text_view(text.get());
    if (!old_message) {
        return std::move(old_message.error());
    }
    std::string message = concat({messages::argument_head, name, messages::argument_tail, *old_message});
    Ref message_object = steal(PyUnicode_FromStringAndSize(message.data(), to_ssize(message.size())));
    if (!message_object) {
        return fetch();
    }
    Ref replacement = steal(PyObject_CallOneArg(PyExc_TypeError, message_object.get()));
    if (!replacement) {
        return fetch();
    }
    if (PyObject* cause = PyException_GetCause(old_value.get()); cause != nullptr) {
        PyException_SetCause(replacement.get(), cause);  // steals the cause
    }
    Error error;
    error.type_ = borrow(PyExc_TypeError);
    error.value_ = std::move(replacement);
    return error;
}

void fatal(std::string_view message) noexcept {
    std::fprintf(stderr, messages::fatal_format, static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace tarvo::python
