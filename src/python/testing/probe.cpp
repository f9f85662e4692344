// Test-only: lets the Python tests look at what Python cannot see, the
// reference counts (PyPy has no sys.getrefcount), the borrow flags, the
// comparison slot called with any operator code, and the module's entry
// point called again (PyPy's import calls it once per process). Never
// installed.

#include <Python.h>
#include <dlfcn.h>

#include <cstring>
#include <string_view>

#include "python/instance.hpp"

namespace tarvo::python {

namespace {

// Calls `found.template operator()<T>()` for the class among the four that
// `type` is or derives from; false when there is none.
template <class Found>
bool with_own_class(PyTypeObject* type, Found&& found) {
    for (; type != nullptr; type = type->tp_base) {
        std::string_view name = type->tp_name;
        if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
            name.remove_prefix(dot + 1);
        }
        const bool matched = Classes::find([&]<class T>() {
            if (name != ClassOf<T>::text.name) {
                return false;
            }
            found.template operator()<T>();
            return true;
        });
        if (matched) {
            return true;
        }
    }
    return false;
}

PyObject* refcount(PyObject* /*module*/, PyObject* object) {
    return PyLong_FromLongLong(static_cast<long long>(Py_REFCNT(object)));
}

PyObject* borrow_flag(PyObject* /*module*/, PyObject* object) {
    std::int32_t flag = 0;
    if (!with_own_class(type_of(object), [&]<class T>() { flag = wrapper<T>(object)->borrow_flag; })) {
        PyErr_SetString(PyExc_TypeError, "not a version object");
        return nullptr;
    }
    return PyLong_FromLong(flag);
}

PyObject* richcompare(PyObject* /*module*/, PyObject* const* args, Py_ssize_t count) {
    if (count != 3) {
        PyErr_SetString(PyExc_TypeError, "richcompare(a, b, op)");
        return nullptr;
    }
    int op = static_cast<int>(PyLong_AsLong(args[2]));
    if (op == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    return type_of(args[0])->tp_richcompare(args[0], args[1], op);
}

// The already loaded module's PyInit_tarvo, called directly.
PyObject* call_init(PyObject* /*module*/, PyObject* path) {
    const char* file = PyUnicode_AsUTF8(path);
    if (file == nullptr) {
        return nullptr;
    }
    void* handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "module not loaded");
        return nullptr;
    }
    void* symbol = dlsym(handle, "PyInit_tarvo");
    PyObject* result = nullptr;
    if (symbol == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "no PyInit_tarvo");
    } else {
        result = reinterpret_cast<PyObject* (*)()>(symbol)();
    }
    dlclose(handle);
    return result;
}

PyMethodDef probe_methods[] = {
    {"call_init", &call_init, METH_O, nullptr},
    {"refcount", &refcount, METH_O, nullptr},
    {"borrow_flag", &borrow_flag, METH_O, nullptr},
    {"richcompare", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&richcompare)), METH_FASTCALL,
     nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef probe_definition = {
    PyModuleDef_HEAD_INIT, "_tarvo_probe", nullptr, 0, probe_methods, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

}  // namespace tarvo::python

PyMODINIT_FUNC PyInit__tarvo_probe() { return PyModule_Create2(&tarvo::python::probe_definition, PYTHON_API_VERSION); }
