#include "package/version/semver.hpp"

#include <charconv>

namespace tarvo::package::version {

bool display_semver(const SemVer& value, TextSink& sink) {
    // The three numbers in one write: str() of a version is a hot path.
    char numbers[3 * 10 + 2];
    char* end = std::to_chars(numbers, numbers + 10, value.major).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + 10, value.minor).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + 10, value.patch).ptr;
    if (!sink.write({numbers, static_cast<std::size_t>(end - numbers)})) return false;
    if (value.rc && !(sink.write("-") && write_joined(*value.rc, sink))) return false;
    if (value.meta && !(sink.write("+") && write_joined(*value.meta, sink))) return false;
    return true;
}

bool debug_semver(const SemVer& value, TextSink& sink) {
    return sink.write("SemVer { major: ") && write_decimal(value.major, sink) && sink.write(", minor: ") &&
           write_decimal(value.minor, sink) && sink.write(", patch: ") && write_decimal(value.patch, sink) &&
           sink.write(", rc: ") && write_optional_part_list_debug(value.rc, sink) && sink.write(", meta: ") &&
           write_optional_part_list_debug(value.meta, sink) && sink.write(" }");
}

SemVer clone_semver(const SemVer& value) { return value; }

bool equal_semver(const SemVer& a, const SemVer& b) noexcept {
    if (a.major != b.major || a.minor != b.minor || a.patch != b.patch) return false;
    if (a.rc.has_value() != b.rc.has_value()) return false;
    return !a.rc || equal_part_lists(*a.rc, *b.rc);
}

namespace {
int compare_numbers(std::uint32_t a, std::uint32_t b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

int compare_semver(const SemVer& a, const SemVer& b) noexcept {
    if (const int order = compare_numbers(a.major, b.major); order != 0) return order;
    if (const int order = compare_numbers(a.minor, b.minor); order != 0) return order;
    if (const int order = compare_numbers(a.patch, b.patch); order != 0) return order;
    // A release without pre-release parts comes after every pre-release.
    if (!a.rc || !b.rc) return a.rc.has_value() == b.rc.has_value() ? 0 : (a.rc ? -1 : 1);
    return compare_part_lists(*a.rc, *b.rc);
}

}  // namespace tarvo::package::version
