#pragma once

// The names and doc texts of the four classes. The type objects and the
// description records are both built from these rows, so a stub writer sees
// the classes the interpreter sees.

#include <string_view>
#include <type_traits>

#include "package/version/mod.hpp"
#include "python/messages.hpp"

namespace tarvo::python {

struct ClassText {
    std::string_view name;  // a literal: also NUL-terminated
    const char* full_name;
    const char* doc;        // starts with the call signature of the class
};

inline constexpr ClassText semver_text{"SemVer", "builtins.SemVer", messages::semver_doc};
inline constexpr ClassText dot_separated_text{"DotSeparated", "builtins.DotSeparated", messages::dot_separated_doc};
inline constexpr ClassText other_text{"Other", "builtins.Other", messages::other_doc};
inline constexpr ClassText version_text{"Version", "builtins.Version", messages::version_doc};

template <class T>
[[nodiscard]] constexpr const ClassText& text_of() noexcept {
    if constexpr (std::is_same_v<T, package::version::SemVer>) {
        return semver_text;
    } else if constexpr (std::is_same_v<T, package::version::DotSeparated>) {
        return dot_separated_text;
    } else if constexpr (std::is_same_v<T, package::version::Other>) {
        return other_text;
    } else {
        static_assert(std::is_same_v<T, package::version::Version>);
        return version_text;
    }
}

}  // namespace tarvo::python
