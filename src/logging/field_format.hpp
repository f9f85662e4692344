#pragma once

// The fields of a record or a span as the log layout writes them.

#include <string>

#include "logging/record.hpp"
#include "logging/style.hpp"

namespace tarvo::logging {

// Appends the fields in order, joined by ", ": "message" as its bare value,
// "log." fields not at all, "r#" dropped from names, every other field as
// "name: " and its debug form. False when a value's debug form failed; `out`
// then holds a partial text.
[[nodiscard]] bool append_fields(std::string& out, const FieldList& fields, const Styler& styler);

}  // namespace tarvo::logging
