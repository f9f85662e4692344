/*
 * Writes part lists as text into a sink and compares texts and lists bytewise. Each writer returns
 * false at the first sink write that fails and writes nothing more after it, so true means the
 * whole text went out. Text order compares unsigned bytes over the common length, then length.
 * List equality and order go through PartList's stored form and PartList::order.
 */
#include "package/version/parts.hpp"

#include <algorithm>
#include <cstring>

#include "text/quote.hpp"

namespace tarvo::package::version {

bool write_joined(const PartList& parts, text::TextSink& sink) {
    bool first = true;
    for (std::string_view part : parts) {
        // The dot goes before every part but the first, so parts "1" and "2" write 1.2 and an
        // empty list writes nothing.
        if (!first && !sink.write(".")) return false;
        if (!sink.write(part)) return false;
        first = false;
    }
    return true;
}

bool write_part_list_debug(const PartList& parts, text::TextSink& sink) {
    if (!sink.write("[")) return false;
    bool first = true;
    for (std::string_view part : parts) {
        if (!first && !sink.write(", ")) return false;
        if (!text::write_quoted(part, sink)) return false;
        first = false;
    }
    return sink.write("]");
}

bool write_optional_part_list_debug(const OptionalPartList& parts, text::TextSink& sink) {
    if (!parts) return sink.write("None");
    return sink.write("Some(") && write_part_list_debug(*parts, sink) && sink.write(")");
}

bool equal_texts(std::string_view a, std::string_view b) noexcept {
    // The empty check keeps memcmp away from the possibly null data of empty views.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

int compare_texts(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares as unsigned char, which is the order of code points in UTF-8.
    const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (bytes != 0) return bytes < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The stored forms are equal exactly when the lists are: one length check
// and one memcmp.
bool equal_part_lists(const PartList& a, const PartList& b) noexcept { return a == b; }

int compare_part_lists(const PartList& a, const PartList& b) noexcept { return PartList::order(a, b); }

}  // namespace tarvo::package::version
