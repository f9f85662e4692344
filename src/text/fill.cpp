/*
 * Builds a filled template's message: each piece followed by its text, then the trailing piece, in
 * one string reserved to its exact size.
 */
#include "text/fill.hpp"

namespace tarvo::text::detail {

std::string interleave(const std::string_view* pieces, std::initializer_list<std::string_view> texts) {
    // The last piece has no text after it, so it is counted here, outside the loop.
    std::size_t size = pieces[texts.size()].size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        size += pieces[i].size() + texts.begin()[i].size();
    }
    std::string filled;
    filled.reserve(size);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        filled += pieces[i];
        filled += texts.begin()[i];
    }
    filled += pieces[texts.size()];
    return filled;
}

}  // namespace tarvo::text::detail
