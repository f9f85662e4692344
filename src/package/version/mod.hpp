#pragma once

// Version: one value of any of the three kinds, and the entry that finds the
// kind of a text by itself.

#include <string>
#include <string_view>
#include <variant>

#include "package/version/dot_separated.hpp"
#include "package/version/other.hpp"
#include "package/version/result.hpp"
#include "package/version/semver.hpp"

namespace tarvo::package::version {

// The alternative order is the kind order: SemVer < DotSeparated < Other.
struct Version {
    std::variant<SemVer, DotSeparated, Other> value;
};

[[nodiscard]] bool display_version(const Version& value, TextSink& sink);
[[nodiscard]] bool debug_version(const Version& value, TextSink& sink);
[[nodiscard]] std::string debug_version_text(const Version& value);

[[nodiscard]] Version clone_version(const Version& value);
[[nodiscard]] bool equal_version(const Version& a, const Version& b) noexcept;
[[nodiscard]] int compare_version(const Version& a, const Version& b) noexcept;

// The functions of each value type under one set of names, for code written
// once for all of them: Version's own dispatch and the binding's slots.
template <class T>
struct ValueTraits;

// The kinds with no clone function of their own are copied as they are.
template <class T>
[[nodiscard]] T copy_of(const T& value) {
    return value;
}

template <>
struct ValueTraits<SemVer> {
    static constexpr auto display = &display_semver;
    static constexpr auto debug = &debug_semver;
    static constexpr auto copy = &clone_semver;
    static constexpr auto equal = &equal_semver;
    static constexpr auto compare = &compare_semver;
};

template <>
struct ValueTraits<DotSeparated> {
    static constexpr auto display = &display_dot_separated;
    static constexpr auto debug = &debug_dot_separated;
    static constexpr auto copy = &copy_of<DotSeparated>;
    static constexpr auto equal = &equal_dot_separated;
    static constexpr auto compare = &compare_dot_separated;
};

template <>
struct ValueTraits<Other> {
    static constexpr auto display = &display_other;
    static constexpr auto debug = &debug_other;
    static constexpr auto copy = &copy_of<Other>;
    static constexpr auto equal = &equal_other;
    static constexpr auto compare = &compare_other;
};

template <>
struct ValueTraits<Version> {
    static constexpr auto display = &display_version;
    static constexpr auto debug = &debug_version;
    static constexpr auto copy = &clone_version;
    static constexpr auto equal = &equal_version;
    static constexpr auto compare = &compare_version;
};

// Tries SemVer, then a dot-separated list, then an identifier, each from the
// start and each to the end of the text; the first that matches decides.
[[nodiscard]] Result<Version, ParseError> parse_version(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] Result<Version, GrammarError> run_version(std::string_view text);

struct VersionRule {
    SemVerRule semver;
    DotSeparatedListRule list;
};

[[nodiscard]] constexpr VersionRule build_version_parser() noexcept {
    return {build_semver_parser(), build_dot_separated_list_parser()};
}

}  // namespace tarvo::package::version
