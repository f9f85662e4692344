#include "python/reentry.hpp"

#include "python/messages.hpp"
#include "python/str.hpp"
#include "python/thread_stack.hpp"

namespace tarvo::python::detail {

constinit thread_local StackRoom stack_room [[gnu::tls_model("initial-exec")]];

namespace {

struct KnownStack {
    StackBounds bounds;
    bool known = false;
};
constinit thread_local KnownStack known_stack;

// Raising with a ready str takes far less stack than with a C string
// (2 KiB under the sanitizer), and a refusal runs with little left.
PyObject* refusal_text = nullptr;

void refuse() noexcept {
    if (refusal_text != nullptr) {
        PyErr_SetObject(PyExc_RecursionError, refusal_text);
    } else {  // only before the module is made
        PyErr_SetString(PyExc_RecursionError, messages::recursion_depth);
    }
}

}  // namespace

bool make_refusal_text() {
    if (refusal_text == nullptr) {
        refusal_text = new_str(messages::recursion_depth).release();  // kept for the process
    }
    return refusal_text != nullptr;
}

bool enter_stepped() noexcept {
    void* below = __builtin_alloca(stack_step);
    asm volatile("" : : "r"(below) : "memory");
    return Py_EnterRecursiveCall("") == 0;
}

bool enter_slowly(std::uintptr_t frame) noexcept {
    KnownStack& stack = known_stack;
    if (!stack.known) {
        stack.bounds = find_thread_stack();
        stack.known = true;
        const std::uintptr_t floor = stack.bounds.low + stack_reserve;
        if (stack.bounds.high > floor) {
            stack_room = {floor, stack.bounds.high - floor};
        }
        return enter(frame);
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
