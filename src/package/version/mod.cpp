#include "package/version/mod.hpp"

namespace tarvo::package::version {

namespace {

bool display_held(const SemVer& value, TextSink& sink) { return display_semver(value, sink); }
bool display_held(const DotSeparated& value, TextSink& sink) { return display_dot_separated(value, sink); }
bool display_held(const Other& value, TextSink& sink) { return display_other(value, sink); }
bool debug_held(const SemVer& value, TextSink& sink) { return debug_semver(value, sink); }
bool debug_held(const DotSeparated& value, TextSink& sink) { return debug_dot_separated(value, sink); }
bool debug_held(const Other& value, TextSink& sink) { return debug_other(value, sink); }
bool equal_held(const SemVer& a, const SemVer& b) noexcept { return equal_semver(a, b); }
bool equal_held(const DotSeparated& a, const DotSeparated& b) noexcept { return equal_dot_separated(a, b); }
bool equal_held(const Other& a, const Other& b) noexcept { return equal_other(a, b); }
int compare_held(const SemVer& a, const SemVer& b) noexcept { return compare_semver(a, b); }
int compare_held(const DotSeparated& a, const DotSeparated& b) noexcept { return compare_dot_separated(a, b); }
int compare_held(const Other& a, const Other& b) noexcept { return compare_other(a, b); }

}  // namespace

bool display_version(const Version& value, TextSink& sink) {
    return std::visit([&](const auto& held) { return display_held(held, sink); }, value.value);
}

bool debug_version(const Version& value, TextSink& sink) {
    return sink.write("Version::") &&
           std::visit([&](const auto& held) { return debug_held(held, sink); }, value.value);
}

std::string debug_version_text(const Version& value) {
    std::string out;
    TextSink sink(out);
    (void)debug_version(value, sink);
    return out;
}

Version clone_version(const Version& value) { return value; }

bool equal_version(const Version& a, const Version& b) noexcept {
    if (a.value.index() != b.value.index()) return false;
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            return equal_held(held, *std::get_if<Held>(&b.value));
        },
        a.value);
}

int compare_version(const Version& a, const Version& b) noexcept {
    // Kinds rank in declaration order before their contents count.
    if (a.value.index() != b.value.index()) return a.value.index() < b.value.index() ? -1 : 1;
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            return compare_held(held, *std::get_if<Held>(&b.value));
        },
        a.value);
}

}  // namespace tarvo::package::version
