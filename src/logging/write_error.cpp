/*
 * Turns a WriteError into the errno's generic-category message followed by the number, or into a
 * fixed text when a write took no bytes.
 */
#include "logging/write_error.hpp"

#include <system_error>

#include "text/digits.hpp"

namespace tarvo::logging {

std::string WriteError::text() const {
    if (took_no_bytes()) {
        return "write took no bytes";
    }
    std::string out = std::generic_category().message(code);
    out.append(" (os error ");
    text::append_decimal(out, code);
    out.push_back(')');
    return out;
}

}  // namespace tarvo::logging
