// Display and debug texts of the four version values.
#include <gtest/gtest.h>

#include <string>

#include "package/version/mod.hpp"

namespace tarvo::package::version {
namespace {

// Writes into a string through TextSink; EXPECT is used rather than ASSERT because gtest's ASSERT
// macros only work in functions returning void.
std::string display(const Version& v) {
    std::string out;
    text::TextSink sink(out);
    EXPECT_TRUE(display_version(v, sink));
    return out;
}

std::string debug(const Version& v) {
    std::string out;
    text::TextSink sink(out);
    EXPECT_TRUE(debug_version(v, sink));
    return out;
}

Version semver(std::uint32_t major, std::uint32_t minor, std::uint32_t patch, OptionalPartList rc = {},
               OptionalPartList meta = {}) {
    return {SemVer{major, minor, patch, std::move(rc), std::move(meta)}};
}

struct TextCase {
    const char* name;
    Version value;
    std::string display;
    std::string debug;  // without the "Version::" prefix
};

// An empty rc prints a bare "-" and an empty meta a bare "+", so a present empty list stays
// visible. A single part holding a dot displays the same as two parts; only the debug text tells
// them apart.
TEST(ValueText, DisplayAndDebugTexts) {
    const TextCase cases[] = {
        {"plain", semver(1, 2, 3), "1.2.3", "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }"},
        {"rc and meta", semver(1, 2, 3, PartList{"alpha", "1"}, PartList{"b7"}), "1.2.3-alpha.1+b7",
         R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["alpha", "1"]), meta: Some(["b7"]) })"},
        {"empty rc", semver(0, 0, 4294967295, PartList{}), "0.0.4294967295-",
         "SemVer { major: 0, minor: 0, patch: 4294967295, rc: Some([]), meta: None }"},
        {"empty meta", semver(1, 2, 3, {}, PartList{}), "1.2.3+",
         "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: Some([]) }"},
        {"both empty", semver(1, 2, 3, PartList{}, PartList{}), "1.2.3-+",
         "SemVer { major: 1, minor: 2, patch: 3, rc: Some([]), meta: Some([]) }"},
        {"largest numbers", semver(4294967295, 4294967295, 4294967295), "4294967295.4294967295.4294967295",
         "SemVer { major: 4294967295, minor: 4294967295, patch: 4294967295, rc: None, meta: None }"},
        {"one part holding a dot", semver(1, 2, 3, PartList{"a.b"}), "1.2.3-a.b",
         R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["a.b"]), meta: None })"},
        {"two parts", semver(1, 2, 3, PartList{"a", "b"}), "1.2.3-a.b",
         R"(SemVer { major: 1, minor: 2, patch: 3, rc: Some(["a", "b"]), meta: None })"},
        {"list", {DotSeparated{{"1", "2", "x"}}}, "1.2.x", R"(DotSeparated { parts: ["1", "2", "x"] })"},
        {"no parts", {DotSeparated{}}, "", "DotSeparated { parts: [] }"},
        {"empty middle part", {DotSeparated{{"a", "", "b"}}}, "a..b", R"(DotSeparated { parts: ["a", "", "b"] })"},
        {"part with a dot", {DotSeparated{{"a.b"}}}, "a.b", R"(DotSeparated { parts: ["a.b"] })"},
        {"other", {Other{"my_tag"}}, "my_tag", R"(Other { value: "my_tag" })"},
        {"empty other", {Other{""}}, "", R"(Other { value: "" })"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(display(c.value), c.display);
        EXPECT_EQ(debug(c.value), "Version::" + c.debug);
        // debug_version_text returns the same text as a string, so both paths are held to one
        // expectation.
        EXPECT_EQ(debug_version_text(c.value), "Version::" + c.debug);
    }
}

// The kind-level writers work without the Version wrapper, and their debug text has no "Version::"
// prefix.
TEST(ValueText, KindDebugTextsStandAlone) {
    std::string out;
    text::TextSink sink(out);
    ASSERT_TRUE(debug_semver(SemVer{1, 2, 3, {}, {}}, sink));
    EXPECT_EQ(out, "SemVer { major: 1, minor: 2, patch: 3, rc: None, meta: None }");
    out.clear();
    ASSERT_TRUE(display_dot_separated(DotSeparated{{"1", "2"}}, sink));
    EXPECT_EQ(out, "1.2");
}

TEST(ValueText, JoinedParts) {
    struct Case {
        PartList parts;
        std::string joined;
    };
    // Parts are joined with single dots and never escaped: two empty parts give ".", and a part's
    // own dot cannot be told from a separator.
    const Case cases[] = {{{}, ""}, {{"one"}, "one"}, {{"", ""}, "."}, {{"a.b", "", "c"}, "a.b..c"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        std::string out;
        text::TextSink sink(out);
        ASSERT_TRUE(write_joined(c.parts, sink));
        EXPECT_EQ(out, c.joined);
    }
}

// A sink that refuses after a number of writes: writers stop at the first
// refusal and keep what went before.
struct FailingSink {
    std::string out;
    int writes_left;
    // Counts down before the check, so writes_left is the number of writes that succeed; a refused
    // write appends nothing.
    static bool write(void* self, std::string_view bytes) {
        auto* sink = static_cast<FailingSink*>(self);
        if (sink->writes_left-- <= 0) return false;
        sink->out.append(bytes);
        return true;
    }
};

// Allows 0, 1, 2 and more writes in turn. Whatever got through must be a prefix of the full text,
// and the first count that lets the whole write succeed must give the full text, which ends the
// loop.
TEST(ValueText, WritersStopAtFirstFailure) {
    const Version value = semver(1, 2, 3, PartList{"rc"}, PartList{"m"});
    std::string full;
    text::TextSink full_sink(full);
    ASSERT_TRUE(debug_version(value, full_sink));
    for (int allowed = 0; allowed < 40; ++allowed) {
        FailingSink failing{{}, allowed};
        text::TextSink sink(&FailingSink::write, &failing);
        const bool ok = debug_version(value, sink);
        // compare returns 0 when the first out.size() bytes of full equal out, which makes this a
        // prefix test.
        EXPECT_EQ(full.compare(0, failing.out.size(), failing.out), 0);
        if (ok) {
            EXPECT_EQ(failing.out, full);
            break;
        }
    }
}

}  // namespace
}  // namespace tarvo::package::version
