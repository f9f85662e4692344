#include "python/reentry.hpp"

#include "python/messages.hpp"
#include "python/thread_stack.hpp"

namespace tarvo::python::detail {

constinit thread_local StackRoom stack_room [[gnu::tls_model("initial-exec")]];

namespace {

struct KnownStack {
    StackBounds bounds;
    bool known = false;
};
constinit thread_local KnownStack known_stack;

// Made at the process's first entry, near the top of a stack: raising with a
// ready str takes far less stack than with a C string (2 KiB under the
// sanitizer), and a refusal runs with little left. The interpreter lock
// guards it.
PyObject* refusal_text = nullptr;

void refuse() noexcept {
    if (refusal_text != nullptr) {
        PyErr_SetObject(PyExc_RecursionError, refusal_text);
    } else {
        PyErr_SetString(PyExc_RecursionError, messages::recursion_depth);
    }
}

}  // namespace

bool enter_stepped() noexcept {
    void* below = __builtin_alloca(stack_step);
    asm volatile("" : : "r"(below) : "memory");
    return Py_EnterRecursiveCall("") == 0;
}

bool enter_slowly(std::uintptr_t frame) noexcept {
    KnownStack& stack = known_stack;
    if (!stack.known) {
        if (refusal_text == nullptr) {
            refusal_text = PyUnicode_FromString(messages::recursion_depth);  // kept for the process
            if (refusal_text == nullptr) {
                PyErr_Clear();
            }
        }
        stack.bounds = find_thread_stack();
        stack.known = true;
        const std::uintptr_t floor = stack.bounds.low + stack_reserve;
        if (stack.bounds.high > floor) {
            stack_room = {floor, stack.bounds.high - floor};
            if (frame - floor < stack.bounds.high - floor) {
                return enter_stepped();
            }
        }
    }
    const StackBounds& bounds = stack.bounds;
    if (frame - bounds.low < bounds.high - bounds.low) {
        refuse();
        return false;
    }
    // Not the thread's stack: nothing is known of its end, so no step into it.
    return Py_EnterRecursiveCall("") == 0;
}

}  // namespace tarvo::python::detail
