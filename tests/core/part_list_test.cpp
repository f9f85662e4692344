/*
 * Checks PartList, a list of byte-string parts, against a std::vector<std::string> used as
 * reference. The tests cover read-back order, size and emptiness, reserve and shrink_to_fit,
 * splitting a text on a separator, equality and three-way order, copies and moves, and
 * OptionalPartList, where an absent list differs from an empty one. Lists are built by appending
 * one part at a time and read back through their iterators, so every check compares that round
 * trip with the parts put in.
 */
#include "package/version/part_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvo::package::version {
namespace {

using Parts = std::vector<std::string>;

// Rebuilds the parts by iterating the list from begin to end.
Parts read_back(const PartList& list) { return Parts(list.begin(), list.end()); }

// Appending part by part is the plain build that reserved, split and copied lists are compared
// against.
PartList appended(const Parts& parts) {
    PartList list;
    for (const std::string& part : parts) list.append(part);
    return list;
}

// The order the lists must have: part by part, bytewise as unsigned.
int reference_order(const Parts& a, const Parts& b) {
    const auto less = [](const std::string& x, const std::string& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return -1;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return 1;
    return 0;
}

// Around the sizes where the stored form changes: the list's own room (15
// bytes on 64-bit targets, 11 on 32-bit ones), and lengths that take two or
// three bytes.
TEST(PartList, HoldsAnyPartsInOrder) {
    // Beyond the sizes already named, empty parts must still count, an embedded NUL and bytes that
    // are no UTF-8 must come back intact, and a thousand one-byte parts test many entries.
    const std::vector<Parts> cases = {
        {},
        {""},
        {"", "", ""},
        {"a"},
        {std::string(10, 'x')},  // fills the room of a 32-bit list
        {std::string(11, 'x')},
        {std::string(14, 'x')},  // fills the room of a 64-bit list
        {std::string(15, 'x')},
        {"abcdefg", "hijklm"},
        {"abcdefg", "hijklmn"},
        {std::string(127, 'a'), "b"},
        {std::string(128, 'a'), "b"},
        {"c", std::string(16384, 'z'), ""},
        {std::string("nul\0inside", 10), "\xff\x80", "é"},
        Parts(1000, "p"),
    };
    for (const Parts& parts : cases) {
        SCOPED_TRACE(testing::PrintToString(parts.size()) + " parts");
        const PartList list = appended(parts);
        EXPECT_EQ(read_back(list), parts);
        EXPECT_EQ(list.size(), parts.size());
        EXPECT_EQ(list.empty(), parts.empty());

        PartList reserved;
        // Whatever room reserve sets aside, the result must equal the plainly appended list.
        reserved.reserve(parts.size(), 0);  // too little: appending still grows
        for (const std::string& part : parts) reserved.append(part);
        EXPECT_EQ(reserved, list);

        // Far more room than the parts take, as a false length hint asks.
        PartList roomy;
        roomy.reserve(4096, 0);
        for (const std::string& part : parts) roomy.append(part);
        // After a reserve far larger than needed, shrink_to_fit must keep the parts, and the list
        // must still take a further part.
        roomy.shrink_to_fit();
        EXPECT_EQ(roomy, list);
        roomy.append("tail");
        EXPECT_EQ(read_back(roomy).back(), "tail");
        EXPECT_EQ(roomy.size(), parts.size() + 1);
    }
}

TEST(PartList, AppendsTheSplitsOfAText) {
    const std::string long_part(200, 'x');
    // Splitting keeps empty parts: the empty text gives one empty part, and ".." gives three. Each
    // separator starts a new part.
    const std::vector<std::pair<std::string, Parts>> cases = {
        {"", {""}},
        {"a", {"a"}},
        {"1.2.3", {"1", "2", "3"}},
        {"..", {"", "", ""}},
        {".a.", {"", "a", ""}},
        {"rc.1", {"rc", "1"}},
        {"abcd.efghi", {"abcd", "efghi"}},  // fills the room of a 32-bit list
        {"abcde.efghi", {"abcde", "efghi"}},
        {"abcdefghijklmn", {"abcdefghijklmn"}},  // fills the room of a 64-bit list
        {"abcdefg.hijklmn", {"abcdefg", "hijklmn"}},
        {std::string(126, 'a') + ".b", {std::string(126, 'a'), "b"}},  // 128 bytes: the long way
        {std::string(128, 'a'), {std::string(128, 'a')}},                // a part with a two-byte length
        {long_part + "." + long_part + ".y", {long_part, long_part, "y"}},
    };
    for (const auto& [text, parts] : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        PartList list;
        list.append_split(text, '.');
        EXPECT_EQ(read_back(list), parts);
        EXPECT_EQ(list, appended(parts));

        // A list built from an initializer list. The split parts must land after "first", not
        // replace it.
        PartList after_others{"first"};
        after_others.append_split(text, '.');
        Parts with_first = {"first"};
        with_first.insert(with_first.end(), parts.begin(), parts.end());
        EXPECT_EQ(read_back(after_others), with_first);
    }
}

// Equality and order against the reference over generated lists.
TEST(PartList, EqualityAndOrderFollowTheParts) {
    // The pool puts lengths 127 to 129 on both sides of the two-byte length boundary. It also
    // holds prefix pairs such as "a" and "ab" and "1" and "10", so order must compare contents,
    // not lengths. Compared bytewise, "10" sorts before "9".
    const Parts pool = {"", "0", "1", "10", "9", "a", "ab", "b", "é", "\xff", std::string(127, 'a'),
                        std::string(128, 'a'), std::string(129, 'a'), std::string(128, 'b')};
    std::mt19937 random(11);
    std::vector<Parts> lists = {{}, {""}, {"", ""}};
    for (int i = 0; i < 300; ++i) {
        Parts parts;
        for (auto n = random() % 5; n > 0; --n) parts.push_back(pool[random() % pool.size()]);
        lists.push_back(parts);
    }
    // Every pair of the 303 lists, each list with itself included. order must match the reference,
    // and == must hold exactly when the order is 0.
    for (const Parts& a : lists) {
        const PartList x = appended(a);
        for (const Parts& b : lists) {
            const PartList y = appended(b);
            const int expected = reference_order(a, b);
            ASSERT_EQ(PartList::order(x, y), expected) << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
            ASSERT_EQ(x == y, expected == 0);
        }
    }
}

TEST(PartList, CopiesAndMovesAreIndependent) {
    // One pair of short parts and one with a 40-byte part, beyond the list's own room on either
    // target.
    for (const Parts& parts : {Parts{"a", "b"}, Parts{std::string(40, 'x'), "y"}}) {
        SCOPED_TRACE(parts.front());
        PartList source = appended(parts);
        PartList copy = source;
        copy.append("more");
        // Appending to the copy must leave the source as it was, and below, changing the source
        // must leave the assigned list as it was.
        EXPECT_EQ(read_back(source), parts);

        PartList assigned;
        assigned = source;
        source.append("changed");
        EXPECT_EQ(read_back(assigned), parts);

        const PartList& same = assigned;
        // Self-assignment through a reference must keep the parts.
        assigned = same;
        EXPECT_EQ(read_back(assigned), parts);

        // Only the list moved into is read. The moved-from list is assigned anew before its next
        // use.
        PartList moved = std::move(assigned);
        EXPECT_EQ(read_back(moved), parts);
        assigned = std::move(moved);
        EXPECT_EQ(read_back(assigned), parts);
    }
    // A list that took a block for a few parts copies into its own room.
    PartList roomy;
    // Reserving room for a hundred parts and then holding one checks that the copy keeps its own
    // part and is untouched by appending to the original.
    roomy.reserve(100, 0);
    roomy.append("a");
    const PartList copy = roomy;
    roomy.append("b");
    EXPECT_EQ(read_back(copy), Parts{"a"});
}

TEST(OptionalPartList, AbsentDiffersFromEmpty) {
    // A default OptionalPartList and one set from std::nullopt are both absent and compare equal.
    // A held empty list has a value and differs from absent.
    const OptionalPartList absent;
    const OptionalPartList also_absent = std::nullopt;
    const OptionalPartList empty = PartList();
    EXPECT_FALSE(absent.has_value());
    EXPECT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(absent, also_absent);
    EXPECT_FALSE(absent == empty);

    OptionalPartList held = PartList{"rc", std::string(30, 'x')};
    // Copies keep their presence: a copy of absent stays absent, and resetting held to
    // std::nullopt leaves its copy holding the parts.
    const OptionalPartList copy_of_absent = absent;
    const OptionalPartList copy_of_held = held;
    EXPECT_FALSE(copy_of_absent.has_value());
    EXPECT_EQ(read_back(*copy_of_held), (Parts{"rc", std::string(30, 'x')}));
    held = std::nullopt;
    EXPECT_FALSE(held.has_value());
    EXPECT_TRUE(copy_of_held.has_value());
    held = PartList{"x"};
    EXPECT_EQ(read_back(*held), Parts{"x"});
}

}  // namespace
}  // namespace tarvo::package::version
