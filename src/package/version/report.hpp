#pragma once

// The diagnostic report of a failed parse and its text layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::package::version {

struct SourceLine {
    std::size_t offset = 0;    // in characters, from the start of the text
    std::size_t char_len = 0;  // terminator included
    std::size_t byte_offset = 0;
    std::size_t byte_len = 0;
};

// The line index of a text. `text` is borrowed for one render.
struct SourceText {
    std::string_view text;
    std::size_t len = 0;  // characters
    std::vector<SourceLine> lines;  // never empty; tiles the text
};

// Lines end after U+000A..U+000D, U+0085, U+2028 or U+2029; "\r\n" is one
// terminator. Bytes that are not UTF-8 count as one character each.
[[nodiscard]] SourceText index_source_text(std::string_view text);

// Offsets are bytes into the source text; the renderer converts them.
struct ReportLabel {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string message;
    std::uint8_t colour = 0;  // 256-colour palette index
};

struct ErrorReport {
    std::string source_id;
    std::size_t location = 0;  // byte offset of the fault, shown after the source id
    std::vector<ReportLabel> labels;
};

// The report text; `colour` is the caller's decision (report_colour_enabled()).
[[nodiscard]] std::string write_report(const ErrorReport& report, const SourceText& source, bool colour);

}  // namespace tarvo::package::version
