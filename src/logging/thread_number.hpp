#pragma once

#include <cstdint>

namespace tarvo::logging {

// The calling thread's number for the location line: 1 for the first thread
// that asks, 2 for the next, and the same number on every later call.
[[nodiscard]] std::uint64_t current_thread_number() noexcept;

}  // namespace tarvo::logging
