// The entry point: builds the module tree once per process and keeps it.

#include <Python.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "python/convert.hpp"
#include "python/entry.hpp"
#include "python/error.hpp"
#include "python/exception_helpers.hpp"
#include "python/functions.hpp"
#include "python/instance.hpp"
#include "python/messages.hpp"

namespace tarvo::python {

namespace {

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    messages::module_name.data(),
    messages::module_doc,
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

enum CellState : int { incomplete, running, complete };

// The kept module. Waiters sleep on the condition variable without the
// interpreter lock, so the building thread can take it.
struct ModuleCell {
    std::atomic<int> state{incomplete};
    PyObject* module = nullptr;  // published before `state` becomes complete
    std::mutex mutex;
    std::condition_variable finished;
};

ModuleCell module_cell;

// Appends `name` to the module's `__all__` (made when missing) and sets the
// attribute of that name.
Status add_member(PyObject* module, PyObject* name, PyObject* value) {
    Ref all = steal(PyObject_GetAttrString(module, "__all__"));
    if (!all) {
        if (PyErr_ExceptionMatches(PyExc_AttributeError) == 0) {
            return fail_pending();
        }
        PyErr_Clear();
        all = steal(PyList_New(0));
        if (!all || PyObject_SetAttrString(module, "__all__", all.get()) != 0) {
            return fail_pending();
        }
    } else if (!PyList_Check(all.get())) {
        return fail(conversion_failure(all.get(), messages::target_list));
    }
    if (PyList_Append(all.get(), name) != 0 || PyObject_SetAttr(module, name, value) != 0) {
        return fail_pending();
    }
    return ok;
}

Status add_class(PyObject* module, Expected<PyTypeObject*> type, std::string_view class_name) {
    if (!type) {
        return type.failure();
    }
    Expected<Ref> name = to_python(class_name);
    if (!name) {
        return name.failure();
    }
    return add_member(module, name->get(), as_object(*type));
}

// Under a name the member gives itself, which must be a str.
Status add_under_own_name(PyObject* module, PyObject* name, PyObject* value) {
    if (!is_str(name)) {
        return fail(conversion_failure(name, messages::target_string));
    }
    return add_member(module, name, value);
}

// Under the `__name__` of the submodule's own dictionary.
Status add_submodule(PyObject* parent, PyObject* submodule) {
    PyObject* name = PyDict_GetItemString(PyModule_GetDict(submodule), "__name__");  // borrowed
    if (name == nullptr) {
        return fail_pending();
    }
    return add_under_own_name(parent, name, submodule);
}

// Bound to the module, with its `__name__` as the function's module name,
// and added under the function's own `__name__`.
Status add_function(PyObject* module, PyMethodDef* definition) {
    Ref module_name = steal(PyObject_GetAttrString(module, "__name__"));
    if (!module_name) {
        return fail_pending();
    }
    Expected<Ref> function = checked(PyCMethod_New(definition, module, module_name.get(), nullptr));
    if (!function) {
        return function.failure();
    }
    Ref name = steal(PyObject_GetAttrString(function->get(), "__name__"));
    if (!name) {
        return fail_pending();
    }
    return add_under_own_name(module, name.get(), function->get());
}

Expected<Ref> new_module(std::string_view name) {
    Expected<Ref> text = to_python(name);
    if (!text) {
        return text;
    }
    return checked(PyModule_NewObject(text->get()));
}

Status populate_module(PyObject* module) {
    Expected<Ref> package = new_module("package");
    if (!package) {
        return package.failure();
    }
    Expected<Ref> version = new_module("version");
    if (!version) {
        return version.failure();
    }
    PyObject* classes = version->get();
    for (ClassSpec* spec : Classes::specs) {
        if (Status s = add_class(classes, get_type(*spec), spec->text.name); !s) {
            return s;
        }
    }
    if (Status s = add_submodule(package->get(), version->get()); !s) {
        return s;
    }
    if (Status s = add_submodule(module, package->get()); !s) {
        return s;
    }
    if (Status s = add_function(module, &test_function_definition); !s) {
        return s;
    }
    if (Status s = add_function(module, &init_tracing_definition); !s) {
        return s;
    }
    return ok;
}

Expected<Ref> build_module() {
    Expected<Ref> module = checked(PyModule_Create2(&module_definition, PYTHON_API_VERSION));
    if (!module) {
        return module;
    }
    if (!make_exception_helpers() || !detail::make_refusal_text()) {
        return fail_pending();
    }
    if (Status filled = populate_module(module->get()); !filled) {
        return filled.failure();
    }
    return module;
}

Expected<Ref> init_module() {
    ModuleCell& cell = module_cell;
    if (cell.state.load(std::memory_order_acquire) == complete) {
        return borrow(cell.module);
    }
    PyThreadState* thread = PyEval_SaveThread();
    std::unique_lock<std::mutex> lock(cell.mutex);
    for (;;) {
        int state = cell.state.load(std::memory_order_acquire);
        if (state == complete) {
            lock.unlock();
            PyEval_RestoreThread(thread);
            return borrow(cell.module);
        }
        if (state == running) {
            cell.finished.wait(lock);
            continue;
        }
        cell.state.store(running, std::memory_order_relaxed);
        lock.unlock();
        PyEval_RestoreThread(thread);

        // Whatever way the build ends (a C++ exception too), the waiters wake.
        struct Finish {
            ModuleCell& cell;
            PyObject* kept = nullptr;
            ~Finish() {
                {
                    std::lock_guard<std::mutex> guard(cell.mutex);
                    cell.module = kept;
                    cell.state.store(kept != nullptr ? complete : incomplete, std::memory_order_release);
                }
                cell.finished.notify_all();
            }
        } finish{cell};
        Expected<Ref> built = build_module();
        if (built) {
            finish.kept = borrow(built->get()).release();  // kept for the life of the process
        }
        return built;
    }
}

}  // namespace

}  // namespace tarvo::python

PyMODINIT_FUNC PyInit_tarvo() {
    return tarvo::python::entry([] { return tarvo::python::init_module(); });
}
