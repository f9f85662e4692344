/*
 * Renders an ErrorReport as a framed text diagnostic: a header with the source id and line:column,
 * then each source line that holds labels, followed by two rows per label that underline its span
 * and turn an arrow toward its message. Label and location offsets arrive as bytes and are
 * converted to character offsets through the SourceText line index, which index_source_text builds
 * by decoding UTF-8 and splitting at terminators. ReportWriter draws into a TextBuffer through a
 * Painter that adds 256-colour escape codes only when colour is on. A run of unlabelled lines
 * between shown lines becomes one blank margin row.
 */
#include "package/version/report.hpp"

#include <algorithm>

#include "text/digits.hpp"
#include "text/text_buffer.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace tarvo::package::version {

namespace {

constexpr std::string_view glyph_down = "┬";
constexpr std::string_view glyph_across = "─";
constexpr std::string_view glyph_bar = "│";
constexpr std::string_view glyph_turn = "╰";
constexpr std::string_view glyph_open = "╭";
constexpr std::string_view glyph_close = "╯";

constexpr std::uint8_t frame_colour = 246;
constexpr std::uint8_t margin_colour = 240;
constexpr std::uint8_t unlabelled_colour = 249;

// The terminator set index_source_text splits at; a CR followed by LF is joined there, not here.
bool is_terminator(char32_t c) noexcept {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Decimal digits of n, 1 for zero: 9 gives 1, 10 gives 2. Sizes the line-number margin.
std::size_t digit_count(std::size_t n) noexcept {
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

template <class Out>
void append_repeated(Out& out, std::string_view glyph, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) out.append(glyph);
}

// Writes fragments, wrapping each in its escape codes when colour is on.
class Painter {
public:
    Painter(text::TextBuffer& out, bool colour) noexcept : out_(out), colour_(colour) {}

    void plain(std::string_view text) { out_.append(text); }
    void spaces(std::size_t count) { out_.append(count, ' '); }

    void paint(std::uint8_t colour, std::string_view text) {
        if (!colour_) {
            out_.append(text);
            return;
        }
        // ESC[38;5;N m selects palette entry N as foreground and ESC[0m resets it, so each
        // fragment carries its own colour and none leaks into the next.
        out_.append("\x1b[38;5;");
        text::append_decimal(out_, colour);
        out_.push_back('m');
        out_.append(text);
        out_.append("\x1b[0m");
    }
    // One fragment per glyph.
    void paint_each(std::uint8_t colour, std::string_view glyph, std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) paint(colour, glyph);
    }
    void paint_red(std::string_view text) {
        if (!colour_) {
            out_.append(text);
            return;
        }
        out_.append("\x1b[31m");
        out_.append(text);
        out_.append("\x1b[0m");
    }

private:
    text::TextBuffer& out_;
    bool colour_;
};

// Character offset of a byte offset; past the text, the excess bytes count
// as characters so such offsets stay beyond `len`.
std::size_t char_offset(const SourceText& source, std::size_t byte) noexcept {
    // With 10 bytes and 8 characters, byte 12 gives 10, past len, so a label starting there is
    // dropped, while byte 10 gives 8, the end-of-text position.
    if (byte >= source.text.size()) return source.len + (byte - source.text.size());
    // The line before the first one starting after `byte` holds it; this takes a first line at
    // byte 0, as index_source_text builds it.
    const auto after = std::upper_bound(source.lines.begin(), source.lines.end(), byte,
                                        [](std::size_t b, const SourceLine& line) { return b < line.byte_offset; });
    const SourceLine& line = *(after - 1);
    std::size_t chars = line.offset;
    // A byte inside a character counts that character as preceding it.
    for (std::size_t at = line.byte_offset; at < byte; at += text::decode_utf8(source.text, at).length) ++chars;
    return chars;
}

// Index of the line holding character offset `x` (x <= len).
std::size_t line_of(const SourceText& source, std::size_t x) noexcept {
    const auto after = std::upper_bound(source.lines.begin(), source.lines.end(), x,
                                        [](std::size_t c, const SourceLine& line) { return c < line.offset; });
    return static_cast<std::size_t>(after - source.lines.begin()) - 1;
}

struct Retained {
    std::size_t start;
    std::size_t end;       // as drawn: a multi-line label is cut at its first line's end
    std::size_t full_end;  // as given, for the shown span
    const ReportLabel* label;
};

struct LineLabel {
    std::size_t start;
    std::size_t end;
    std::size_t column;
    const ReportLabel* label;
};

// The trimmed characters of one line, with their cell widths.
struct LineText {
    std::vector<char32_t> chars;

    // Past the trimmed text each position counts as one cell, so arrows can run beyond it. A tab
    // fills to the next multiple of 4 counted in characters: at index 5 it takes 3 cells.
    [[nodiscard]] std::size_t width(std::size_t i) const noexcept {
        if (i >= chars.size()) return 1;
        const char32_t c = chars[i];
        if (c == U'\t') return 4 - i % 4;
        if (text::unicode::is_white_space(c)) return 1;
        return text::unicode::display_width(c);
    }
};

LineText trimmed_line(const SourceText& source, const SourceLine& line) {
    LineText result;
    result.chars.reserve(line.char_len);
    const std::size_t stop = line.byte_offset + line.byte_len;
    for (std::size_t at = line.byte_offset; at < stop;) {
        const text::DecodedChar c = text::decode_utf8(source.text, at);
        result.chars.push_back(c.value);
        at += c.length;
    }
    // Terminators are white space too, so this drops them as well.
    while (!result.chars.empty() && text::unicode::is_white_space(result.chars.back())) result.chars.pop_back();
    return result;
}

// The label with the shortest span holding `position`, first in sorted order.
const LineLabel* innermost(const std::vector<LineLabel>& labels, std::size_t position) noexcept {
    const LineLabel* best = nullptr;
    for (const LineLabel& label : labels) {
        if (label.start > position || position >= label.end) continue;
        // Strict < keeps the earlier label on equal lengths, so the sorted order settles ties.
        if (best == nullptr || label.end - label.start < best->end - best->start) best = &label;
    }
    return best;
}

class ReportWriter {
public:
    ReportWriter(const SourceText& source, text::TextBuffer& out, bool colour) noexcept
        : source_(source), out_(out), paint_(out, colour) {}

    void write(const ErrorReport& report) {
        paint_.paint_red("Error:");
        paint_.plain(" \n");

        std::vector<Retained> retained;
        retained.reserve(report.labels.size());
        for (const ReportLabel& label : report.labels) {
            const std::size_t start = char_offset(source_, label.start);
            // A reversed span is read as the single position at its start.
            const std::size_t end = char_offset(source_, std::max(label.end, label.start));
            // A label is dropped without a mark when it starts past the text or ends more than one
            // character beyond it.
            if (start > source_.len || (start < end && end - 1 > source_.len)) continue;
            const std::size_t start_line = line_of(source_, start);
            std::size_t drawn_end = end;
            // A span crossing lines is drawn only on its start line, up to that line's end with
            // its terminator: on a line of characters 0..9, span 5..15 is drawn as 5..10 while
            // full_end keeps 15.
            if (start < end && line_of(source_, end - 1) != start_line) {
                const SourceLine& line = source_.lines[start_line];
                drawn_end = line.offset + line.char_len;
            }
            retained.push_back({start, drawn_end, end, &label});
        }
        if (retained.empty()) return;

        std::size_t span_start = retained.front().start;
        std::size_t span_end = retained.front().full_end;
        for (const Retained& label : retained) {
            span_start = std::min(span_start, label.start);
            span_end = std::max(span_end, label.full_end);
        }
        const std::size_t first_line = line_of(source_, span_start);
        // Shown lines run from the earliest start to the line of the last character of any span;
        // when the widest end equals the earliest start, that start's line is the last.
        const std::size_t last_line = line_of(source_, span_end > span_start ? span_end - 1 : span_start);
        margin_ = digit_count(last_line + 1);

        write_location(report);
        paint_.spaces(margin_ + 2);
        paint_.paint(frame_colour, glyph_bar);
        paint_.plain("\n");

        // Starts true so a first unlabelled run also gets its blank row; each run of unlabelled
        // lines then yields exactly one.
        bool after_source_row = true;
        std::vector<LineLabel> on_line;
        for (std::size_t index = first_line; index <= last_line; ++index) {
            const SourceLine& line = source_.lines[index];
            on_line.clear();
            for (const Retained& label : retained) {
                // Only labels whose drawn span lies within this line are listed. The column is the
                // span's middle from the line start: characters 4..9 of a line starting at 0 give
                // 4 + 5/2 = 6.
                if (line.offset <= label.start && label.end <= line.offset + line.char_len) {
                    const std::size_t middle = label.start + (label.end - label.start) / 2;
                    on_line.push_back({label.start, label.end, middle - line.offset, label.label});
                }
            }
            if (on_line.empty()) {
                if (after_source_row) write_blank_row();
                after_source_row = false;
                continue;
            }
            // Labels go by column, left to right; at one column the later-starting label comes
            // first, and the stable sort keeps the given order on full ties. This order decides
            // which label's rows come first.
            std::stable_sort(on_line.begin(), on_line.end(), [](const LineLabel& a, const LineLabel& b) {
                if (a.column != b.column) return a.column < b.column;
                return a.start > b.start;
            });
            write_line(index, line, on_line);
            after_source_row = true;
        }

        paint_.paint(frame_colour, closing_line());
        paint_.plain("\n");
    }

private:
    void write_location(const ErrorReport& report) {
        paint_.spaces(margin_ + 2);
        paint_.paint(frame_colour, glyph_open);
        paint_.paint(frame_colour, glyph_across);
        paint_.paint(frame_colour, "[");
        paint_.plain(" ");
        paint_.plain(report.source_id);
        paint_.plain(":");
        const std::size_t at = char_offset(source_, report.location);
        // Line and column are 1-based, the column counted in characters; a location past the text
        // shows ?:? instead.
        if (at > source_.len) {
            paint_.plain("?:?");
        } else {
            const std::size_t index = line_of(source_, at);
            text::append_decimal(out_, index + 1);
            paint_.plain(":");
            text::append_decimal(out_, at - source_.lines[index].offset + 1);
        }
        paint_.plain(" ");
        paint_.paint(frame_colour, "]");
        paint_.plain("\n");
    }

    [[nodiscard]] std::string closing_line() const {
        std::string line;
        append_repeated(line, glyph_across, margin_ + 2);
        line.append(glyph_close);
        return line;
    }

    void write_row_margin() {
        paint_.plain(" ");
        // One space, margin_ + 1 spaces, then the bar: the same column as in the source row, where
        // a space, the number padded to margin_ cells and another space come before it.
        std::string fragment(margin_ + 1, ' ');
        fragment.append(glyph_bar);
        paint_.paint(margin_colour, fragment);
        paint_.plain(" ");
    }

    void write_blank_row() {
        write_row_margin();
        paint_.plain("\n");
    }

    void write_line(std::size_t index, const SourceLine& line, const std::vector<LineLabel>& labels) {
        const LineText text = trimmed_line(source_, line);
        write_source_row(index, line, text, labels);
        std::size_t arrow = 0;
        // Rows run two positions past the furthest label end on the line, counted in characters
        // from its start: a label ending at character 7 gives 9, so every turned arrow reaches
        // past all underlines.
        for (const LineLabel& label : labels) arrow = std::max(arrow, label.end - line.offset);
        arrow += 2;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            // Each label takes two rows in sorted order: bars for it and the labels after it, then
            // its own turn toward its message.
            write_row_a(k, line, text, labels, arrow);
            write_row_b(labels[k], text, arrow);
        }
    }

    void write_source_row(std::size_t index, const SourceLine& line, const LineText& text,
                          const std::vector<LineLabel>& labels) {
        const std::size_t number = index + 1;
        std::string margin(margin_ - digit_count(number), ' ');
        text::append_decimal(margin, number);
        margin.append(" ");
        margin.append(glyph_bar);
        paint_.plain(" ");
        paint_.paint(frame_colour, margin);
        paint_.plain(" ");
        std::string glyph;
        for (std::size_t i = 0; i < text.chars.size(); ++i) {
            const char32_t c = text.chars[i];
            // Each character takes the colour of the innermost label covering it; a tab expands as
            // LineText::width counts it, other white space becomes one space.
            const LineLabel* owner = innermost(labels, line.offset + i);
            const std::uint8_t colour = owner != nullptr ? owner->label->colour : unlabelled_colour;
            if (c == U'\t') {
                paint_.paint_each(colour, " ", 4 - i % 4);
            } else if (text::unicode::is_white_space(c)) {
                paint_.paint(colour, " ");
            } else {
                glyph.clear();
                text::append_utf8(glyph, c);
                paint_.paint(colour, glyph);
            }
        }
        paint_.plain("\n");
    }

    void write_row_a(std::size_t k, const SourceLine& line, const LineText& text,
                     const std::vector<LineLabel>& labels, std::size_t arrow) {
        write_row_margin();
        for (std::size_t i = 0; i < arrow; ++i) {
            const std::size_t width = text.width(i);
            // Zero-width characters add no cell, so skipping them keeps these rows aligned with
            // the source row.
            if (width == 0) continue;
            const LineLabel* v = nullptr;
            // Bars come only from labels at index k or later, the first one at column i; labels
            // before k turned to their messages in earlier rows.
            for (std::size_t j = k; j < labels.size() && v == nullptr; ++j) {
                if (labels[j].column == i) v = &labels[j];
            }
            // Only the first row underlines: covered cells become ─ in the innermost label's
            // colour, and a bar meeting the underline becomes ┬ in its own label's colour.
            const LineLabel* u = k == 0 ? innermost(labels, line.offset + i) : nullptr;
            if (v != nullptr) {
                const std::uint8_t colour = v->label->colour;
                paint_.paint(colour, u != nullptr ? glyph_down : glyph_bar);
                paint_.paint_each(colour, u != nullptr ? glyph_across : " ", width - 1);
            } else if (u != nullptr) {
                paint_.paint_each(u->label->colour, glyph_across, width);
            } else {
                paint_.spaces(width);
            }
        }
        paint_.plain("\n");
    }

    void write_row_b(const LineLabel& label, const LineText& text, std::size_t arrow) {
        write_row_margin();
        const std::uint8_t colour = label.label->colour;
        for (std::size_t i = 0; i < arrow; ++i) {
            const std::size_t width = text.width(i);
            if (width == 0) continue;
            // Spaces before the column, ╰ at it, then ─ out to the arrow end, where the message
            // follows.
            if (i < label.column) {
                paint_.spaces(width);
            } else if (i == label.column) {
                paint_.paint(colour, glyph_turn);
                paint_.paint_each(colour, glyph_across, width - 1);
            } else {
                paint_.paint_each(colour, glyph_across, width);
            }
        }
        paint_.plain(" ");
        paint_.plain(label.label->message);
        paint_.plain("\n");
    }

    const SourceText& source_;
    text::TextBuffer& out_;
    Painter paint_;
    std::size_t margin_ = 1;
};

}  // namespace

SourceText index_source_text(std::string_view text) {
    SourceText source;
    source.text = text;
    SourceLine line;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size();) {
        const text::DecodedChar c = text::decode_utf8(text, at);
        at += c.length;
        ++chars;
        ++line.char_len;
        line.byte_len += c.length;
        if (!is_terminator(c.value)) continue;
        // The LF after a CR joins the same line, counted as one more character and byte, so "\r\n"
        // ends one line.
        if (c.value == U'\r' && at < text.size() && text[at] == '\n') {
            ++at;
            ++chars;
            ++line.char_len;
            ++line.byte_len;
        }
        source.lines.push_back(line);
        line = SourceLine{chars, 0, at, 0};
    }
    // A last line without terminator is kept, and an empty text still gets one empty line so
    // lookups always find one; a text ending in a terminator gets no empty line after it.
    if (line.char_len > 0 || source.lines.empty()) source.lines.push_back(line);
    source.len = chars;
    return source;
}

std::string write_report(const ErrorReport& report, const SourceText& source, bool colour) {
    // Every line lookup needs at least one line; a hand-made index may lack it.
    if (source.lines.empty()) return write_report(report, index_source_text(source.text), colour);
    // Built on the stack; the text that is kept is allocated once, at its size.
    text::InlineText<2048> out;
    ReportWriter(source, out, colour).write(report);
    return std::string(out.view());
}

}  // namespace tarvo::package::version
