#pragma once

// The four classes, each named once: its text row (the name and doc text
// that the type object and the description records are both built from, so
// a stub writer sees the classes the interpreter sees) and its class spec,
// which the class's own file defines. Code for all four loops over `Classes`.

#include <array>
#include <cstddef>
#include <type_traits>
#include <string_view>

#include "package/version/mod.hpp"
#include "python/messages.hpp"

namespace tarvo::python {

struct ClassText {
    std::string_view name;  // a literal: also NUL-terminated
    const char* full_name;
    const char* doc;        // starts with the call signature of the class
};

struct ClassSpec;

template <class T>
struct ClassOf;

template <>
struct ClassOf<package::version::Version> {
    static constexpr ClassText text{"Version", "builtins.Version", messages::version_doc};
    static ClassSpec spec;
};

template <>
struct ClassOf<package::version::SemVer> {
    static constexpr ClassText text{"SemVer", "builtins.SemVer", messages::semver_doc};
    static ClassSpec spec;
};

template <>
struct ClassOf<package::version::DotSeparated> {
    static constexpr ClassText text{"DotSeparated", "builtins.DotSeparated", messages::dot_separated_doc};
    static ClassSpec spec;
};

template <>
struct ClassOf<package::version::Other> {
    static constexpr ClassText text{"Other", "builtins.Other", messages::other_doc};
    static ClassSpec spec;
};

template <class... T>
struct ClassList {
    static constexpr std::size_t size = sizeof...(T);
    static constexpr std::array<ClassSpec*, size> specs = {&ClassOf<T>::spec...};

    // Where `U` stands in the list, from zero.
    template <class U>
    static constexpr std::size_t position = [] {
        std::size_t at = 0;
        static_cast<void>(((std::is_same_v<U, T> || (++at, false)) || ...));
        return at;
    }();

    // Asks `match.template operator()<T>()` of each class in order, until
    // one says true; whether one did.
    template <class Match>
    static bool find(Match&& match) {
        return (match.template operator()<T>() || ...);
    }
};

// In the order the module body adds them.
using Classes = ClassList<package::version::Version, package::version::SemVer, package::version::DotSeparated,
                          package::version::Other>;

}  // namespace tarvo::python
