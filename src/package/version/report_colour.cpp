#include "package/version/report_colour.hpp"

#include <unistd.h>

#include "text/process_setting.hpp"

// Built with -ffp-contract=off: the palette index must come out the same on
// every target, so no step may be fused or kept wider than a float.

namespace tarvo::package::version {

namespace {

float spread(std::uint16_t word) noexcept {
    return 0.5f + static_cast<float>(word) / 65535.0f * 0.5f;
}

text::DecidedOnce colour_decision;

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
    return colour_decision.get([] {
        ReportColourInputs inputs;
        inputs.clicolor_force = text::environment("CLICOLOR_FORCE");
        inputs.clicolor = text::environment("CLICOLOR");
        inputs.no_color = text::environment("NO_COLOR");
        inputs.term = text::environment("TERM");
        inputs.stderr_is_terminal = isatty(STDERR_FILENO) == 1;
        return decide_report_colour(inputs);
    });
}

}  // namespace tarvo::package::version
