#pragma once

// What the four classes share, from the bottom: the instance layout, the
// type objects, instance checks, allocation and deallocation. What differs
// per class is a row table and the core's functions of the value type
// (`ValueTraits`).

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "package/version/mod.hpp"
#include "python/classes.hpp"
#include "python/convert.hpp"
#include "python/error.hpp"
#include "python/exceptions.hpp"
#include "python/messages.hpp"
#include "python/ref.hpp"

namespace tarvo::python {

using package::version::DotSeparated;
using package::version::Other;
using package::version::SemVer;
using package::version::ValueTraits;
using package::version::Version;

// Set once the value is in place. PyPy lets `object.__new__(SemVer)` make an
// instance without our constructor: its memory is all zero, no valid value.
inline constexpr std::uint32_t constructed_mark = 0x7476'6f6bu;

// The instance of every class: header, one owned value, the borrow word
// (0 free, n > 0 shared borrows, -1 the exclusive borrow), the mark.
template <class T>
struct WrapperObject {
    PyObject ob_base;
    T value;
    std::int32_t borrow_flag;
    std::uint32_t mark;
};

template <class T>
[[nodiscard]] inline WrapperObject<T>* wrapper(PyObject* object) noexcept {
    return static_cast<WrapperObject<T>*>(static_cast<void*>(object));
}

// One row per class; the type object is built from it on first use and kept.
struct ClassSpec {
    const ClassText& text;
    int basic_size;
    newfunc construct;
    reprfunc repr;
    reprfunc str;
    richcmpfunc compare;
    destructor dealloc;
    PyGetSetDef* properties;  // null-terminated; null for none
    std::atomic<PyTypeObject*> cell{nullptr};
};

// Builds the type object once; a failed build leaves the cell empty.
[[nodiscard]] Expected<PyTypeObject*> get_type(ClassSpec& spec);
// For checks that cannot report a failed build: the process ends instead.
[[nodiscard]] PyTypeObject* type_or_die(ClassSpec& spec) noexcept;

[[nodiscard]] inline PyTypeObject* class_type(ClassSpec& spec) noexcept {
    PyTypeObject* type = spec.cell.load(std::memory_order_acquire);
    return type != nullptr ? type : type_or_die(spec);
}

// Whether instances of `type`, which is not the class itself, have the
// class's layout: a subclass that kept its deallocator and derives from no
// other of the four classes. PyPy lets a class derive from two of them; its
// instances have one layout and would pass as both.
[[nodiscard]] bool subclass_has_layout(PyTypeObject* type, const ClassSpec& spec) noexcept;

template <class T>
[[nodiscard]] inline bool has_layout(PyTypeObject* type) noexcept {
    ClassSpec& spec = ClassOf<T>::spec;
    return type == class_type(spec) || subclass_has_layout(type, spec);
}

// Whether the object has the class's layout and our constructor made it:
// the instance, or null.
template <class T>
[[nodiscard]] inline WrapperObject<T>* instance_of(PyObject* object) noexcept {
    if (!has_layout<T>(type_of(object))) {
        return nullptr;
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    return instance->mark == constructed_mark ? instance : nullptr;
}

// `instance_of`, with the failure the entries raise.
template <class T>
[[nodiscard]] Expected<WrapperObject<T>*> checked_instance(PyObject* object) {
    if (!has_layout<T>(type_of(object))) {
        return fail(conversion_failure(object, ClassOf<T>::text.name));
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    if (instance->mark != constructed_mark) {
        return fail(not_constructed(ClassOf<T>::text.name));
    }
    return instance;
}

// ---- allocation and deallocation ------------------------------------------

// The class `__new__` received must make instances of this class's layout:
// PyPy hands over whatever the caller passed, so `SemVer.__new__(int)` would
// otherwise write a SemVer into an int. Checked before anything else.
[[nodiscard]] Status check_new_class_slow(PyTypeObject* cls, ClassSpec& spec);
[[nodiscard]] inline Status check_new_class(PyTypeObject* cls, ClassSpec& spec) {
    if (cls == class_type(spec)) {
        return ok;
    }
    return check_new_class_slow(cls, spec);
}

// A new instance of `cls` (the class `__new__` received, maybe a subclass)
// that owns `value`. On failure `value` stays with the caller, who drops it.
template <class T>
[[nodiscard]] Expected<Ref> make_instance(PyTypeObject* cls, T&& value) {
    static_assert(!std::is_reference_v<T>, "the value is moved in");
    // The slot is read from the type itself: PyType_GetSlot would be a call
    // into the interpreter on every construction.
    allocfunc allocate = cls->tp_alloc != nullptr ? cls->tp_alloc : PyType_GenericAlloc;
    PyObject* object = allocate(cls, 0);
    if (object == nullptr) {
        return fail_pending();
    }
    WrapperObject<T>* instance = wrapper<T>(object);
    ::new (static_cast<void*>(&instance->value)) T(std::move(value));
    instance->borrow_flag = 0;
    instance->mark = constructed_mark;
    return steal(object);
}

template <class T>
void dealloc(PyObject* self) noexcept {
    if (WrapperObject<T>* instance = wrapper<T>(self); instance->mark == constructed_mark) {
        std::destroy_at(&instance->value);
    }
    PyTypeObject* type = type_of(self);
    if (type->tp_free == nullptr) {
        fatal(messages::no_free_slot);
    }
    type->tp_free(self);
    // The allocation gave the instance a reference to its heap type; it is
    // ours to drop, or the type's count grows by one per instance.
    Py_DECREF(as_object(type));
}

}  // namespace tarvo::python
