// The laws of grammar_laws.hpp over a generated set of texts, and over
// versions published in real package registries.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grammar_laws.hpp"

namespace {

using tarvo_test::broken_law;
using tarvo_test::broken_report;

// Builds the texts in three groups: every join of up to four pieces from a ten-piece alphabet,
// plus the empty text; 20000 random joins of wider pieces; and SemVer-shaped texts. The exhaustive
// group holds 1 + 10 + 100 + 1000 + 10000 = 11111 texts. Some pieces take more than one byte, so a
// length here counts pieces, not bytes.
std::vector<std::string> generated_texts() {
    const std::vector<std::string> alphabet = {"0", "1", "9", ".", "-", "+", "v", "a", "_", "é"};
    std::vector<std::string> texts = {""};
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        // Each round extends every text of the round before by each piece, so round n holds 10^n
        // texts. Only that round's texts feed the next.
        for (const auto& prefix : shorter) {
            for (const auto& piece : alphabet) longer.push_back(prefix + piece);
        }
        texts.insert(texts.end(), longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    // Longer texts from a wider alphabet, numbers beyond 32 bits included.
    const std::vector<std::string> wide = {"0",  "1", "42", "4294967295", "4294967296", "99999999999", ".", "..",
                                           "-",  "+", "v",  "V",          "rc",         "_",           " ", "\n",
                                           "é", "·", "😀", "\xFF",       "x9"};
    // A fixed seed makes std::mt19937 yield the same random texts on every run, so a failing text
    // comes back each time.
    std::mt19937 random(20240517);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Between 3 and 14 pieces, as 3 plus a remainder from 0 to 11.
        const auto pieces = 3 + random() % 12;
        for (unsigned j = 0; j < pieces; ++j) text += wide[random() % wide.size()];
        texts.push_back(std::move(text));
    }
    // SemVer-shaped texts, with numbers at and past the limit and a bad tail.
    const std::vector<std::string> numbers = {"0", "007", "4294967295", "4294967296", "99999999999"};
    const std::vector<std::string> lists = {"", "-rc.1", "-", "+b", "-a-b+c.d", "+"};
    const std::vector<std::string> tails = {"", ".", "_", " ", "é", "+", "\xFF"};
    for (const char* prefix : {"", "v"}) {
        // n runs from 0 to 124 and is read as three base-5 digits: n % 5 picks the major number, n
        // / 5 % 5 the minor, n / 25 the patch. For n = 37 that is numbers[2], numbers[2],
        // numbers[1], giving "4294967295.4294967295.007". With two prefixes, six lists and seven
        // tails, this group adds 10500 texts.
        for (std::size_t n = 0; n < numbers.size() * numbers.size() * numbers.size(); ++n) {
            const std::string triple = numbers[n % 5] + "." + numbers[n / 5 % 5] + "." + numbers[n / 25];
            for (const auto& list : lists) {
                for (const auto& tail : tails) texts.push_back(prefix + triple + list + tail);
            }
        }
    }
    return texts;
}

TEST(GrammarLawsTest, GeneratedTexts) {
    for (const std::string& text : generated_texts()) {
        // broken_law gives an empty string when every law holds. Otherwise it gives a description,
        // and the assertion stops at the first such text.
        const std::string broken = broken_law(text);
        ASSERT_TRUE(broken.empty()) << "text \"" << text << "\": " << broken;
    }
}

TEST(GrammarLawsTest, ReportsOfGeneratedTexts) {
    const std::vector<std::string> texts = generated_texts();
    // Takes every seventh text, starting with the empty one. The stride still reaches all three
    // groups.
    for (std::size_t i = 0; i < texts.size(); i += 7) {
        const std::string broken = broken_report(texts[i]);
        ASSERT_TRUE(broken.empty()) << "text \"" << texts[i] << "\": " << broken;
    }
}

// The published version texts kept in the repository, one a line below
// the line that says where they came from.
const char* const registry_versions_path = TARVO_SOURCE_DIR "/tests/data/registry_versions.txt";

TEST(GrammarLawsTest, RegistryVersions) {
    // Binary mode keeps each line's bytes as stored. std::getline splits on '\n' only, so a '\r'
    // stays in the text checked.
    std::ifstream in(registry_versions_path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << registry_versions_path;
    std::string text;
    // The first line names where the versions came from and is not a version, so it is read and
    // dropped.
    std::getline(in, text);
    std::size_t checked = 0;
    while (std::getline(in, text)) {
        std::string broken = broken_law(text);
        // The report is checked only when the laws hold, so each version gives at most one failure
        // message.
        if (broken.empty()) broken = broken_report(text);
        ASSERT_TRUE(broken.empty()) << "version \"" << text << "\": " << broken;
        ++checked;
    }
    // Fails when the file holds no versions, since an empty loop would otherwise pass.
    EXPECT_GT(checked, 0U) << "no versions in " << registry_versions_path;
}

}  // namespace
