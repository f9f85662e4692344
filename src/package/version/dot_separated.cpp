#include "package/version/dot_separated.hpp"

namespace tarvo::package::version {

bool display_dot_separated(const DotSeparated& value, TextSink& sink) { return write_joined(value.parts, sink); }

bool debug_dot_separated(const DotSeparated& value, TextSink& sink) {
    return sink.write("DotSeparated { parts: ") && write_part_list_debug(value.parts, sink) && sink.write(" }");
}

bool equal_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept {
    return equal_part_lists(a.parts, b.parts);
}

int compare_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept {
    return compare_part_lists(a.parts, b.parts);
}

}  // namespace tarvo::package::version
