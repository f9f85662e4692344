#pragma once

// Two small functions written in Python that the binding calls to make
// exceptions. They are made once, when the module is created, because making
// them runs Python code: done lazily inside an entry, a second thread could
// wait for the first while holding the interpreter lock the first one needs.

#include <Python.h>

#include <string_view>

namespace tarvo::python {

// Makes both, once per process; false, with the exception pending, when they
// cannot be made, and the import fails.
[[nodiscard]] bool make_exception_helpers();

// Sets `type(message)` as the pending exception, the message decoded from
// UTF-8 on the Python side. PyPy 7.3.11 never frees the C-side copy of a str
// beyond Latin-1 that passes through its C API, so a report text (box-drawing
// characters) made in C would leak its size every time.
void raise_from_utf8(PyObject* type, std::string_view message);

// Replaces the pending TypeError by one whose message is "argument '{name}': "
// and the text of the old one, with the old one's cause. The texts are joined
// in Python: a message without a UTF-8 form (a lone surrogate) survives.
void prefix_pending_type_error(std::string_view name);

}  // namespace tarvo::python
