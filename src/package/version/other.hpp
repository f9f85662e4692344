#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "package/version/grammar.hpp"
#include "package/version/grammar_error.hpp"
#include "package/version/parse_error.hpp"
#include "text/result.hpp"
#include "text/text_sink.hpp"

namespace tarvo::package::version {

struct Other {
    std::string value;
};

[[nodiscard]] bool display_other(const Other& value, text::TextSink& sink);
[[nodiscard]] bool debug_other(const Other& value, text::TextSink& sink);

[[nodiscard]] bool equal_other(const Other& a, const Other& b) noexcept;
[[nodiscard]] int compare_other(const Other& a, const Other& b) noexcept;

[[nodiscard]] text::Result<Other, ParseError> parse_other(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] text::Result<Other, GrammarError> run_other(std::string_view text);

// An identifier from the cursor: XID_Start or '_', then any XID_Continue
// characters. The matched text is a view of the run's text.
template <RuleRun Run>
[[nodiscard]] std::optional<std::string_view> identifier(Run& run);

}  // namespace tarvo::package::version
