#pragma once

// The process-wide default log output: installed at most once, never
// replaced or removed.

#include <memory>

#include "logging/log_output.hpp"
#include "logging/record.hpp"

namespace tarvo::logging {

// Claims the slot from unset to being set and stores `output`. False when
// the slot was claimed before (by any thread); `output` is then discarded.
[[nodiscard]] bool install_default_output(std::unique_ptr<LogOutput> output) noexcept;

// The installed output, or null while there is none.
[[nodiscard]] const LogOutput* default_output() noexcept;

// Hands a record to the installed output; without one it goes nowhere.
void emit(const Record& record);

}  // namespace tarvo::logging
