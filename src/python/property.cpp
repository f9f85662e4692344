/*
 * Errors for an absent required keyword: missing_keyword builds a TypeError, invalid_input a
 * ValueError, each naming the key.
 */
#include "python/property.hpp"

#include "python/messages.hpp"
#include "text/fill.hpp"

namespace tarvo::python {

Error missing_keyword(std::string_view key) {
    return type_error(text::fill(messages::missing_keyword, key));
}

Error invalid_input(std::string_view key) {
    return value_error(text::fill(messages::invalid_input, key));
}

}  // namespace tarvo::python
