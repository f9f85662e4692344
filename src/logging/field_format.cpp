/*
 * Writes a record's fields into one line of text. append_fields walks the list, skips hidden
 * fields, writes the message as its bare escaped value and every other field as a styled name, ":
 * " and its value; errors get their message and a ".sources" list of causes, other values their
 * debug form. The Styler is called around each name to switch bold level styling on and back to
 * the plain level style.
 */
#include "logging/field_format.hpp"

#include <string_view>
#include <type_traits>

#include "logging/escape.hpp"
#include "text/digits.hpp"
#include "text/quote.hpp"

namespace tarvo::logging {

namespace {

// Compared against the name before the raw prefix is removed, so a field "r#message" is written as
// an ordinary "message: " field.
constexpr std::string_view message_name = "message";
constexpr std::string_view hidden_prefix = "log.";
constexpr std::string_view raw_prefix = "r#";

void append_bytes(std::string& out, const Bytes& bytes) {
    out += '[';
    for (std::size_t i = 0; i < bytes.data.size(); ++i) {
        if (i != 0) {
            out += ' ';
        }
        // High nibble first, so a byte 0xA5 writes the digits at indices 10 and 5.
        out += text::hex_digits[bytes.data[i] >> 4];
        out += text::hex_digits[bytes.data[i] & 0xF];
    }
    out += ']';
}

// The debug form of every value but an error.
bool append_debug(std::string& out, const FieldValue& value) {
    return std::visit(
        [&](const auto& held) -> bool {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                text::TextSink sink(out);
                return text::write_quoted(held, sink);
            } else if constexpr (std::is_same_v<T, bool>) {
                out += held ? "true" : "false";
                return true;
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
                text::append_decimal(out, held);
                return true;
            } else if constexpr (std::is_same_v<T, Bytes>) {
                append_bytes(out, held);
                return true;
            } else if constexpr (std::is_same_v<T, DebugValue>) {
                // A DebugValue with no writer function counts as a failed debug form.
                return held.write && held.write(out);
            } else {
                static_assert(std::is_same_v<T, ErrorValue>);
                return false;  // errors have their own form
            }
        },
        value);
}

// The suffix is styled with the name, so "err.sources" is bold as one word.
void append_name(std::string& out, std::string_view name, std::string_view suffix, const Styler& styler) {
    styler.bold_level();
    out += name;
    out += suffix;
    styler.reset();
    styler.level();
}

// The error's text, then its causes under "{name}.sources".
void append_error(std::string& out, std::string_view name, const ErrorValue& error, const Styler& styler) {
    // Error messages are escaped, not quoted, so they appear bare: "err: failed, err.sources: [a,
    // b]".
    append_escaped(out, error.message);
    if (error.causes.empty()) {
        return;
    }
    out += ", ";
    append_name(out, name, ".sources", styler);
    out += ": [";
    for (std::size_t i = 0; i < error.causes.size(); ++i) {
        if (i != 0) {
            out += ", ";
        }
        append_escaped(out, error.causes[i]);
    }
    out += ']';
}

bool append_message(std::string& out, const FieldValue& value, const Styler& styler) {
    styler.level();
    if (const auto* text = std::get_if<std::string>(&value)) {
        append_escaped(out, *text);
        return true;
    }
    if (const auto* error = std::get_if<ErrorValue>(&value)) {
        append_error(out, message_name, *error, styler);
        return true;
    }
    // Written into its own buffer first so the whole debug form can be escaped before it joins
    // `out`; on failure `out` gains nothing from this value.
    std::string debug;
    if (!append_debug(debug, value)) {
        return false;
    }
    append_escaped(out, debug);
    return true;
}

}  // namespace

bool append_fields(std::string& out, const FieldList& fields, const Styler& styler) {
    bool first = true;
    for (const Field& field : fields) {
        std::string_view name = field.name;
        // Hidden fields are skipped before the separator, so they never leave a stray ", ".
        if (name.starts_with(hidden_prefix)) {
            continue;
        }
        if (!first) {
            out += ", ";
        }
        first = false;
        if (name == message_name) {
            if (!append_message(out, field.value, styler)) {
                return false;
            }
            continue;
        }
        if (name.starts_with(raw_prefix)) {
            name.remove_prefix(raw_prefix.size());
        }
        append_name(out, name, {}, styler);
        out += ": ";
        // An error is written under its own name after the raw prefix is dropped, so "r#err" gives
        // "err.sources".
        if (const auto* error = std::get_if<ErrorValue>(&field.value)) {
            append_error(out, name, *error, styler);
        } else if (!append_debug(out, field.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvo::logging
