#include "logging/default_slot.hpp"

#include <atomic>

namespace tarvo::logging {

namespace {

enum SlotState : int { unset, being_set, set };

std::atomic<int> slot_state{unset};
const LogOutput* installed = nullptr;  // published by the store of `set`

}  // namespace

bool install_default_output(std::unique_ptr<LogOutput> output) noexcept {
    int expected = unset;
    if (!slot_state.compare_exchange_strong(expected, being_set, std::memory_order_acq_rel)) {
        return false;
    }
    // Kept for the rest of the process, like the writer it writes through.
    installed = output.release();
    slot_state.store(set, std::memory_order_release);
    return true;
}

const LogOutput* default_output() noexcept {
    return slot_state.load(std::memory_order_acquire) == set ? installed : nullptr;
}

void emit(const Record& record) {
    if (const LogOutput* output = default_output()) {
        output->write(record);
    }
}

}  // namespace tarvo::logging
