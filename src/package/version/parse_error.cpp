#include "package/version/parse_error.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "package/version/process_setting.hpp"
#include "package/version/report_colour.hpp"
#include "package/version/unicode.hpp"
#include "package/version/utf8.hpp"

namespace tarvo::package::version {

namespace {

DecidedOnce capture_decision;

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

// "binary(mangled+0x1f) [0x...]" with the mangled name made readable.
std::string readable_frame(std::string_view frame) {
    const std::size_t open = frame.find('(');
    const std::size_t plus = open == std::string_view::npos ? open : frame.find_first_of("+)", open);
    if (plus == std::string_view::npos || plus == open + 1) return std::string(frame);
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
    if (status != 0 || name == nullptr) return std::string(frame);
    std::string out(frame.substr(0, open + 1));
    out.append(name.get());
    out.append(frame.substr(plus));
    return out;
}

}  // namespace

std::string ParseError::text() const {
    std::string out = message;
    if (!backtrace) return out;
    const std::size_t section = out.size();
    out.append("\n\nStack backtrace:\n");
    out.append(*backtrace);
    std::size_t keep = section;
    for (std::size_t at = section; at < out.size();) {
        const DecodedChar c = decode_utf8(out, at);
        at += c.length;
        if (!unicode::is_white_space(c.value)) keep = at;
    }
    out.resize(keep);
    return out;
}

std::optional<ErrorReport> build_error_report(std::span<const GrammarError> errors, std::string_view source_id) {
    if (errors.empty()) return std::nullopt;
    ErrorReport report;
    report.kind = ReportKind::error;
    report.source_id = std::string(source_id);
    report.location = {errors.front().start, errors.front().end};
    report.labels.reserve(errors.size());
    LabelColourSequence colours;
    for (const GrammarError& error : errors) {
        report.labels.push_back({error.start, error.end, error.message(), colours.next()});
    }
    return report;
}

std::string render_error_report(const ErrorReport& report, const SourceText& source) {
    return write_report(report, source);
}

ParseError make_parse_error(std::string_view text, std::vector<GrammarError> errors, std::string_view source_id) {
    const SourceText source = index_source_text(text);
    std::optional<ErrorReport> report = build_error_report(errors, source_id);
    if (!report) {
        // Not reachable from the grammars; a report without labels is its header alone.
        report.emplace();
        report->source_id = std::string(source_id);
    }
    ParseError error;
    error.message = render_error_report(*report, source);
    if (stack_capture_enabled()) error.backtrace = capture_stack();
    return error;
}

bool decide_stack_capture(std::optional<std::string_view> lib_switch,
                          std::optional<std::string_view> general_switch) noexcept {
    for (const auto& value : {lib_switch, general_switch}) {
        if (value && is_utf8(*value)) return *value != "0";
    }
    return false;
}

bool stack_capture_enabled() noexcept {
    return capture_decision.get(
        [] { return decide_stack_capture(environment("TARVO_LIB_BACKTRACE"), environment("TARVO_BACKTRACE")); });
}

[[gnu::noinline]] std::string capture_stack() {
    constexpr int max_frames = 128;
    void* frames[max_frames];
    const int count = ::backtrace(frames, max_frames);
    const std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(frames, count));
    if (symbols == nullptr) throw std::bad_alloc();
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        const std::string number = std::to_string(i - 1);
        if (number.size() < 4) out.append(4 - number.size(), ' ');
        out.append(number);
        out.append(": ");
        out.append(readable_frame(symbols.get()[i]));
        out.push_back('\n');
    }
    return out;
}

}  // namespace tarvo::package::version
