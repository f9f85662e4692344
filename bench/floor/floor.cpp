// The floor of the PyPy benchmark: the least an extension type can cost.
// `Floor(text)` copies the str's UTF-8 bytes into the instance; `str()`
// gives them back and comparison is bytewise. `repr()` gives a text of the
// length that `set_repr_length(n)` chose (its bytes over and over, built on
// the stack), so that it can stand beside a debug text of that length;
// without a length it is `str()`. Nothing else.
//
// `Keywords(**kwargs)` is the floor of the keyword constructors: its
// `tp_new` walks the dict with PyDict_Next, checks each key by name,
// converts each value (an int to 32 bits, a str or a list of str to its
// UTF-8 bytes) and stores it. It checks nothing else.
//
// `keys(**kwargs)` only walks the dict's keys and counts them: the least a
// call with keywords costs beyond building the dict.

#include <Python.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

// A variable-size object whose ob_size is the UTF-8 byte count of its text; the bytes sit inline
// after the header with no terminating NUL, so every reader passes ob_size as the length.
struct FloorObject {
    PyObject_VAR_HEAD
    char bytes[1];  // ob_size bytes follow
};

// Reinterprets a Floor object through void*; only valid for objects allocated with floor_spec's
// layout.
FloorObject* floor_of(PyObject* object) { return static_cast<FloorObject*>(static_cast<void*>(object)); }

Py_ssize_t size_of(PyObject* object) { return floor_of(object)->ob_base.ob_size; }

// Set once in PyInit_tarvo_floor; floor_compare uses it to reject other types.
PyTypeObject* floor_type = nullptr;
// A negative value means repr() falls back to str(); set_repr_length changes it for every instance
// at once.
Py_ssize_t repr_length = -1;
// Bounds the stack buffer in floor_repr, so set_repr_length must refuse anything larger.
constexpr Py_ssize_t max_repr_length = 4096;

PyObject* floor_new(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    // Only a single positional str is accepted; any keyword, even an empty dict, is refused.
    if (kwargs != nullptr || PyTuple_GET_SIZE(args) != 1 || !PyUnicode_Check(PyTuple_GET_ITEM(args, 0))) {
        PyErr_SetString(PyExc_TypeError, "Floor(text) takes one str");
        return nullptr;
    }
    Py_ssize_t size = 0;
    // The returned pointer is borrowed from the str's cached UTF-8 form and stays valid while the
    // tuple holds the str.
    const char* text = PyUnicode_AsUTF8AndSize(PyTuple_GET_ITEM(args, 0), &size);
    if (text == nullptr) {
        return nullptr;
    }
    // With an item size of 1, tp_alloc reserves `size` extra bytes after the header and records
    // `size` in ob_size.
    PyObject* object = cls->tp_alloc(cls, size);
    if (object == nullptr) {
        return nullptr;
    }
    std::memcpy(floor_of(object)->bytes, text, static_cast<std::size_t>(size));
    return object;
}

PyObject* floor_str(PyObject* self) { return PyUnicode_FromStringAndSize(floor_of(self)->bytes, size_of(self)); }

PyObject* floor_repr(PyObject* self) {
    Py_ssize_t size = size_of(self);
    // An empty text cannot be repeated to fill the length, so it also takes the str() path.
    if (repr_length < 0 || size == 0) {
        return floor_str(self);
    }
    char text[max_repr_length];
    // Fills the buffer with whole copies and a cut final copy: "abc" with length 7 copies 3, 3,
    // then 1 byte, giving "abcabca".
    for (Py_ssize_t at = 0; at < repr_length; at += size) {
        std::memcpy(text + at, floor_of(self)->bytes, static_cast<std::size_t>(std::min(size, repr_length - at)));
    }
    return PyUnicode_FromStringAndSize(text, repr_length);
}

// Exposed as the METH_O function `set_repr_length`, so `length` is the single argument object.
PyObject* set_repr_length(PyObject* /*module*/, PyObject* length) {
    Py_ssize_t value = PyLong_AsSsize_t(length);
    // -1 is a valid result, so only a pending exception marks a failed conversion.
    if (value == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    // Only the upper bound is checked; any negative value is stored and switches repr() back to
    // str().
    if (value > max_repr_length) {
        PyErr_SetString(PyExc_ValueError, "repr length too large");
        return nullptr;
    }
    repr_length = value;
    Py_RETURN_NONE;
}

PyObject* floor_compare(PyObject* self, PyObject* other, int op) {
    // `self` is always a Floor here; comparing with anything else lets Python try the reflected
    // operation.
    if (Py_TYPE(other) != floor_type) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    std::size_t a = static_cast<std::size_t>(size_of(self));
    std::size_t b = static_cast<std::size_t>(size_of(other));
    // Bytewise order on the common prefix, then the shorter text first: "1.2" against "1.2.3"
    // gives 0 from memcmp, then -1 because 3 < 5.
    int order = std::memcmp(floor_of(self)->bytes, floor_of(other)->bytes, std::min(a, b));
    if (order == 0) {
        order = a < b ? -1 : (a > b ? 1 : 0);
    }
    bool result = false;
    switch (op) {
        case Py_LT: result = order < 0; break;
        case Py_LE: result = order <= 0; break;
        case Py_EQ: result = order == 0; break;
        case Py_NE: result = order != 0; break;
        case Py_GT: result = order > 0; break;
        case Py_GE: result = order >= 0; break;
        default: Py_RETURN_NOTIMPLEMENTED;
    }
    PyObject* answer = result ? Py_True : Py_False;
    Py_INCREF(answer);
    return answer;
}

// The type is read before the memory is freed because `self` cannot be touched afterwards.
void floor_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    // Each instance of a heap type made by PyType_FromSpec holds a reference to its type, released
    // here last.
    Py_DECREF(static_cast<PyObject*>(static_cast<void*>(type)));
}

// Fixed-size object; `texts` is a C++ member inside memory allocated by Python, so it is
// constructed and destroyed by hand.
struct KeywordsObject {
    PyObject_HEAD
    std::uint32_t numbers[3];
    std::string texts;  // every text value's bytes, one after the other
};

KeywordsObject* keywords_of(PyObject* object) { return static_cast<KeywordsObject*>(static_cast<void*>(object)); }

// Appends the value's UTF-8 bytes; a non-str value makes PyUnicode_AsUTF8AndSize raise and this
// return false.
bool store_text(PyObject* text, std::string& texts) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
    if (bytes == nullptr) {
        return false;
    }
    texts.append(bytes, static_cast<std::size_t>(size));
    return true;
}

// Accepts any iterable of str, appending each item's bytes with no separator between them.
bool store_texts(PyObject* list, std::string& texts) {
    PyObject* iterator = PyObject_GetIter(list);
    if (iterator == nullptr) {
        return false;
    }
    while (PyObject* item = PyIter_Next(iterator)) {
        bool stored = store_text(item, texts);
        Py_DECREF(item);
        if (!stored) {
            Py_DECREF(iterator);
            return false;
        }
    }
    Py_DECREF(iterator);
    // PyIter_Next returns null both at the end and on error, so the pending exception tells the
    // two apart.
    return PyErr_Occurred() == nullptr;
}

bool store_keyword(KeywordsObject* self, std::string_view key, PyObject* value) {
    // The index of the matching name picks the slot in `numbers`, so this order fixes which slot
    // each keyword fills.
    constexpr std::string_view numbers[] = {"major", "minor", "patch"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (key == numbers[i]) {
            unsigned long number = PyLong_AsUnsignedLong(value);
            // A negative or too large int raises OverflowError and leaves -1 as the result.
            if (number == static_cast<unsigned long>(-1) && PyErr_Occurred() != nullptr) {
                return false;
            }
            // The cast keeps only the low 32 bits of the converted value.
            self->numbers[i] = static_cast<std::uint32_t>(number);
            return true;
        }
    }
    // All three list keywords append to the same `texts`, so their bytes are concatenated in dict
    // order.
    if (key == "rc" || key == "meta" || key == "parts") {
        return store_texts(value, self->texts);
    }
    if (key == "value") {
        return store_text(value, self->texts);
    }
    PyErr_SetString(PyExc_TypeError, "unknown keyword");
    return false;
}

PyObject* keywords_new(PyTypeObject* cls, PyObject* /*args*/, PyObject* kwargs) {
    PyObject* object = cls->tp_alloc(cls, 0);
    if (object == nullptr) {
        return nullptr;
    }
    // The string must be constructed before any failure path, because the Py_DECREF below runs
    // keywords_dealloc, which destroys it.
    KeywordsObject* self = keywords_of(object);
    ::new (static_cast<void*>(&self->texts)) std::string();
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // kwargs is null when the call has no keywords, leaving all fields as allocated.
    while (kwargs != nullptr && PyDict_Next(kwargs, &position, &key, &value) != 0) {
        Py_ssize_t size = 0;
        const char* name = PyUnicode_AsUTF8AndSize(key, &size);
        if (name == nullptr || !store_keyword(self, std::string_view(name, static_cast<std::size_t>(size)), value)) {
            // Drops the half-filled object; the exception set by the failing conversion is kept
            // for the caller.
            Py_DECREF(object);
            return nullptr;
        }
    }
    return object;
}

void keywords_dealloc(PyObject* self) {
    std::destroy_at(&keywords_of(self)->texts);
    // After the C++ member is gone, the same free and type release as a Floor instance.
    floor_dealloc(self);
}

// Registered with METH_VARARGS | METH_KEYWORDS; positional arguments are ignored and only keys are
// counted.
PyObject* count_keys(PyObject* /*module*/, PyObject* /*args*/, PyObject* kwargs) {
    Py_ssize_t position = 0;
    Py_ssize_t count = 0;
    PyObject* key = nullptr;
    // Passing null for the value is allowed and skips fetching it.
    while (kwargs != nullptr && PyDict_Next(kwargs, &position, &key, nullptr) != 0) {
        ++count;
    }
    return PyLong_FromSsize_t(count);
}

PyType_Slot keywords_slots[] = {
    {Py_tp_new, std::bit_cast<void*>(&keywords_new)},
    {Py_tp_dealloc, std::bit_cast<void*>(&keywords_dealloc)},
    {0, nullptr},
};

PyType_Spec keywords_spec = {
    "tarvo_floor.Keywords", static_cast<int>(sizeof(KeywordsObject)), 0, Py_TPFLAGS_DEFAULT, keywords_slots,
};

PyType_Slot floor_slots[] = {
    {Py_tp_new, std::bit_cast<void*>(&floor_new)},
    {Py_tp_str, std::bit_cast<void*>(&floor_str)},
    {Py_tp_repr, std::bit_cast<void*>(&floor_repr)},
    {Py_tp_richcompare, std::bit_cast<void*>(&floor_compare)},
    {Py_tp_dealloc, std::bit_cast<void*>(&floor_dealloc)},
    {0, nullptr},
};

// The basic size stops where the inline bytes begin and the item size is 1, so each instance is
// sized by its byte count.
PyType_Spec floor_spec = {
    "tarvo_floor.Floor", static_cast<int>(offsetof(FloorObject, bytes)), 1, Py_TPFLAGS_DEFAULT, floor_slots,
};

PyMethodDef floor_functions[] = {
    {"set_repr_length", &set_repr_length, METH_O, nullptr},
    {"keys", std::bit_cast<PyCFunction>(&count_keys), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef floor_module = {
    PyModuleDef_HEAD_INIT, "tarvo_floor", nullptr, 0, floor_functions, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit_tarvo_floor() {
    PyObject* module = PyModule_Create2(&floor_module, PYTHON_API_VERSION);
    if (module == nullptr) {
        return nullptr;
    }
    PyObject* type = PyType_FromSpec(&floor_spec);
    // PyModule_AddObject takes the reference only on success, so on failure it is released here.
    if (type == nullptr || PyModule_AddObject(module, "Floor", type) != 0) {
        Py_XDECREF(type);
        Py_DECREF(module);
        return nullptr;
    }
    // Kept as a borrowed pointer; the module's attribute holds the reference.
    floor_type = static_cast<PyTypeObject*>(static_cast<void*>(type));
    PyObject* keywords = PyType_FromSpec(&keywords_spec);
    if (keywords == nullptr || PyModule_AddObject(module, "Keywords", keywords) != 0) {
        Py_XDECREF(keywords);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
