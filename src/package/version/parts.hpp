#pragma once

// Text parts and part lists: the pieces every version kind is made of, with
// the text writers, equality and order they all share.

#include <cstdint>
#include <string>
#include <string_view>

#include "package/version/part_list.hpp"
#include "text/text_sink.hpp"

namespace tarvo::package::version {

[[nodiscard]] bool write_joined(const PartList& parts, text::TextSink& sink);
[[nodiscard]] bool write_part_list_debug(const PartList& parts, text::TextSink& sink);
[[nodiscard]] bool write_optional_part_list_debug(const OptionalPartList& parts, text::TextSink& sink);

// Bytewise, as unsigned 8-bit values; no normalisation.
[[nodiscard]] bool equal_texts(std::string_view a, std::string_view b) noexcept;
[[nodiscard]] int compare_texts(std::string_view a, std::string_view b) noexcept;
[[nodiscard]] bool equal_part_lists(const PartList& a, const PartList& b) noexcept;
[[nodiscard]] int compare_part_lists(const PartList& a, const PartList& b) noexcept;

}  // namespace tarvo::package::version
