#pragma once

// Colours of the diagnostic report: whether to use them at all, and the
// palette colours handed to successive labels.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::package::version {

// A fixed pseudo-random walk, so a report's colours never depend on anything
// but the label count.
class LabelColourSequence {
public:
    [[nodiscard]] std::uint8_t next() noexcept;

private:
    std::uint16_t s0_ = 30000;
    std::uint16_t s1_ = 15000;
    std::uint16_t s2_ = 35000;
};

// What the colour decision reads; an empty optional is an unset variable.
struct ReportColourInputs {
    std::optional<std::string_view> clicolor_force;
    std::optional<std::string_view> clicolor;
    std::optional<std::string_view> no_color;
    std::optional<std::string_view> term;
    bool stderr_is_terminal = false;
};

[[nodiscard]] bool decide_report_colour(const ReportColourInputs& inputs) noexcept;

// The decision for this process: taken from the environment and standard
// error at the first call, then kept.
[[nodiscard]] bool report_colour_enabled() noexcept;

}  // namespace tarvo::package::version
