// Copying, equality and the three-way order of version values.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "package/version/mod.hpp"

namespace tarvo::package::version {
namespace {

// Builds a SemVer; rc and meta default to absent, not to empty lists, and the tests treat those
// two states as different.
SemVer sv(std::uint32_t major, std::uint32_t minor, std::uint32_t patch, OptionalPartList rc = {},
          OptionalPartList meta = {}) {
    return SemVer{major, minor, patch, std::move(rc), std::move(meta)};
}

struct OrderCase {
    const char* name;
    Version lower;
    Version higher;
};

// The pairs pin these rules: an absent rc sorts after any present one, even an empty one. Rc parts
// compare as byte strings, so "10" < "9" and "RC" < "rc", and a shorter prefix sorts first. The
// three numbers compare as unsigned. Across kinds, SemVer sorts before DotSeparated and that
// before Other, whatever their contents. Other texts compare byte by byte, so "z" sorts before the
// multibyte "é".
TEST(ValueOrder, OrderedPairs) {
    const OrderCase cases[] = {
        {"pre-release before release", {sv(1, 2, 3, PartList{"rc", "1"})}, {sv(1, 2, 3)}},
        {"empty rc before release", {sv(1, 2, 3, PartList{})}, {sv(1, 2, 3)}},
        {"empty rc before a", {sv(1, 2, 3, PartList{})}, {sv(1, 2, 3, PartList{"a"})}},
        {"prefix list first", {sv(1, 2, 3, PartList{"alpha"})}, {sv(1, 2, 3, PartList{"alpha", "1"})}},
        {"1 before beta", {sv(1, 2, 3, PartList{"alpha", "1"})}, {sv(1, 2, 3, PartList{"alpha", "beta"})}},
        {"texts not numbers", {sv(1, 2, 3, PartList{"10"})}, {sv(1, 2, 3, PartList{"9"})}},
        {"upper before lower", {sv(1, 2, 3, PartList{"RC"})}, {sv(1, 2, 3, PartList{"rc"})}},
        {"numbers not texts", {sv(1, 9, 0)}, {sv(1, 10, 0)}},
        {"unsigned numbers", {sv(1, 0, 0)}, {sv(2147483648u, 0, 0)}},
        {"patch last", {sv(1, 2, 3)}, {sv(1, 2, 4)}},
        {"no parts before an empty part", {DotSeparated{}}, {DotSeparated{{""}}}},
        {"empty part before 0", {DotSeparated{{""}}}, {DotSeparated{{"0"}}}},
        {"list parts as texts", {DotSeparated{{"1", "10"}}}, {DotSeparated{{"1", "9"}}}},
        {"shorter list first", {DotSeparated{{"1", "2"}}}, {DotSeparated{{"1", "2", "0"}}}},
        {"Z before a", {Other{"Z"}}, {Other{"a"}}},
        {"z before é", {Other{"z"}}, {Other{"é"}}},
        {"empty before all", {Other{""}}, {Other{"\x01"}}},
        {"semver before list", {sv(999, 0, 0)}, {DotSeparated{}}},
        {"list before other", {DotSeparated{{"zzz"}}}, {Other{""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Results must be exactly -1 and 1, not just any negative or positive number.
        EXPECT_EQ(compare_version(c.lower, c.higher), -1);
        EXPECT_EQ(compare_version(c.higher, c.lower), 1);
        EXPECT_FALSE(equal_version(c.lower, c.higher));
        EXPECT_FALSE(equal_version(c.higher, c.lower));
    }
}

// A meta that differs and a missing meta both compare equal to a, in either order, yet the clone
// must still hold "a".
TEST(ValueOrder, MetaIsIgnoredButCopied) {
    const SemVer a = sv(1, 2, 3, {}, PartList{"a"});
    const SemVer b = sv(1, 2, 3, {}, PartList{"b"});
    const SemVer none = sv(1, 2, 3);
    for (const auto* other : {&b, &none}) {
        EXPECT_TRUE(equal_semver(a, *other));
        EXPECT_EQ(compare_semver(a, *other), 0);
        EXPECT_EQ(compare_semver(*other, a), 0);
    }
    const SemVer copy = clone_semver(a);
    ASSERT_TRUE(copy.meta.has_value());
    EXPECT_EQ(*copy.meta, PartList{"a"});
}

// Matches the order rule that an absent rc sorts last: the two states stay distinct for equality
// too.
TEST(ValueOrder, AbsentRcNeverEqualsPresentEmpty) {
    EXPECT_FALSE(equal_semver(sv(1, 2, 3), sv(1, 2, 3, PartList{})));
    EXPECT_TRUE(equal_semver(sv(1, 2, 3, PartList{}), sv(1, 2, 3, PartList{})));
}

TEST(ValueOrder, CopiesAreDeepAndKeepAbsence) {
    const Version source{sv(1, 2, 3, PartList{}, {})};
    Version copy = clone_version(source);
    const auto& held = std::get<SemVer>(copy.value);
    ASSERT_TRUE(held.rc.has_value());
    EXPECT_TRUE(held.rc->empty());
    EXPECT_FALSE(held.meta.has_value());

    Version list{DotSeparated{{"a", "b"}}};
    Version list_copy = clone_version(list);
    // Appending to the clone's parts must leave the source's list unchanged, so the parts were
    // copied rather than shared.
    std::get<DotSeparated>(list_copy.value).parts.append("changed");
    EXPECT_EQ(std::get<DotSeparated>(list.value).parts, (PartList{"a", "b"}));
}

// The laws over a generated set: 0 exactly when equal, antisymmetry, transitivity.
TEST(ValueOrder, LawsOverGeneratedValues) {
    // Fixed seed 7, so the 150 values, and any failure, repeat on every run.
    std::mt19937 random(7);
    // Texts whose text order and numeric order differ, both letter cases, a multibyte character
    // and an embedded dot, drawn with repeats so that equal values occur.
    const std::vector<std::string> texts = {"", "0", "1", "10", "9", "a", "A", "é", "a.b", "z"};
    const auto text = [&] { return texts[random() % texts.size()]; };
    const auto list = [&] {
        PartList parts;
        for (auto n = random() % 3; n > 0; --n) parts.append(text());
        return parts;
    };
    const auto optional_list = [&]() -> OptionalPartList {
        if (random() % 3 == 0) return std::nullopt;
        return list();
    };
    std::vector<Version> values;
    for (int i = 0; i < 150; ++i) {
        switch (random() % 3) {
            case 0:
                // Major and minor are 0 or 1, so ties are common, and patch is 1 or the largest
                // uint32 value, so unsigned comparison is exercised.
                values.push_back({sv(random() % 2, random() % 2, random() % 3 == 0 ? 4294967295u : 1u,
                                     optional_list(), optional_list())});
                break;
            case 1: values.push_back({DotSeparated{list()}}); break;
            default: values.push_back({Other{text()}}); break;
        }
    }
    for (const auto& a : values) {
        for (const auto& b : values) {
            const int ab = compare_version(a, b);
            ASSERT_EQ(ab == 0, equal_version(a, b));
            ASSERT_EQ(ab, -compare_version(b, a));
            // Transitivity is checked only from a ≤ b; together with the antisymmetry check above,
            // the reversed chain is covered when the loops reach c, b, a. The triple loop makes
            // about 150³ comparisons.
            if (ab > 0) continue;
            for (const auto& c : values) {
                if (compare_version(b, c) <= 0) {
                    ASSERT_LE(compare_version(a, c), 0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvo::package::version
