#pragma once

#include <string_view>

#include "package/version/parse_error.hpp"
#include "package/version/result.hpp"
#include "package/version/parts.hpp"

namespace tarvo::package::version {

struct DotSeparated {
    PartList parts;
};

[[nodiscard]] bool display_dot_separated(const DotSeparated& value, TextSink& sink);
[[nodiscard]] bool debug_dot_separated(const DotSeparated& value, TextSink& sink);

[[nodiscard]] bool equal_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept;
[[nodiscard]] int compare_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept;

[[nodiscard]] Result<DotSeparated, ParseError> parse_dot_separated(std::string_view text);

}  // namespace tarvo::package::version
