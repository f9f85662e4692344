// Parse speed of the entries, and how many allocations each parse makes
// (counter "allocs"; a successful parse should make only those its value
// holds). A hand-written parse of one text is kept as the yardstick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "package/version/mod.hpp"

namespace {
std::uint64_t allocations = 0;
}  // namespace

// Out of line, all of them: the compiler would otherwise pair the malloc and
// free it sees with the built-in new and delete and call them mismatched.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tarvo::package::version;

template <class Parse>
void run_parse(benchmark::State& state, Parse parse, std::string_view text) {
    const std::uint64_t before = allocations;
    for (auto _ : state) {
        auto result = parse(text);
        benchmark::DoNotOptimize(result);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_parse_version(benchmark::State& state, std::string_view text) { run_parse(state, parse_version, text); }
void BM_parse_semver(benchmark::State& state, std::string_view text) { run_parse(state, parse_semver, text); }

BENCHMARK_CAPTURE(BM_parse_version, plain, "1.2.3");
BENCHMARK_CAPTURE(BM_parse_version, rc_meta, "1.2.3-rc.1+build.5");
BENCHMARK_CAPTURE(BM_parse_version, list, "2024.05.17.rc-1.x");
BENCHMARK_CAPTURE(BM_parse_version, identifier, "my_tag");
BENCHMARK_CAPTURE(BM_parse_version, failing, "1.2.3-rc_1");
BENCHMARK_CAPTURE(BM_parse_semver, plain, "1.2.3");
BENCHMARK_CAPTURE(BM_parse_semver, rc_meta, "1.2.3-rc.1+build.5");
BENCHMARK_CAPTURE(BM_parse_semver, list, "2024.05.17.rc-1.x");
BENCHMARK_CAPTURE(BM_parse_semver, identifier, "my_tag");
BENCHMARK_CAPTURE(BM_parse_semver, failing, "1.2.3-rc_1");

// What a parse of "1.2.3-rc.1+build.5" costs with no grammar and no error
// tracking at all: read the digits, cut the lists.
bool read_number(std::string_view text, std::size_t& at, std::uint32_t& out) {
    const std::size_t start = at;
    std::uint64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        ++at;
    }
    out = static_cast<std::uint32_t>(value);
    return at > start && value <= 4294967295u;
}

PartList cut_list(std::string_view text, std::size_t& at) {
    std::size_t end = at;
    std::size_t count = 1;
    while (end < text.size() && text[end] != '+') count += text[end++] == '.' ? 1u : 0u;
    PartList parts;
    parts.reserve(count, end - at);
    while (at <= end) {
        std::size_t dot = at;
        while (dot < end && text[dot] != '.') ++dot;
        parts.append(text.substr(at, dot - at));
        at = dot + 1;
    }
    at = end;
    return parts;
}

bool hand_parse(std::string_view text, SemVer& out) {
    std::size_t at = 0;
    if (!read_number(text, at, out.major) || at >= text.size() || text[at++] != '.') return false;
    if (!read_number(text, at, out.minor) || at >= text.size() || text[at++] != '.') return false;
    if (!read_number(text, at, out.patch)) return false;
    if (at < text.size() && text[at] == '-') out.rc = cut_list(text, ++at);
    if (at < text.size() && text[at] == '+') out.meta = cut_list(text, ++at);
    return at == text.size();
}

void BM_hand_parse(benchmark::State& state) {
    const std::uint64_t before = allocations;
    for (auto _ : state) {
        SemVer value;
        benchmark::DoNotOptimize(hand_parse("1.2.3-rc.1+build.5", value));
        benchmark::DoNotOptimize(value);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_hand_parse);

// The published version texts kept in the repository, one a line below
// the line that says where they came from.
const std::vector<std::string>& registry_versions() {
    static const std::vector<std::string> versions = [] {
        std::vector<std::string> all;
        std::ifstream in(TARVO_SOURCE_DIR "/tests/data/registry_versions.txt", std::ios::binary);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) all.push_back(std::move(line));
        return all;
    }();
    return versions;
}

template <class Parse>
void run_registry(benchmark::State& state, Parse parse) {
    const auto& versions = registry_versions();
    if (versions.empty()) {
        state.SkipWithError("no registry versions");
        return;
    }
    std::size_t parsed = 0;
    for (auto _ : state) {
        for (const std::string& text : versions) {
            auto result = parse(text);
            parsed += result.has_value() ? 1u : 0u;
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(versions.size()));
    state.counters["parsed"] = benchmark::Counter(static_cast<double>(parsed) / static_cast<double>(state.iterations()));
}

void BM_registry_parse_version(benchmark::State& state) { run_registry(state, parse_version); }
void BM_registry_parse_semver(benchmark::State& state) { run_registry(state, parse_semver); }
BENCHMARK(BM_registry_parse_version)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_registry_parse_semver)->Unit(benchmark::kMillisecond);

}  // namespace
