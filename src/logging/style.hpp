#pragma once

// ANSI styles as the log layout writes them: ESC "[" codes joined by ";"
// "m", and the reset ESC "[0m". With colour off nothing is written.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::logging {

class Styler {
public:
    // `level` is the record's colour code, or empty where the level colour
    // does not apply (span fields).
    Styler(std::string& out, bool colour, std::string_view level) noexcept
        : out_(&out), colour_(colour), level_(level) {}

    // Codes that are empty are left out; a style of no codes writes nothing.
    void style(std::initializer_list<std::string_view> codes) const {
        if (!colour_) {
            return;
        }
        bool first = true;
        for (std::string_view code : codes) {
            if (code.empty()) {
                continue;
            }
            *out_ += first ? "\x1b[" : ";";
            *out_ += code;
            first = false;
        }
        if (!first) {
            *out_ += 'm';
        }
    }
    void reset() const {
        if (colour_) {
            *out_ += "\x1b[0m";
        }
    }

    void level() const { style({level_}); }
    void bold_level() const { style({"1", level_}); }
    void dimmed() const { style({"2"}); }
    void dimmed_italic() const { style({"2", "3"}); }
    void bold() const { style({"1"}); }

private:
    std::string* out_;
    bool colour_;
    std::string_view level_;
};

}  // namespace tarvo::logging
