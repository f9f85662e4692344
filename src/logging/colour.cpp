/*
 * Decides whether log output is coloured from NO_COLOR alone: colour stays on when it is unset,
 * empty or not valid UTF-8.
 */
#include "logging/colour.hpp"

#include "text/process_setting.hpp"
#include "text/utf8.hpp"

namespace tarvo::logging {

bool log_colour_from(std::optional<std::string_view> no_color) noexcept {
    return !no_color || no_color->empty() || !text::is_utf8(*no_color);
}

bool log_colour_from_environment() noexcept {
    return log_colour_from(text::environment("NO_COLOR"));
}

}  // namespace tarvo::logging
