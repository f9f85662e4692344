#include "logging/colour.hpp"

#include <cstdlib>

#include "package/version/utf8.hpp"

namespace tarvo::logging {

namespace {

bool is_utf8(std::string_view text) noexcept {
    for (std::size_t at = 0; at < text.size();) {
        const package::version::DecodedChar c = package::version::decode_utf8(text, at);
        if (c.value == U'\uFFFD' && c.length == 1) {
            return false;
        }
        at += c.length;
    }
    return true;
}

}  // namespace

bool log_colour_from(std::optional<std::string_view> no_color) noexcept {
    return !no_color || no_color->empty() || !is_utf8(*no_color);
}

bool log_colour_from_environment() noexcept {
    const char* raw = std::getenv("NO_COLOR");
    return log_colour_from(raw != nullptr ? std::optional<std::string_view>(raw) : std::nullopt);
}

}  // namespace tarvo::logging
