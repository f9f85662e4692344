#pragma once

// What the process's surroundings say: environment variables, and yes/no
// decisions taken from them once and then kept.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tarvo::text {

// The variable's bytes; nothing when it is unset.
[[nodiscard]] inline std::optional<std::string_view> environment(const char* name) noexcept {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

// A decision taken at its first use and kept for the life of the process.
// Racing first uses each decide; whichever stores first holds for all.
class DecidedOnce {
public:
    template <class Decide>
    [[nodiscard]] bool get(Decide&& decide) noexcept {
        const std::uint8_t seen = state_.load(std::memory_order_acquire);
        if (seen != unset) return seen == on;
        const std::uint8_t mine = decide() ? on : off;
        std::uint8_t expected = unset;
        if (state_.compare_exchange_strong(expected, mine, std::memory_order_acq_rel)) return mine == on;
        return expected == on;
    }

private:
    enum : std::uint8_t { unset, off, on };
    std::atomic<std::uint8_t> state_{unset};
};

}  // namespace tarvo::text
