#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "package/version/grammar_error.hpp"

namespace tarvo::package::version {

// A failed parse: the rendered report, plus the call stack when capture is on.
struct ParseError {
    std::string message;
    std::string backtrace;  // empty when no stack was captured

    // What a Python caller sees as the RuntimeError message.
    [[nodiscard]] std::string text() const;
};

// Source ids name the version type in the report's location line.
inline constexpr std::string_view semver_source_id = "tarvo::package::version::semver::SemVer";
inline constexpr std::string_view dot_separated_source_id =
    "tarvo::package::version::dot_separated::DotSeparated";
inline constexpr std::string_view other_source_id = "tarvo::package::version::other::Other";
inline constexpr std::string_view version_source_id = "tarvo::package::version::Version";

[[nodiscard]] ParseError make_parse_error(std::string_view text, std::vector<GrammarError> errors,
                                          std::string_view source_id);

}  // namespace tarvo::package::version
