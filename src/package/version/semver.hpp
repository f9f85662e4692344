#pragma once

#include <cstdint>
#include <string_view>

#include "package/version/parse_error.hpp"
#include "package/version/result.hpp"
#include "package/version/parts.hpp"

namespace tarvo::package::version {

struct SemVer {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    OptionalPartList rc;    // after "-"
    OptionalPartList meta;  // after "+"; ignored by equality and order
};

[[nodiscard]] bool display_semver(const SemVer& value, TextSink& sink);
[[nodiscard]] bool debug_semver(const SemVer& value, TextSink& sink);

[[nodiscard]] SemVer clone_semver(const SemVer& value);
[[nodiscard]] bool equal_semver(const SemVer& a, const SemVer& b) noexcept;
[[nodiscard]] int compare_semver(const SemVer& a, const SemVer& b) noexcept;

[[nodiscard]] Result<SemVer, ParseError> parse_semver(std::string_view text);

}  // namespace tarvo::package::version
