/*
 * Builds each class's Python type object from its ClassSpec row and keeps it in the row's atomic
 * cell. It also decides whether a type has a class's instance layout. get_type builds on first
 * use; if two threads both build, the one that loses the race drops its type and returns the kept
 * one. type_or_die ends the process when the build fails. subclass_has_layout and
 * check_new_class_slow compare a type against the kept cells of every row in Classes::specs.
 */
#include "python/instance.hpp"

#include <bit>
#include <vector>

#include "python/messages.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

namespace {

// Slot tables take every entry as void*; bit_cast turns a function pointer into one without a
// reinterpret_cast.
template <class F>
[[nodiscard]] void* slot_function(F* function) noexcept {
    return std::bit_cast<void*>(function);
}

[[nodiscard]] void* slot_data(const void* data) noexcept { return const_cast<void*>(data); }

Expected<PyTypeObject*> create_type(const ClassSpec& spec) {
    // No optional flag: instances hold no Python reference, so the cycle
    // collector has nothing to track.
    std::vector<PyType_Slot> slots = {
        {Py_tp_doc, slot_data(spec.text.doc)},
        {Py_tp_richcompare, slot_function(spec.compare)},
        {Py_tp_new, slot_function(spec.construct)},
        {Py_tp_repr, slot_function(spec.repr)},
        {Py_tp_str, slot_function(spec.str)},
    };
    if (spec.properties != nullptr) {
        slots.push_back({Py_tp_getset, spec.properties});
    }
    slots.push_back({Py_tp_base, &PyBaseObject_Type});
    slots.push_back({Py_tp_dealloc, slot_function(spec.dealloc)});
    // The zero entry ends the slot array that PyType_FromSpec scans.
    slots.push_back({0, nullptr});

    // Item size 0 makes every instance exactly basic_size bytes.
    PyType_Spec type_spec{spec.text.full_name, spec.basic_size, 0, Py_TPFLAGS_DEFAULT, slots.data()};
    PyObject* type = PyType_FromSpec(&type_spec);
    if (type == nullptr) {
        return fail_pending();
    }
    return static_cast<PyTypeObject*>(static_cast<void*>(type));
}

}  // namespace

Expected<PyTypeObject*> get_type(ClassSpec& spec) {
    if (PyTypeObject* kept = spec.cell.load(std::memory_order_acquire); kept != nullptr) {
        return kept;
    }
    Expected<PyTypeObject*> made = create_type(spec);
    if (!made) {
        return made;
    }
    PyTypeObject* kept = nullptr;
    // The exchange succeeds only while the cell is still empty. When it fails, kept receives the
    // type another thread stored, and the type built here is released.
    if (!spec.cell.compare_exchange_strong(kept, *made, std::memory_order_acq_rel)) {
        Py_DECREF(as_object(*made));
        return kept;
    }
    return *made;
}

PyTypeObject* type_or_die(ClassSpec& spec) noexcept {
    try {
        Expected<PyTypeObject*> type = get_type(spec);
        if (type) {
            return *type;
        }
        // The pending error is restored so PyErr_WriteUnraisable can print it before the process
        // ends.
        std::move(type.error()).restore();
        PyErr_WriteUnraisable(nullptr);
        fatal(text::fill(messages::type_build_failed, spec.text.name));
    } catch (...) {
        fatal(text::fill(messages::type_build_failed, spec.text.name));
    }
}

bool subclass_has_layout(PyTypeObject* type, const ClassSpec& spec) noexcept {
    // The deallocator first: the cheapest test, and the one that tells a
    // SemVer from a Version without asking the interpreter.
    if (type->tp_dealloc != spec.dealloc) {
        return false;
    }
    PyTypeObject* own = spec.cell.load(std::memory_order_acquire);
    if (own == nullptr || PyType_IsSubtype(type, own) == 0) {
        return false;
    }
    // A type deriving from two of the classes has one layout but would pass for both, so any other
    // built class among its bases rules it out.
    for (const ClassSpec* other : Classes::specs) {
        PyTypeObject* other_type = other->cell.load(std::memory_order_acquire);
        if (other != &spec && other_type != nullptr && PyType_IsSubtype(type, other_type) != 0) {
            return false;
        }
    }
    return true;
}

Status check_new_class_slow(PyTypeObject* cls, ClassSpec& spec) {
    if (PyType_Check(as_object(cls)) == 0) {
        return fail(type_error(text::fill(messages::not_a_type, spec.text.name, type_of(as_object(cls))->tp_name)));
    }
    if (subclass_has_layout(cls, spec)) {
        return ok;
    }
    std::string_view received = cls->tp_name;
    // The received name fills both middle slots, between the class name at either end.
    return fail(type_error(text::fill(messages::not_subtype, spec.text.name, received, received, spec.text.name)));
}

}  // namespace tarvo::python
