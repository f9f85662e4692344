// The cost of a failed parse's report, and of the error bookkeeping that a
// successful parse pays on the way.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "package/version/grammar_run.hpp"
#include "package/version/parse_error.hpp"
#include "package/version/report.hpp"

namespace {

using namespace tarvo::package::version;

ErrorReport semver_1_2_report() {
    ErrorReport report;
    report.source_id = std::string(semver_source_id);
    report.location = 3;
    report.labels.push_back({3, 3, "found end of input expected digit, or '.'", 201});
    return report;
}

void BM_WriteReport_SemVer_1_2(benchmark::State& state) {
    const ErrorReport report = semver_1_2_report();
    const SourceText source = index_source_text("1.2");
    for (auto _ : state) {
        std::string text = write_report(report, source, false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteReport_SemVer_1_2);

// Index, build, render and wrap, as a parse entry pays it.
void BM_MakeParseError_SemVer_1_2(benchmark::State& state) {
    GrammarError error;
    error.start = 3;
    error.end = 3;
    error.expected = {ExpectedPattern::of_label("digit"), ExpectedPattern::of_character('.')};
    for (auto _ : state) {
        ParseError failed = make_parse_error("1.2", error, semver_source_id);
        benchmark::DoNotOptimize(failed);
    }
}
BENCHMARK(BM_MakeParseError_SemVer_1_2);

// The recording pattern of the SemVer grammar over "123.45.6": labelled
// integers whose digit tests record their label directly, each repetition
// ending in a failed digit test, then a failed '-' and '+' and the end check.
// Every error is dropped at the end.
bool digits(GrammarRun& run) {
    return run.run_labelled("integer", [&run] {
        std::size_t count = 0;
        for (;;) {
            if (!run.at_end()) {
                const char32_t c = run.peek().value;
                if (c >= U'0' && c <= U'9') {
                    run.advance(1);
                    ++count;
                    continue;
                }
            }
            run.record_error(run.cursor(), ExpectedPattern::of_label("digit"));
            return count > 0;
        }
    });
}

bool separator(GrammarRun& run, char32_t c) {
    if (!run.at_end() && run.peek().value == c) {
        run.advance(1);
        return true;
    }
    run.record_error(run.cursor(), ExpectedPattern::of_character(c));
    return false;
}

void BM_GrammarRun_SuccessfulParse(benchmark::State& state) {
    for (auto _ : state) {
        GrammarRun run("123.45.6");
        bool ok = digits(run) && separator(run, '.') && digits(run) && separator(run, '.') && digits(run);
        ok = ok && !separator(run, '-') && !separator(run, '+') && run.check_end();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_GrammarRun_SuccessfulParse);

}  // namespace
