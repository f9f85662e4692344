/*
 * Tests fill, which puts texts into the "{}" slots of a compile-time Template in order, and checks
 * at compile time that the number of texts matches the slot count. Inserted texts are copied as
 * they are, so braces in them stay. fill_before_last and after_last split the message at its last
 * slot.
 */
#include "text/fill.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarvo::text {
namespace {

// True only if fill accepts these argument types for this template, so a wrong count shows as
// false.
template <auto Message, class... Texts>
concept Fills = requires(Texts... texts) { fill(Message, texts...); };

// A count that differs from the template's slots does not compile.
static_assert(Fills<Template<"a{}b{}">{}, std::string_view, const char*>);
static_assert(!Fills<Template<"a{}b{}">{}, std::string_view>);
static_assert(!Fills<Template<"a{}b{}">{}, std::string_view, std::string_view, std::string_view>);
static_assert(Fills<Template<"no slot">{}>);
// Only an exact "{}" counts: "{ }" and "{{" are not slots, and the "{}" after the second "{" is
// the one slot.
static_assert(Template<"{ } {{} }">::slots == 1);

TEST(Fill, SlotsTakeTheTextsInOrder) {
    EXPECT_EQ(fill(Template<"no slot">{}), "no slot");
    EXPECT_EQ(fill(Template<"{}">{}, ""), "");
    EXPECT_EQ(fill(Template<"{}{}">{}, "ab", "cd"), "abcd");
    EXPECT_EQ(fill(Template<"{}.__new__({}): {} is not a subtype of {}">{}, "SemVer", "int", "int", "SemVer"),
              "SemVer.__new__(int): int is not a subtype of SemVer");
    // A text that looks like a slot stays as it is.
    EXPECT_EQ(fill(Template<"'{}' and '{}'">{}, "{}", std::string("x{}")), "'{}' and 'x{}'");
    EXPECT_EQ(fill(Template<"{ } {{} }">{}, "x"), "{ } {x }");
}

TEST(Fill, BeforeAndAfterTheLastSlot) {
    constexpr Template<"{}() got '{}'!"> message{};
    // All slots before the last are filled, and the text stops where the last slot begins;
    // after_last gives what follows it.
    EXPECT_EQ(fill_before_last(message, "f"), "f() got '");
    EXPECT_EQ(after_last(message), "'!");
    EXPECT_EQ(fill_before_last(Template<"[{}]">{}), "[");
}

}  // namespace
}  // namespace tarvo::text
