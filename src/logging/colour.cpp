#include "logging/colour.hpp"

#include "package/version/process_setting.hpp"
#include "package/version/utf8.hpp"

namespace tarvo::logging {

bool log_colour_from(std::optional<std::string_view> no_color) noexcept {
    return !no_color || no_color->empty() || !package::version::is_utf8(*no_color);
}

bool log_colour_from_environment() noexcept {
    return log_colour_from(package::version::environment("NO_COLOR"));
}

}  // namespace tarvo::logging
