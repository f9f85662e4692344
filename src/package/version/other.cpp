/*
 * Defines the Other version kind, a single identifier, and the identifier rule that Version's
 * detection also uses. Display writes the text as it is, debug quotes it, and equality and order
 * go through equal_texts and compare_texts. run_other needs the identifier to reach the end of the
 * text, and parse_other turns its error into a report.
 */
#include "package/version/other.hpp"

#include "package/version/grammar.hpp"
#include "package/version/parts.hpp"
#include "text/quote.hpp"
#include "text/unicode.hpp"

namespace tarvo::package::version {

bool display_other(const Other& value, text::TextSink& sink) { return sink.write(value.value); }

bool debug_other(const Other& value, text::TextSink& sink) {
    return sink.write("Other { value: ") && text::write_quoted(value.value, sink) && sink.write(" }");
}

bool equal_other(const Other& a, const Other& b) noexcept { return equal_texts(a.value, b.value); }

int compare_other(const Other& a, const Other& b) noexcept { return compare_texts(a.value, b.value); }

namespace {

constexpr std::string_view identifier_label = "identifier";

bool is_start(char32_t c) noexcept {
    // Below 0x80 only ASCII letters and '_' may start, so a leading digit, as in "1a", fails here.
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return text::unicode::is_xid_start(c);
}

bool is_continue(char32_t c) noexcept {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return text::unicode::is_xid_continue(c);
}

}  // namespace

template <RuleRun Run>
std::optional<std::string_view> identifier(Run& run) {
    const std::size_t start = run.cursor();
    // Each character test is labelled on its own, so every failure expects "identifier".
    if (!grammar::test_class(run, is_start, identifier_label)) return std::nullopt;
    (void)grammar::repeat(run, [&] { return grammar::test_class(run, is_continue, identifier_label); });
    // Started at 0 over "rc_2", the cursor ends at 4 and the view is "rc_2"; it lives only as long
    // as the run's text.
    return run.text().substr(start, run.cursor() - start);
}
TARVO_INSTANTIATE_RULE(std::optional<std::string_view>, identifier);

text::Result<Other, GrammarError> run_other(std::string_view text) {
    return grammar::recognise_or_explain<Other>(text, [](auto& run) -> grammar::Pass<Other> {
        const std::optional<std::string_view> name = identifier(run);
        // "rc-1" stops at '-', so check_end records end of input expected at 2 and the parse
        // fails.
        if (!name || !run.check_end()) return {};
        return {Other{std::string(*name)}, nullptr};
    });
}

text::Result<Other, ParseError> parse_other(std::string_view text) {
    return grammar::to_parse_result(text, run_other(text), other_source_id);
}

}  // namespace tarvo::package::version
