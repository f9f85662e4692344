#include "python/property.hpp"

#include "python/messages.hpp"

namespace tarvo::python {

Error missing_keyword(std::string_view key) {
    return type_error(concat({messages::missing_keyword, key, messages::quote}));
}

Error invalid_input(std::string_view key) {
    return value_error(concat({messages::invalid_input, key, messages::quote}));
}

}  // namespace tarvo::python
