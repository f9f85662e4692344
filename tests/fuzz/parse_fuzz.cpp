// libFuzzer target over the four parse entries: any byte string must parse
// or fail without a fault, keep the grammar laws, and fail with a report
// that is valid UTF-8 (and, for a UTF-8 text, well framed).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../core/grammar_laws.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string broken = tarvo_test::broken_law(text);
    if (broken.empty()) broken = tarvo_test::broken_report(text);
    if (!broken.empty()) {
        std::fprintf(stderr, "law broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
