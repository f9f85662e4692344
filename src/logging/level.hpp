/*
 * Severities ordered from trace to error, each with a word padded to five characters so log
 * columns line up, and an ANSI colour number.
 */
#pragma once

// Severity of a record, in increasing order, with its five-character word
// and colour code.

#include <cstdint>
#include <string_view>

namespace tarvo::logging {

enum class Level : std::uint8_t { trace, debug, info, warn, error };

[[nodiscard]] constexpr std::string_view level_word(Level level) noexcept {
    switch (level) {
        case Level::trace: return "TRACE";
        case Level::debug: return "DEBUG";
        case Level::info: return " INFO";
        case Level::warn: return " WARN";
        case Level::error: return "ERROR";
    }
    // Reached only for a value outside the five enumerators, such as one cast from a raw byte.
    return "?????";
}

[[nodiscard]] constexpr std::string_view level_colour(Level level) noexcept {
    switch (level) {
        case Level::trace: return "35";
        case Level::debug: return "34";
        case Level::info: return "32";
        case Level::warn: return "33";
        case Level::error: return "31";
    }
    // "0" is the ANSI reset code, used when the level is unknown.
    return "0";
}

}  // namespace tarvo::logging
