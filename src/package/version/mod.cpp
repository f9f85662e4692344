#include "package/version/mod.hpp"

namespace tarvo::package::version {

bool display_version(const Version& value, text::TextSink& sink) {
    return std::visit(
        [&](const auto& held) { return ValueTraits<std::decay_t<decltype(held)>>::display(held, sink); }, value.value);
}

bool debug_version(const Version& value, text::TextSink& sink) {
    return sink.write("Version::") &&
           std::visit([&](const auto& held) { return ValueTraits<std::decay_t<decltype(held)>>::debug(held, sink); },
                      value.value);
}

std::string debug_version_text(const Version& value) {
    std::string out;
    text::TextSink sink(out);
    (void)debug_version(value, sink);
    return out;
}

Version clone_version(const Version& value) { return value; }

bool equal_version(const Version& a, const Version& b) noexcept {
    if (a.value.index() != b.value.index()) return false;
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            return ValueTraits<Held>::equal(held, *std::get_if<Held>(&b.value));
        },
        a.value);
}

int compare_version(const Version& a, const Version& b) noexcept {
    // Kinds rank in declaration order before their contents count.
    if (a.value.index() != b.value.index()) return a.value.index() < b.value.index() ? -1 : 1;
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            return ValueTraits<Held>::compare(held, *std::get_if<Held>(&b.value));
        },
        a.value);
}

namespace {

// What the alternatives made of a text: the first kind that matched, if any,
// and whether SemVer failed only on a number's size.
struct DetectedKind {
    std::optional<Version> value;
    std::optional<ReadNumber> too_large;
};

// The alternatives in order over one run, each from 0 and each to the end;
// on a GrammarRun the pending error carries over from one to the next, so
// the furthest failure of any is the one that stays.
template <RuleRun Run>
DetectedKind detect_kind(const VersionRule& rule, Run& run) {
    SemVerText semver = parse_semver_text(rule.semver, run);
    if (semver.value) return {Version{std::move(*semver.value)}, std::nullopt};

    run.set_cursor(0);
    const MatchedList list = parse_dot_separated_list(rule.list, run);
    if (run.check_end()) return {Version{DotSeparated{list.parts()}}, std::nullopt};

    run.set_cursor(0);
    const std::optional<std::string_view> name = identifier(run);
    if (name && run.check_end()) return {Version{Other{std::string(*name)}}, std::nullopt};
    return {std::nullopt, semver.too_large};
}

}  // namespace

text::Result<Version, GrammarError> run_version(std::string_view text) {
    constexpr VersionRule rule = build_version_parser();
    return grammar::recognise_or_explain<Version>(text, [&](auto& run) -> grammar::Pass<Version> {
        DetectedKind detected = detect_kind(rule, run);
        // A text that failed only on a number's size is reported for that.
        if (detected.too_large && !detected.value) {
            return {std::nullopt, std::make_unique<GrammarError>(number_too_large_error(text, *detected.too_large))};
        }
        return {std::move(detected.value), nullptr};
    });
}

text::Result<Version, ParseError> parse_version(std::string_view text) {
    return grammar::to_parse_result(text, run_version(text), version_source_id);
}

}  // namespace tarvo::package::version
