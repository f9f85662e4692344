#include "logging/write_error.hpp"

#include <system_error>

namespace tarvo::logging {

std::string WriteError::text() const {
    if (took_no_bytes()) {
        return "write took no bytes";
    }
    return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace tarvo::logging
