// Texts and comparison of values: what every str(), repr() and sort pays.
#include <benchmark/benchmark.h>

#include <string>

#include "package/version/mod.hpp"
#include "text/text_buffer.hpp"

namespace {

using namespace tarvo::package::version;
using namespace tarvo::text;

// Built once on first use and shared by every benchmark below, so no iteration pays for its
// construction.
const Version& sample() {
    static const Version value{SemVer{1, 2, 3, PartList{"alpha", "1"}, PartList{"b7"}}};
    return value;
}

// Into a stack buffer, as str() and repr() write them.
void BM_DisplayText(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh 256-byte stack buffer each iteration, large enough for the sample, so no heap
        // allocation enters the timing.
        InlineText<256> out;
        TextSink sink(out);
        benchmark::DoNotOptimize(display_version(sample(), sink));
        // Using the buffer's data keeps the writes from being optimised away.
        benchmark::DoNotOptimize(out.view().data());
    }
}
BENCHMARK(BM_DisplayText);

void BM_DebugText(benchmark::State& state) {
    for (auto _ : state) {
        InlineText<256> out;
        TextSink sink(out);
        benchmark::DoNotOptimize(debug_version(sample(), sink));
        benchmark::DoNotOptimize(out.view().data());
    }
}
BENCHMARK(BM_DebugText);

void BM_CompareEqual(benchmark::State& state) {
    // Two separate clones, so the comparison walks both part lists rather than meeting the same
    // storage.
    const Version a = clone_version(sample());
    const Version b = clone_version(sample());
    for (auto _ : state) {
        benchmark::DoNotOptimize(compare_version(a, b));
    }
}
BENCHMARK(BM_CompareEqual);

void BM_CompareDifferentRc(benchmark::State& state) {
    // The two values differ only in the last rc part, so the comparison runs through every field
    // before deciding.
    const Version a{SemVer{1, 2, 3, PartList{"alpha", "1"}, {}}};
    const Version b{SemVer{1, 2, 3, PartList{"alpha", "2"}, {}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(compare_version(a, b));
    }
}
BENCHMARK(BM_CompareDifferentRc);

}  // namespace
