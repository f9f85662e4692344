#pragma once

// Python references. `Ref` owns one reference; `steal` and `borrow` say at
// each call site whether the reference it wraps was handed over or has to be
// taken, so a missing or doubled decrement shows in the code, not in a leak.

#include <Python.h>

#include <utility>

namespace tarvo::python {

class Ref {
public:
    Ref() noexcept = default;
    Ref(const Ref& other) noexcept : ptr_(other.ptr_) { Py_XINCREF(ptr_); }
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~Ref() { Py_XDECREF(ptr_); }

    [[nodiscard]] PyObject* get() const noexcept { return ptr_; }
    [[nodiscard]] explicit operator bool() const noexcept { return ptr_ != nullptr; }
    // Hands the reference to the caller (the interpreter, or a stealing call).
    [[nodiscard]] PyObject* release() noexcept { return std::exchange(ptr_, nullptr); }

    friend Ref steal(PyObject* ptr) noexcept;
    friend Ref borrow(PyObject* ptr) noexcept;

private:
    explicit Ref(PyObject* ptr) noexcept : ptr_(ptr) {}
    PyObject* ptr_ = nullptr;
};

// Takes over a new reference (null allowed).
[[nodiscard]] inline Ref steal(PyObject* ptr) noexcept { return Ref(ptr); }
// Takes a reference of its own to an object someone else keeps alive.
[[nodiscard]] inline Ref borrow(PyObject* ptr) noexcept {
    Py_XINCREF(ptr);
    return Ref(ptr);
}

[[nodiscard]] inline PyObject* as_object(PyTypeObject* type) noexcept {
    return static_cast<PyObject*>(static_cast<void*>(type));
}
[[nodiscard]] inline PyTypeObject* type_of(PyObject* object) noexcept { return Py_TYPE(object); }

// New references to the singletons, for returning.
[[nodiscard]] inline Ref none() noexcept { return borrow(Py_None); }
[[nodiscard]] inline Ref not_implemented() noexcept { return borrow(Py_NotImplemented); }
[[nodiscard]] inline Ref boolean(bool value) noexcept { return borrow(value ? Py_True : Py_False); }

}  // namespace tarvo::python
