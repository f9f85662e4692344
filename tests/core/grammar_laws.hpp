#pragma once

// Laws that hold for every text, shared by the core tests and the fuzz
// target: lists and identifiers display as the text they came from, a
// SemVer's display text parses back to the same value, Version picks the
// first of the three kinds that parses, and its error lies where the furthest
// of them failed. Each check returns the first law broken, or nothing.

#include <algorithm>
#include <string>
#include <string_view>

#include "package/version/mod.hpp"
#include "text/utf8.hpp"

namespace tarvo_test {

using namespace tarvo::package::version;
using namespace tarvo::text;

template <class T, class Write>
inline std::string text_of(const T& value, Write write) {
    std::string out;
    TextSink sink(out);
    (void)write(value, sink);
    return out;
}

inline std::string debug_of(const Version& v) { return debug_version_text(v); }
inline std::string debug_of(const SemVer& v) { return text_of(v, debug_semver); }
inline std::string debug_of(const DotSeparated& v) { return text_of(v, debug_dot_separated); }
inline std::string debug_of(const Other& v) { return text_of(v, debug_other); }

inline bool is_number_error(const GrammarError& e) {
    return e.expected.size() == 1 && e.expected[0].kind == ExpectedPattern::Kind::label &&
           e.expected[0].label() == "integer up to 4294967295";
}

// Every error spans a character of the text, or its end, and expects something.
inline std::string error_law(std::string_view text, const GrammarError& e) {
    if (e.start > e.end || e.end > text.size()) return "span out of the text";
    if (e.expected.empty()) return "nothing expected";
    return {};
}

// The first law the text breaks, or nothing.
inline std::string broken_law(std::string_view text) {
    const auto semver = run_semver(text);
    const auto list = run_dot_separated(text);
    const auto other = run_other(text);
    const auto version = run_version(text);

    if (list && text_of(*list, display_dot_separated) != text) return "DotSeparated does not display as its text";
    if (other && text_of(*other, display_other) != text) return "Other does not display as its text";
    if (semver) {
        const std::string shown = text_of(*semver, display_semver);
        const auto again = run_semver(shown);
        if (!again || !equal_semver(*again, *semver) || debug_of(*again) != debug_of(*semver)) {
            return "SemVer display text \"" + shown + "\" does not parse back to the same value";
        }
    }

    if (semver || list || other) {
        if (!version) return "Version fails where a kind parses";
        const std::string want = semver ? "Version::" + debug_of(*semver)
                                 : list ? "Version::" + debug_of(*list)
                                        : "Version::" + debug_of(*other);
        if (debug_of(*version) != want) return "Version holds " + debug_of(*version) + ", not " + want;
        if (text_of(*version, display_version) != (semver ? text_of(*semver, display_semver) : std::string(text))) {
            return "Version displays differently from its kind";
        }
        return {};
    }

    if (version) return "Version parses where no kind does";
    const GrammarError& e = version.error();
    for (const GrammarError* part : {&semver.error(), &list.error(), &other.error(), &e}) {
        if (std::string broken = error_law(text, *part); !broken.empty()) return broken + ": " + part->message();
    }
    if (is_number_error(semver.error())) {
        if (e.start != semver.error().start || e.end != semver.error().end || e.message() != semver.error().message()) {
            return "Version does not report the number's error: " + e.message();
        }
        return {};
    }
    // The Version error is where the furthest alternative failed, and says
    // everything each of them expected there.
    const std::size_t furthest = std::max({semver.error().start, list.error().start, other.error().start});
    if (e.start != furthest) return "Version error at " + std::to_string(e.start) + ", not " + std::to_string(furthest);
    for (const GrammarError* part : {&semver.error(), &list.error(), &other.error()}) {
        if (part->start != furthest) continue;
        for (const ExpectedPattern& item : part->expected) {
            if (!e.expected.contains(item)) return "Version error lacks an item of: " + part->message();
        }
    }
    return {};
}

inline bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const DecodedChar c = decode_utf8(text, at);
        if (c.value == U'\uFFFD' && c.length == 1) return false;
        at += c.length;
    }
    return true;
}

// The reports of the parse entries that fail on the text: valid UTF-8 always,
// and, for a UTF-8 text, the header line first and a line feed last.
inline std::string broken_report(std::string_view text) {
    const bool utf8_text = is_utf8(text);
    const auto check = [&](const auto& result) -> std::string {
        if (result) return {};
        const std::string report = result.error().text();
        if (!is_utf8(report)) return "report is not UTF-8:\n" + report;
        if (utf8_text && (report.rfind("Error: \n", 0) != 0 || report.back() != '\n')) {
            return "malformed report:\n" + report;
        }
        return {};
    };
    for (std::string broken : {check(parse_semver(text)), check(parse_dot_separated(text)), check(parse_other(text)),
                               check(parse_version(text))}) {
        if (!broken.empty()) return broken;
    }
    return {};
}

}  // namespace tarvo_test
