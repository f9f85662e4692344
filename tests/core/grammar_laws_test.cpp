// The laws of grammar_laws.hpp over a generated set of texts, and over the
// versions of real package registries when their lists are at hand.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "grammar_laws.hpp"

namespace {

using tarvo_test::broken_law;
using tarvo_test::broken_report;

std::vector<std::string> generated_texts() {
    const std::vector<std::string> alphabet = {"0", "1", "9", ".", "-", "+", "v", "a", "_", "é"};
    std::vector<std::string> texts = {""};
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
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
    std::mt19937 random(20240517);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const auto pieces = 3 + random() % 12;
        for (unsigned j = 0; j < pieces; ++j) text += wide[random() % wide.size()];
        texts.push_back(std::move(text));
    }
    // SemVer-shaped texts, with numbers at and past the limit and a bad tail.
    const std::vector<std::string> numbers = {"0", "007", "4294967295", "4294967296", "99999999999"};
    const std::vector<std::string> lists = {"", "-rc.1", "-", "+b", "-a-b+c.d", "+"};
    const std::vector<std::string> tails = {"", ".", "_", " ", "é", "+", "\xFF"};
    for (const char* prefix : {"", "v"}) {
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
        const std::string broken = broken_law(text);
        ASSERT_TRUE(broken.empty()) << "text \"" << text << "\": " << broken;
    }
}

TEST(GrammarLawsTest, ReportsOfGeneratedTexts) {
    const std::vector<std::string> texts = generated_texts();
    for (std::size_t i = 0; i < texts.size(); i += 7) {
        const std::string broken = broken_report(texts[i]);
        ASSERT_TRUE(broken.empty()) << "text \"" << texts[i] << "\": " << broken;
    }
}

// The `version` column of a registry list, each text once.
std::vector<std::string> registry_versions(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    std::size_t column = 0;
    {
        std::istringstream header(line);
        std::string name;
        while (std::getline(header, name, '\t') && name != "version") ++column;
    }
    std::unordered_set<std::string> seen;
    std::vector<std::string> versions;
    while (std::getline(in, line)) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < column && from != std::string::npos; ++i) {
            from = line.find('\t', from);
            if (from != std::string::npos) ++from;
        }
        if (from == std::string::npos) continue;
        std::string version = line.substr(from, line.find('\t', from) - from);
        if (seen.insert(version).second) versions.push_back(std::move(version));
    }
    return versions;
}

TEST(GrammarLawsTest, RegistryVersions) {
    const std::string dir = std::string(TARVO_SOURCE_DIR) + "/../.library/env/packages/";
    std::size_t checked = 0;
    for (const char* list : {"npm.tsv", "pypi.tsv"}) {
        for (const std::string& text : registry_versions(dir + list)) {
            std::string broken = broken_law(text);
            if (broken.empty()) broken = broken_report(text);
            ASSERT_TRUE(broken.empty()) << list << " version \"" << text << "\": " << broken;
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no registry lists in " << dir;
}

}  // namespace
