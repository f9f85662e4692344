#pragma once

#include <string>

namespace tarvo::logging {

// Why bytes did not reach their descriptor.
struct WriteError {
    int code = 0;  // the errno of the failed write; 0 when a write took no bytes

    [[nodiscard]] bool took_no_bytes() const noexcept { return code == 0; }
    // "Broken pipe (os error 32)", or "write took no bytes".
    [[nodiscard]] std::string text() const;
};

}  // namespace tarvo::logging
