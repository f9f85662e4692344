/*
 * Declares, for each class, one FieldRow per property. Each row ties a member pointer to the
 * conversion that fills it, gives the row's two names, and names the error used when the keyword
 * is missing. A class without a specialisation has no rows.
 */
#pragma once

// The fields of each class, one row per property. The rows build the
// property tables, the keyword constructors and the description records.

#include <array>

#include "python/convert.hpp"
#include "python/instance.hpp"
#include "python/property.hpp"

namespace tarvo::python {

template <class T>
struct FieldsOf {
    // With an empty array, a class that has no fields still yields an empty property table and no
    // keywords.
    static constexpr std::array<FieldRow<T>, 0> rows{};
};

template <>
struct FieldsOf<SemVer> {
    // Each conversion named here must have a StubTypesOf specialisation, which exists only for
    // to_text, to_u32, to_text_list and to_optional_text_list. Rows with missing_keyword require
    // their keyword, while the rc and meta rows use optional_keyword.
    static constexpr auto rows = std::to_array<FieldRow<SemVer>>({
        field<&SemVer::major, &to_u32>("major", "new_major", &missing_keyword),
        field<&SemVer::minor, &to_u32>("minor", "new_minor", &missing_keyword),
        field<&SemVer::patch, &to_u32>("patch", "new_patch", &missing_keyword),
        field<&SemVer::rc, &to_optional_text_list>("rc", "new_rc", optional_keyword),
        field<&SemVer::meta, &to_optional_text_list>("meta", "new_meta", optional_keyword),
    });
};

template <>
struct FieldsOf<DotSeparated> {
    static constexpr auto rows = std::to_array<FieldRow<DotSeparated>>({
        field<&DotSeparated::parts, &to_text_list>("parts", "new_parts", &invalid_input),
    });
};

template <>
struct FieldsOf<Other> {
    static constexpr auto rows = std::to_array<FieldRow<Other>>({
        field<&Other::value, &to_text>("value", "new_value", &invalid_input),
    });
};

}  // namespace tarvo::python
