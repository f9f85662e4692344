#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "package/version/grammar_error.hpp"
#include "package/version/report.hpp"

namespace tarvo::package::version {

// A failed parse: the rendered report, plus the call stack when capture is on.
struct ParseError {
    std::string message;
    std::optional<std::string> backtrace;  // frames, one per line; absent when not captured

    // What a Python caller sees as the RuntimeError message.
    [[nodiscard]] std::string text() const;
};

// Source ids name the version type in the report's location line.
inline constexpr std::string_view semver_source_id = "tarvo::package::version::semver::SemVer";
inline constexpr std::string_view dot_separated_source_id =
    "tarvo::package::version::dot_separated::DotSeparated";
inline constexpr std::string_view other_source_id = "tarvo::package::version::other::Other";
inline constexpr std::string_view version_source_id = "tarvo::package::version::Version";

// The report of a refused text, coloured when report_colour_enabled() says so.
[[nodiscard]] ParseError make_parse_error(std::string_view text, const GrammarError& error, std::string_view source_id);
// The same with the colour decision given.
[[nodiscard]] ParseError make_parse_error(std::string_view text, const GrammarError& error, std::string_view source_id,
                                          bool colour);

// One label per error, in list order; nothing for an empty list.
[[nodiscard]] std::optional<ErrorReport> build_error_report(std::span<const GrammarError> errors,
                                                            std::string_view source_id);

// Whether a ParseError records the call stack, from the values of
// TARVO_LIB_BACKTRACE and TARVO_BACKTRACE (empty optional: unset).
[[nodiscard]] bool decide_stack_capture(std::optional<std::string_view> lib_switch,
                                        std::optional<std::string_view> general_switch) noexcept;
// The decision for this process, taken at the first call and kept.
[[nodiscard]] bool stack_capture_enabled() noexcept;
// The calling thread's stack, one frame per line.
[[nodiscard]] std::string capture_stack();

}  // namespace tarvo::package::version
