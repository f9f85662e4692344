/*
 * Turns a Record into its multi-line text and writes it to the shared standard-output writer. The
 * headline holds the timestamp, level, target and fields, the location line holds file, line and
 * thread number, each span gets a line, and an empty line closes the record. Styler appends its
 * ANSI codes into the same string as the text, so each style, text and reset call lands in output
 * order. When a field list cannot be formatted, LogOutput::write sends a notice with the record's
 * name and field names instead. When writing fails, the failure goes to standard error through
 * notify.
 */
#include "logging/log_output.hpp"

#include <unistd.h>

#include <string_view>

#include "logging/field_format.hpp"
#include "logging/style.hpp"
#include "logging/thread_number.hpp"
#include "text/digits.hpp"
#include "text/quote.hpp"

namespace tarvo::logging {

namespace {

// `fields_written` carries out what append_fields returned; the headline is still closed with a
// reset and a line feed when it is false, because the caller then throws the whole text away.
void append_headline(std::string& out, const Record& record, const Styler& styler,
                     const std::optional<WallTime>& now, bool& fields_written) {
    out += "  ";
    styler.dimmed();
    append_timestamp(out, now);
    styler.reset();
    out += ' ';
    styler.level();
    out += level_word(record.level);
    styler.reset();
    out += ' ';
    styler.bold_level();
    out += record.target;
    styler.reset();
    // The level colour is switched on again after the bold target, so ": " and the start of the
    // fields are in the level colour until the reset below.
    styler.level();
    out += ": ";
    fields_written = append_fields(out, record.fields, styler);
    styler.reset();
    out += '\n';
}

void append_location(std::string& out, const Record& record, const Styler& styler, std::uint64_t thread_number) {
    out += "    ";
    if (record.file) {
        styler.dimmed_italic();
        out += "at";
        styler.reset();
        out += ' ';
        out += *record.file;
        if (record.line) {
            out += ':';
            text::append_decimal(out, *record.line);
        }
        out += ' ';
    }
    styler.dimmed_italic();
    out += "on";
    styler.reset();
    out += " ThreadId(";
    text::append_decimal(out, thread_number);
    out += ")\n";
}

// Fields are formatted into their own string first, so " with " is written only when they produced
// some text. The span Styler has an empty level code, so only bold and dimmed italic show here.
bool append_span(std::string& out, const SpanContext& span, bool colour) {
    const Styler styler(out, colour, {});
    out += "    ";
    styler.dimmed_italic();
    out += "in";
    styler.reset();
    out += ' ';
    out += span.target;
    out += "::";
    styler.bold();
    out += span.name;
    styler.reset();
    std::string fields;
    if (!append_fields(fields, span.fields, Styler(fields, colour, {}))) {
        return false;
    }
    if (!fields.empty()) {
        out += ' ';
        styler.dimmed_italic();
        out += "with";
        styler.reset();
        out += ' ';
        out += fields;
    }
    out += '\n';
    return true;
}

// One notice line and an empty line on standard error; its own failure has
// nowhere left to go.
void notify(std::string_view what, const WriteError& error) {
    std::string notice = "tarvo: ";
    notice += what;
    notice += ": ";
    notice += error.text();
    notice += "\n\n";
    // The notice ends in line feeds, so this local writer sends all of it at once and nothing is
    // left waiting in its buffer when it goes out of scope.
    LineWriter standard_error(STDERR_FILENO);
    static_cast<void>(standard_error.write(notice));
}

}  // namespace

std::optional<std::string> format_record(const Record& record, bool colour, const std::optional<WallTime>& now,
                                         std::uint64_t thread_number) {
    std::string out;
    const Styler styler(out, colour, level_colour(record.level));
    bool fields_written = false;
    append_headline(out, record, styler, now, fields_written);
    // A failed field formatting discards the partly built text instead of returning it.
    if (!fields_written) {
        return std::nullopt;
    }
    append_location(out, record, styler, thread_number);
    // Spans are written in the record's order, innermost first.
    for (const SpanContext& span : record.spans) {
        if (!append_span(out, span, colour)) {
            return std::nullopt;
        }
    }
    out += '\n';
    return out;
}

// Only the field names are written, each quoted through a sink over `out`; the values are left
// out, since formatting one of them may be what failed.
std::string format_failure_text(const Record& record) {
    std::string out = "Unable to format the following event. Name: ";
    out += record.name;
    out += "; Fields: [";
    text::TextSink sink(out);
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i != 0) {
            out += ", ";
        }
        static_cast<void>(text::write_quoted(record.fields[i].name, sink));
    }
    out += "]\n";
    return out;
}

void LogOutput::write(const Record& record) const {
    // A record below the minimum returns before the clock is read or anything is formatted.
    if (!enabled(record.level)) {
        return;
    }
    const std::optional<std::string> text =
        format_record(record, colour_, read_wall_clock(), current_thread_number());
    if (!text) {
        if (std::optional<WriteError> failed = destination_->write(format_failure_text(record))) {
            notify("could not write the notice of a log event that failed to format", *failed);
        }
        return;
    }
    if (std::optional<WriteError> failed = destination_->write(*text)) {
        notify("a log event was not written to standard output", *failed);
    }
}

}  // namespace tarvo::logging
