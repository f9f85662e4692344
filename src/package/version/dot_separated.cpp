/*
 * Reads, prints, compares and orders dot-separated lists of parts made of ASCII letters, digits
 * and '-'. The list rule runs on either kind of run and keeps only the matched slice of text;
 * parts are cut from that slice only after the whole text has matched. run_dot_separated requires
 * the list to reach the end of the text, and parse_dot_separated turns the grammar's one error
 * into a report. Printing, equality and ordering all go through the shared part-list functions.
 */
#include "package/version/dot_separated.hpp"

#include <algorithm>

namespace tarvo::package::version {

bool display_dot_separated(const DotSeparated& value, text::TextSink& sink) { return write_joined(value.parts, sink); }

bool debug_dot_separated(const DotSeparated& value, text::TextSink& sink) {
    return sink.write("DotSeparated { parts: ") && write_part_list_debug(value.parts, sink) && sink.write(" }");
}

bool equal_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept {
    return equal_part_lists(a.parts, b.parts);
}

int compare_dot_separated(const DotSeparated& a, const DotSeparated& b) noexcept {
    return compare_part_lists(a.parts, b.parts);
}

PartList MatchedList::parts() const {
    PartList parts;
    append_parts(parts);
    return parts;
}

void MatchedList::append_parts(PartList& out) const {
    // The rule matched single dots between non-empty parts, so a plain cut is exact.
    if (!text.empty()) out.append_split(text, '.');
}

template <RuleRun Run>
MatchedList parse_dot_separated_list(const DotSeparatedListRule& rule, Run& run) {
    // The match is the text between this start and wherever the cursor stops.
    const std::size_t start = run.cursor();
    const auto part_char = [&] { return grammar::test_set(run, rule.part_char) >= 0; };
    // A part needs at least one character, so a dot with no part after it is given back. For
    // example, "1..2" matches only "1".
    const auto part = [&] { return grammar::repeat(run, part_char) > 0; };
    run.run_labelled(rule.label, [&] { return grammar::separated(run, rule.separator, part); });
    return {run.text().substr(start, run.cursor() - start)};
}
TARVO_INSTANTIATE_RULE(MatchedList, parse_dot_separated_list, const DotSeparatedListRule&);

text::Result<DotSeparated, GrammarError> run_dot_separated(std::string_view text) {
    constexpr DotSeparatedListRule rule = build_dot_separated_list_parser();
    return grammar::recognise_or_explain<DotSeparated>(text, [&](auto& run) -> grammar::Pass<DotSeparated> {
        const MatchedList list = parse_dot_separated_list(rule, run);
        // Text left after the list gives an empty pass, which makes recognise_or_explain run the
        // rule again on a GrammarRun to explain the refusal.
        if (!run.check_end()) return {};
        return {DotSeparated{list.parts()}, nullptr};
    });
}

text::Result<DotSeparated, ParseError> parse_dot_separated(std::string_view text) {
    return grammar::to_parse_result(text, run_dot_separated(text), dot_separated_source_id);
}

}  // namespace tarvo::package::version
