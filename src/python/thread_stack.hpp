#pragma once

#include <cstdint>

namespace tarvo::python {

// The calling thread's stack, from just above its guard (`low`) to its top
// (`high`); both zero when the system cannot say.
struct StackBounds {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};

[[nodiscard]] StackBounds find_thread_stack() noexcept;

}  // namespace tarvo::python
