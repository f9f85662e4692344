#include "logging/thread_number.hpp"

#include <atomic>

namespace tarvo::logging {

namespace {

std::atomic<std::uint64_t> numbers_given{0};
thread_local std::uint64_t this_thread_number = 0;

}  // namespace

std::uint64_t current_thread_number() noexcept {
    if (this_thread_number == 0) {
        // The counter starts at 0 and one is added, so the first thread gets 1 and 0 can mean "not
        // yet numbered"; fetch_add alone keeps every number distinct.
        this_thread_number = numbers_given.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return this_thread_number;
}

}  // namespace tarvo::logging
