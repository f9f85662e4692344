#pragma once

// Whether the log output writes ANSI colours. Only NO_COLOR counts; there is
// no terminal test.

#include <optional>
#include <string_view>

namespace tarvo::logging {

// `no_color` is the variable's raw bytes, empty when it is unset. Colour
// stays on unless it holds a non-empty, valid UTF-8 text.
[[nodiscard]] bool log_colour_from(std::optional<std::string_view> no_color) noexcept;

// The same, read from this process's environment now.
[[nodiscard]] bool log_colour_from_environment() noexcept;

}  // namespace tarvo::logging
