#include "package/version/report_colour.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

// Built with -ffp-contract=off: the palette index must come out the same on
// every target, so no step may be fused or kept wider than a float.

namespace tarvo::package::version {

namespace {

float spread(std::uint16_t word) noexcept {
    return 0.5f + static_cast<float>(word) / 65535.0f * 0.5f;
}

std::optional<std::string_view> environment(const char* name) noexcept {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

enum : std::uint8_t { colour_unset, colour_off, colour_on };
std::atomic<std::uint8_t> colour_decision{colour_unset};

}  // namespace

std::uint8_t LabelColourSequence::next() noexcept {
    s0_ = static_cast<std::uint16_t>(s0_ + 24262u);
    s1_ = static_cast<std::uint16_t>(s1_ - 10334u);
    s2_ = static_cast<std::uint16_t>(s2_ + 20606u);
    const float x = spread(s1_) * 30.0f + spread(s2_) * 5.0f + spread(s0_) * 180.0f;
    // x lies in [107.5, 215]: the index stays within the palette.
    return static_cast<std::uint8_t>(16 + static_cast<int>(x));
}

bool decide_report_colour(const ReportColourInputs& in) noexcept {
    if (in.clicolor_force && *in.clicolor_force != "0") return true;
    if (in.clicolor && *in.clicolor == "0") return false;
    if (in.no_color && !in.no_color->empty()) return false;
    if (!in.term || *in.term == "dumb") return false;
    return in.stderr_is_terminal;
}

bool report_colour_enabled() noexcept {
    const std::uint8_t seen = colour_decision.load(std::memory_order_acquire);
    if (seen != colour_unset) return seen == colour_on;
    ReportColourInputs inputs;
    inputs.clicolor_force = environment("CLICOLOR_FORCE");
    inputs.clicolor = environment("CLICOLOR");
    inputs.no_color = environment("NO_COLOR");
    inputs.term = environment("TERM");
    inputs.stderr_is_terminal = isatty(STDERR_FILENO) == 1;
    std::uint8_t expected = colour_unset;
    const std::uint8_t mine = decide_report_colour(inputs) ? colour_on : colour_off;
    // A racing first decision may have stored first; its value holds.
    if (colour_decision.compare_exchange_strong(expected, mine, std::memory_order_acq_rel)) return mine == colour_on;
    return expected == colour_on;
}

}  // namespace tarvo::package::version
