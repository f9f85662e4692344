#include "python/convert.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "python/messages.hpp"

namespace tarvo::python {

namespace {

// A sequence's own length is only a hint for the first reservation; a huge
// one (range(10**9)) must not reserve more than this before iteration shows
// what is there.
constexpr Py_ssize_t max_reserved_parts = 4096;

}  // namespace

Expected<std::string_view> text_view(PyObject* object) {
    if (!is_str(object)) {
        return fail(conversion_failure(object, messages::target_string));
    }
    std::optional<std::string_view> bytes = utf8_of(object);
    if (!bytes) {
        return fail_pending();
    }
    return *bytes;
}

Expected<std::string> to_text(PyObject* object) {
    Expected<std::string_view> view = text_view(object);
    if (!view) {
        return view.failure();
    }
    return std::string(*view);
}

Expected<std::uint32_t> to_u32(PyObject* object) {
    Ref index;
    if (!PyLong_Check(object)) {
        index = steal(PyNumber_Index(object));
        if (!index) {
            return fail_pending();
        }
        object = index.get();
    }
    unsigned long long value = PyLong_AsUnsignedLongLong(object);
    if (value == std::numeric_limits<unsigned long long>::max() && PyErr_Occurred() != nullptr) {
        return fail_pending();
    }
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        return fail(Error::make(PyExc_OverflowError, std::string(messages::u32_overflow)));
    }
    return static_cast<std::uint32_t>(value);
}

Expected<PartList> to_text_list(PyObject* object) {
    if (is_str(object)) {
        return fail(type_error(std::string(messages::str_to_list)));
    }
    if (PySequence_Check(object) == 0) {
        return fail(conversion_failure(object, messages::target_sequence));
    }
    PartList parts;
    Py_ssize_t hint = PySequence_Size(object);
    if (hint < 0) {
        // Only a hint, so its failure is dropped; but not a KeyboardInterrupt
        // or a SystemExit, which are no failure of the length.
        if (PyErr_ExceptionMatches(PyExc_Exception) == 0) {
            return fail_pending();
        }
        PyErr_Clear();
        hint = 0;
    }
    // A byte for each part's length, if the length is true; a sequence may
    // report any length, so what the parts leave unused is given back once
    // they are in.
    parts.reserve(static_cast<std::size_t>(std::min(hint, max_reserved_parts)), 0);

    Ref iterator = steal(PyObject_GetIter(object));
    if (!iterator) {
        return fail_pending();
    }
    while (Ref item = steal(PyIter_Next(iterator.get()))) {
        Expected<std::string_view> text = text_view(item.get());
        if (!text) {
            return text.failure();
        }
        parts.append(*text);
    }
    if (PyErr_Occurred() != nullptr) {
        return fail_pending();
    }
    parts.shrink_to_fit();
    return parts;
}

Expected<OptionalPartList> to_optional_text_list(PyObject* object) {
    if (object == Py_None) {
        return OptionalPartList();
    }
    Expected<PartList> parts = to_text_list(object);
    if (!parts) {
        return parts.failure();
    }
    return OptionalPartList(std::move(*parts));
}

Expected<Ref> to_python(std::string_view text) {
    return checked(PyUnicode_FromStringAndSize(text.data(), to_ssize(text.size())));
}

Expected<Ref> to_python(std::uint32_t number) {
    return checked(PyLong_FromUnsignedLong(static_cast<unsigned long>(number)));
}

Expected<Ref> to_python(const PartList& parts) {
    // Appending is much cheaper on PyPy than filling a PyList_New(n): a list
    // made with its items missing takes a slow storage strategy there.
    Ref list = steal(PyList_New(0));
    if (!list) {
        return fail_pending();
    }
    for (std::string_view part : parts) {
        Expected<Ref> item = to_python(part);
        if (!item) {
            return item;
        }
        if (PyList_Append(list.get(), item->get()) != 0) {
            return fail_pending();
        }
    }
    return list;
}

Expected<Ref> to_python(const OptionalPartList& parts) {
    if (!parts.has_value()) {
        return none();
    }
    return to_python(*parts);
}

}  // namespace tarvo::python
