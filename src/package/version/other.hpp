#pragma once

#include <string>
#include <string_view>

#include "package/version/parse_error.hpp"
#include "package/version/result.hpp"
#include "package/version/text_sink.hpp"

namespace tarvo::package::version {

struct Other {
    std::string value;
};

[[nodiscard]] bool display_other(const Other& value, TextSink& sink);
[[nodiscard]] bool debug_other(const Other& value, TextSink& sink);

[[nodiscard]] bool equal_other(const Other& a, const Other& b) noexcept;
[[nodiscard]] int compare_other(const Other& a, const Other& b) noexcept;

[[nodiscard]] Result<Other, ParseError> parse_other(std::string_view text);

}  // namespace tarvo::package::version
