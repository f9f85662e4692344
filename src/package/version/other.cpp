#include "package/version/other.hpp"

#include "package/version/parts.hpp"

namespace tarvo::package::version {

bool display_other(const Other& value, TextSink& sink) { return sink.write(value.value); }

bool debug_other(const Other& value, TextSink& sink) {
    return sink.write("Other { value: ") && write_quoted(value.value, sink) && sink.write(" }");
}

bool equal_other(const Other& a, const Other& b) noexcept { return equal_texts(a.value, b.value); }

int compare_other(const Other& a, const Other& b) noexcept { return compare_texts(a.value, b.value); }

}  // namespace tarvo::package::version
