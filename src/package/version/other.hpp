#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "package/version/grammar.hpp"
#include "package/version/grammar_error.hpp"
#include "package/version/parse_error.hpp"
#include "package/version/result.hpp"
#include "package/version/text_sink.hpp"

namespace tarvo::package::version {

struct Other {
    std::string value;
};

[[nodiscard]] bool display_other(const Other& value, TextSink& sink);
[[nodiscard]] bool debug_other(const Other& value, TextSink& sink);

[[nodiscard]] bool equal_other(const Other& a, const Other& b) noexcept;
[[nodiscard]] int compare_other(const Other& a, const Other& b) noexcept;

[[nodiscard]] Result<Other, ParseError> parse_other(std::string_view text);
// The same, with the grammar's one error in place of the report.
[[nodiscard]] Result<Other, GrammarError> run_other(std::string_view text);

// An identifier from the cursor: XID_Start or '_', then any XID_Continue
// characters. The matched text is a view of the run's text.
template <class Run>
[[nodiscard]] std::optional<std::string_view> identifier(Run& run);
extern template std::optional<std::string_view> identifier(GrammarRun&);
extern template std::optional<std::string_view> identifier(grammar::Recognizer&);

}  // namespace tarvo::package::version
