/*
 * Turns one GrammarError into a ParseError: a rendered report, coloured or not, plus a demangled
 * call stack when environment switches ask for it. The capture decision is taken once per process
 * and kept in capture_decision. ParseError::text joins message and stack and drops trailing white
 * space.
 */
#include "package/version/parse_error.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "package/version/report_colour.hpp"
#include "text/digits.hpp"
#include "text/process_setting.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace tarvo::package::version {

namespace {

text::DecidedOnce capture_decision;

// backtrace_symbols and __cxa_demangle return malloc'd memory, which must go back through free.
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

// "binary(mangled+0x1f) [0x...]" with the mangled name made readable.
std::string readable_frame(std::string_view frame) {
    const std::size_t open = frame.find('(');
    const std::size_t plus = open == std::string_view::npos ? open : frame.find_first_of("+)", open);
    // No '(' or an empty name, as in "bin(+0x10)", leaves the frame unchanged.
    if (plus == std::string_view::npos || plus == open + 1) return std::string(frame);
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
    // A name that does not demangle gives a nonzero status and keeps the raw frame.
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
    // Trimming starts at the backtrace section, so white space that ends the message itself is
    // kept.
    const std::size_t section = out.size();
    out.append("\n\nStack backtrace:\n");
    out.append(*backtrace);
    std::size_t keep = section;
    // keep ends just past the last non-white-space character, so the last frame's newline is cut.
    for (std::size_t at = section; at < out.size();) {
        const text::DecodedChar c = text::decode_utf8(out, at);
        at += c.length;
        if (!text::unicode::is_white_space(c.value)) keep = at;
    }
    out.resize(keep);
    return out;
}

std::optional<ErrorReport> build_error_report(std::span<const GrammarError> errors, std::string_view source_id) {
    if (errors.empty()) return std::nullopt;
    ErrorReport report;
    report.source_id = std::string(source_id);
    report.location = errors.front().start;
    report.labels.reserve(errors.size());
    LabelColourSequence colours;
    for (const GrammarError& error : errors) {
        // Each label takes the next colour in the sequence.
        report.labels.push_back({error.start, error.end, error.message(), colours.next()});
    }
    return report;
}


ParseError make_parse_error(std::string_view text, const GrammarError& error, std::string_view source_id) {
    return make_parse_error(text, error, source_id, report_colour_enabled());
}

ParseError make_parse_error(std::string_view text, const GrammarError& error, std::string_view source_id,
                            bool colour) {
    // One error makes one label, so there is always a report.
    const std::optional<ErrorReport> report = build_error_report({&error, 1}, source_id);
    ParseError failed;
    failed.message = write_report(*report, index_source_text(text), colour);
    if (stack_capture_enabled()) failed.backtrace = capture_stack();
    return failed;
}

bool decide_stack_capture(std::optional<std::string_view> lib_switch,
                          std::optional<std::string_view> general_switch) noexcept {
    // TARVO_LIB_BACKTRACE is checked first; the first value that is set and valid UTF-8 decides,
    // with "0" meaning off and anything else, even empty, meaning on. So lib "0" with general "1"
    // gives false, and a lib value that is not UTF-8 defers to the general one.
    for (const auto& value : {lib_switch, general_switch}) {
        if (value && text::is_utf8(*value)) return *value != "0";
    }
    return false;
}

bool stack_capture_enabled() noexcept {
    return capture_decision.get([] {
        return decide_stack_capture(text::environment("TARVO_LIB_BACKTRACE"), text::environment("TARVO_BACKTRACE"));
    });
}

// Kept out of line so that it is a frame of its own, the one the loop skips.
[[gnu::noinline]] std::string capture_stack() {
    constexpr int max_frames = 128;
    void* frames[max_frames];
    const int count = ::backtrace(frames, max_frames);
    const std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(frames, count));
    // A null symbol table is reported as an allocation failure.
    if (symbols == nullptr) throw std::bad_alloc();
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        // Numbers count from 0 for the caller and are padded to width 4, so frame 1 becomes "   0:
        // ".
        const text::ShortText<20> number = text::decimal(i - 1);
        if (number.view().size() < 4) out.append(4 - number.view().size(), ' ');
        out.append(number.view());
        out.append(": ");
        out.append(readable_frame(symbols.get()[i]));
        out.push_back('\n');
    }
    return out;
}

}  // namespace tarvo::package::version
