#pragma once

// The four classes, each named once: its text row (the name and doc text
// that the type object and the description records are both built from, so
// a stub writer sees the classes the interpreter sees) and its class spec,
// which the class's own file defines. Code for all four loops over `Classes`.

#include <array>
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
    static constexpr std::array<ClassSpec*, sizeof...(T)> specs = {&ClassOf<T>::spec...};

    // `visit.template operator()<T>()` for each class in order, until one
    // returns false; whether none did.
    template <class Visit>
    static bool all(Visit&& visit) {
        return (visit.template operator()<T>() && ...);
    }
};

// In the order the module body adds them.
using Classes = ClassList<package::version::Version, package::version::SemVer, package::version::DotSeparated,
                          package::version::Other>;

}  // namespace tarvo::python
