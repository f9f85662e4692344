#pragma once

// Version: one value of any of the three kinds, and the entry that finds the
// kind of a text by itself.

#include <string>
#include <string_view>
#include <variant>

#include "package/version/dot_separated.hpp"
#include "package/version/other.hpp"
#include "text/result.hpp"
#include "package/version/semver.hpp"

namespace tarvo::package::version {

// The alternative order is the kind order: SemVer < DotSeparated < Other.
struct Version {
    std::variant<SemVer, DotSeparated, Other> value;
};

[[nodiscard]] bool display_version(const Version& value, text::TextSink& sink);
[[nodiscard]] bool debug_version(const Version& value, text::TextSink& sink);
[[nodiscard]] std::string debug_version_text(const Version& value);

[[nodiscard]] Version clone_version(const Version& value);
[[nodiscard]] bool equal_version(const Version& a, const Version& b) noexcept;
[[nodiscard]] int compare_version(const Version& a, const Version& b) noexcept;

// The functions of each value type under one set of names, for code written
// once for all of them: Version's own dispatch and the binding's slots.
template <class T>
struct ValueTraits;

template <auto Display, auto Debug, auto Copy, auto Equal, auto Compare>
struct KindFunctions {
    static constexpr auto display = Display;
    static constexpr auto debug = Debug;
    static constexpr auto copy = Copy;
    static constexpr auto equal = Equal;
    static constexpr auto compare = Compare;
};

// The kinds with no clone function of their own are copied as they are.
template <class T>
[[nodiscard]] T copy_of(const T& value) {
    return value;
}

template <>
struct ValueTraits<SemVer>
    : KindFunctions<&display_semver, &debug_semver, &clone_semver, &equal_semver, &compare_semver> {};
template <>
struct ValueTraits<DotSeparated> : KindFunctions<&display_dot_separated, &debug_dot_separated, &copy_of<DotSeparated>,
                                                 &equal_dot_separated, &compare_dot_separated> {};
template <>
struct ValueTraits<Other>
    : KindFunctions<&display_other, &debug_other, &copy_of<Other>, &equal_other, &compare_other> {};
template <>
struct ValueTraits<Version>
    : KindFunctions<&display_version, &debug_version, &clone_version, &equal_version, &compare_version> {};

// Tries SemVer, then a dot-separated list, then an identifier, each from the
// start and each to the end of the text; the first that matches decides.
[[nodiscard]] text::Result<Version, ParseError> parse_version(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] text::Result<Version, GrammarError> run_version(std::string_view text);

struct VersionRule {
    SemVerRule semver;
    DotSeparatedListRule list;
};

[[nodiscard]] constexpr VersionRule build_version_parser() noexcept {
    return {build_semver_parser(), build_dot_separated_list_parser()};
}

}  // namespace tarvo::package::version
