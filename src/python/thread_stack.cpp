#include "python/thread_stack.hpp"

#include <pthread.h>

#include <cstddef>

namespace tarvo::python {

StackBounds find_thread_stack() noexcept {
    // For the main thread glibc reads /proc/self/maps and the stack limit:
    // slow, so callers keep the answer.
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return {};
    }
    void* lowest = nullptr;
    std::size_t size = 0;
    const int found = pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    if (found != 0 || lowest == nullptr || size == 0) {
        return {};
    }
    const auto low = reinterpret_cast<std::uintptr_t>(lowest);
    return {low, low + size};
}

}  // namespace tarvo::python
