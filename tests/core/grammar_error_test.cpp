/*
 * Checks how the version grammar reports errors: the message a GrammarError words from what it
 * found and expected, the state an ExpectedList is left in after a move, and the rules a
 * GrammarRun follows as it records, merges and relabels errors. The tests drive a GrammarRun
 * directly with record_error, advance, set_cursor and run_labelled, then read the outcome with
 * take_failure. The words helper turns expected items into their display texts, so lists compare
 * as plain strings. Case tables run under SCOPED_TRACE, so a failing case is named.
 */
#include "package/version/grammar_run.hpp"
#include "error_fixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvo::package::version;
using namespace tarvo::package::version::fixtures;

namespace {

// The expected list as the report words it, one item each.
std::vector<std::string> words(const ExpectedList& list) {
    std::vector<std::string> out;
    for (const auto& item : list) {
        // Each item writes its display text into a fresh string at the back, so an empty list
        // gives an empty vector.
        out.emplace_back();
        item.append_display(out.back());
    }
    return out;
}

struct MessageCase {
    // No value here stands for the end of input, which the message words as "found end of input".
    std::optional<char32_t> found;
    ExpectedList expected;
    std::string_view message;
};

TEST(GrammarErrorTest, LabelMessage) {
    // Items join with ", " and the last with ", or ", so {digit, '.', eoi} would read "digit, '.',
    // or end of input"; a single item stands alone, and an empty list reads as "something else".
    const MessageCase cases[] = {
        {std::nullopt, {label("digit"), ch('.')}, "found end of input expected digit, or '.'"},
        {U'V', {ch('v'), label("integer")}, "found 'V' expected 'v', or integer"},
        {U'.', {label("digit"), ch('-'), ch('+'), eoi}, "found '.' expected digit, '-', '+', or end of input"},
        {std::nullopt, {label("identifier")}, "found end of input expected identifier"},
        {U'x', {}, "found 'x' expected something else"},
        // Found and expected characters are written raw, quotes and line breaks too.
        {U'\n', {ch('\'')}, "found '\n' expected '''"},
        {U'€', {ch(U'é')}, "found '€' expected 'é'"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.message);
        // The span is left at 0 to 0, because the message is built from the found character and
        // the expected items only.
        EXPECT_EQ(error_at(0, 0, t.found, t.expected).message(), t.message);
    }
}

// Sizes on both sides of the inline capacity: past it the items live in the
// spill storage, which a move takes away from the source.
TEST(ExpectedListTest, MovedFromListIsEmptyAndReusable) {
    // Three fits the inline storage, the capacity fills it exactly, and one more or forty spill,
    // so both storage modes are moved from.
    for (const std::size_t size : {std::size_t{3}, ExpectedList::inline_capacity, ExpectedList::inline_capacity + 1,
                                   std::size_t{40}}) {
        SCOPED_TRACE(size);
        ExpectedList original;
        for (std::size_t i = 0; i < size; ++i) original.push_back(ch(static_cast<char32_t>(U'a' + i)));
        // A reference copy, because the lists built from original are moved from below.
        const ExpectedList copy = original;

        ExpectedList source = original;
        ExpectedList constructed(std::move(source));
        EXPECT_EQ(constructed, copy);
        EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the state a move leaves is the point
        EXPECT_EQ(words(source), std::vector<std::string>{});
        // Pushing onto the moved-from list shows that it still works as a list.
        source.push_back(eoi);
        EXPECT_EQ(words(source), std::vector<std::string>{"end of input"});

        // It starts with an item, so the move assignment must replace the list rather than add to
        // it.
        ExpectedList assigned{ch('z')};
        ExpectedList other = original;
        assigned = std::move(other);
        EXPECT_EQ(assigned, copy);
        EXPECT_TRUE(other.empty());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(words(other), std::vector<std::string>{});
    }
}

// ------------------------------------------------------------ rule 1: record

struct Record {
    // One record_error call: a position and the items expected there.
    std::size_t position;
    std::vector<ExpectedPattern> expected;
};

struct RecordCase {
    std::string_view name;
    std::vector<Record> steps;
    std::size_t start;
    std::vector<std::string> expected;
};

TEST(GrammarRunTest, RecordKeepsTheFurthestError) {
    // Only the furthest position is kept; at the same position the items are appended in the order
    // they were recorded, and an item already in the list is skipped.
    const RecordCase cases[] = {
        {"an earlier failure is dropped", {{5, {ch('a')}}, {3, {ch('b')}}}, 5, {"'a'"}},
        {"a later failure replaces", {{3, {ch('b')}}, {5, {ch('a')}}}, 5, {"'a'"}},
        {"same position appends in order",
         {{1, {label("alphanumeric or '-'")}}, {1, {ch('.')}}, {1, {eoi}}},
         1,
         {"alphanumeric or '-'", "'.'", "end of input"}},
        {"an item already pending is not repeated", {{2, {ch('a'), ch('b')}}, {2, {ch('b')}}}, 2, {"'a'", "'b'"}},
        {"recording never reorders", {{0, {ch('x')}}, {0, {ch('a'), ch('b')}}}, 0, {"'x'", "'a'", "'b'"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // Ten characters, so every recorded position lies inside the text.
        GrammarRun run("0123456789");
        for (const auto& step : t.steps) run.record_error(step.position, {step.expected.data(), step.expected.size()});
        const GrammarError error = run.take_failure();
        EXPECT_EQ(error.start, t.start);
        EXPECT_EQ(words(error.expected), t.expected);
    }
}

TEST(GrammarRunTest, RecordTakesFoundAndSpanFromTheText) {
    struct Case {
        std::string_view text;
        std::size_t position;
        std::optional<char32_t> found;
        std::size_t end;
    };
    // end is start plus the UTF-8 length of the found character: 1 for x, 2 for é, 3 for €, 4 for
    // the emoji.
    const Case cases[] = {
        {"x", 0, U'x', 1},
        {"é", 0, U'é', 2},
        {"€", 0, U'€', 3},
        {"😀", 0, U'😀', 4},
        {"1.2", 3, std::nullopt, 3},  // end of input: an empty span at the text length
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        GrammarRun run(t.text);
        // The expected item plays no part in found or span.
        run.record_error(t.position, ch('0'));
        const GrammarError error = run.take_failure();
        EXPECT_EQ(error.start, t.position);
        EXPECT_EQ(error.end, t.end);
        EXPECT_EQ(error.found, t.found);
    }
}

TEST(GrammarRunTest, ListsLongerThanTheInlineStorage) {
    std::vector<std::string> want;
    const auto record_twenty = [&want](GrammarRun& run) {
        want.clear();
        // Twenty distinct items, A to T, at one position, which spills past the inline storage.
        for (char32_t c = U'A'; c < U'A' + 20; ++c) {
            run.record_error(1, ch(c));
            want.push_back(std::string("'") + static_cast<char>(c) + "'");
        }
        // 'B' is already listed, so it is not added again; want keeps twenty entries.
        run.record_error(1, ch(U'B'));
    };
    GrammarRun run("abc");
    record_twenty(run);
    EXPECT_EQ(words(run.take_failure().expected), want);

    // Replacing a spilled list starts afresh.
    GrammarRun replaced("abc");
    record_twenty(replaced);
    // Position 2 lies past 1, so the spilled list is dropped and only 'z' remains.
    replaced.record_error(2, ch(U'z'));
    EXPECT_EQ(words(replaced.take_failure().expected), std::vector<std::string>{"'z'"});
}

// ------------------------------------------------------------- rule 2: merge

// A labelled rule's error merges into the pending one as it leaves; the rule
// starts at 0, before its error, so the label keeps the error's items.
struct MergeCase {
    std::string_view name;
    // Empty means no error was recorded before the labelled rule ran.
    std::optional<std::size_t> pending_at;
    ExpectedList pending;
    std::size_t merged_at;
    ExpectedList merged;
    std::size_t start;
    std::vector<std::string> expected;
};

TEST(GrammarRunTest, MergeUnitesLists) {
    // With equal positions the two lists are united: the pending one goes first when the lengths
    // tie, otherwise the longer one does, and an item shared by both appears once.
    const MergeCase cases[] = {
        {"nothing pending", std::nullopt, {}, 2, {ch('a')}, 2, {"'a'"}},
        {"equal length: pending first", 1, {ch('v')}, 1, {label("integer")}, 1, {"'v'", "integer"}},
        {"the longer list first", 1, {ch('x')}, 1, {ch('a'), ch('b')}, 1, {"'a'", "'b'", "'x'"}},
        {"shared items once", 1, {ch('a'), ch('b')}, 1, {ch('b'), ch('c')}, 1, {"'a'", "'b'", "'c'"}},
        {"a later error replaces", 1, {ch('x')}, 4, {ch('y')}, 4, {"'y'"}},
        {"an earlier error is dropped", 4, {ch('x')}, 1, {ch('y')}, 4, {"'x'"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        GrammarRun run("abcdefgh");
        // The pending error, recorded before the rule starts.
        if (t.pending_at) run.record_error(*t.pending_at, {t.pending.begin(), t.pending.size()});
        (void)run.run_labelled("label", [&] {
            // Every merged position is at least 1, past the rule start of 0, so the label never
            // replaces these items.
            run.record_error(t.merged_at, {t.merged.begin(), t.merged.size()});
            return false;
        });
        const GrammarError error = run.take_failure();
        EXPECT_EQ(error.start, t.start);
        EXPECT_EQ(words(error.expected), t.expected);
    }
}

// ----------------------------------------------------------- rule 3: labels

// A rule that reads `consume` characters, then fails a test for 'z'.
std::function<bool()> reads_then_fails(GrammarRun& run, std::size_t consume) {
    // The returned rule holds run by reference, so run must outlive it.
    return [&run, consume] {
        run.advance(consume);
        // Recording at the cursor after advancing puts the error consume characters past the rule
        // start.
        run.record_error(run.cursor(), ch('z'));
        return false;
    };
}

// Nothing was read, so the error lies at the rule start and "digit" replaces 'z'; found and end
// still come from the three bytes of €.
TEST(GrammarRunTest, LabelReplacesAnErrorAtTheRuleStart) {
    GrammarRun run("€1");
    const bool ok = run.run_labelled("digit", reads_then_fails(run, 0));
    EXPECT_FALSE(ok);
    const GrammarError error = run.take_failure();
    EXPECT_EQ(words(error.expected), std::vector<std::string>{"digit"});
    EXPECT_EQ(error.found, U'€');
    EXPECT_EQ(error.start, 0u);
    EXPECT_EQ(error.end, 3u);
}

// The error lies at 1, past the rule start of 0, so 'z' stays and "integer" is not used.
TEST(GrammarRunTest, LabelLeavesAnErrorFurtherOn) {
    GrammarRun run("ab");
    (void)run.run_labelled("integer", reads_then_fails(run, 1));
    const GrammarError error = run.take_failure();
    EXPECT_EQ(error.start, 1u);
    EXPECT_EQ(words(error.expected), std::vector<std::string>{"'z'"});
}

// The error sits at the rule start, so it is relabelled although the rule succeeds, and its value
// 42 passes through unchanged.
TEST(GrammarRunTest, SuccessfulLabelledRuleStillRelabels) {
    // Like a list rule that accepts zero items.
    GrammarRun run("x");
    const int value = run.run_labelled("dot-separated list", [&run] {
        run.record_error(0, ch('a'));
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(words(run.take_failure().expected), std::vector<std::string>{"dot-separated list"});
}

TEST(GrammarRunTest, LabelsNest) {
    // Both start at 0: the outer label wins.
    GrammarRun same("x");
    (void)same.run_labelled("integer", [&] { return same.run_labelled("digit", reads_then_fails(same, 0)); });
    EXPECT_EQ(words(same.take_failure().expected), std::vector<std::string>{"integer"});

    // The outer rule read a character first: the inner label stays.
    GrammarRun inner("1x");
    (void)inner.run_labelled("integer", [&] {
        // The inner rule now starts at 1, after the outer rule's start, so the outer label leaves
        // its error alone.
        inner.advance(1);
        return inner.run_labelled("digit", reads_then_fails(inner, 0));
    });
    const GrammarError error = inner.take_failure();
    EXPECT_EQ(error.start, 1u);
    EXPECT_EQ(words(error.expected), std::vector<std::string>{"digit"});
}

TEST(GrammarRunTest, LabelledRuleMergesWithTheSetAsideError) {
    GrammarRun run("1x");
    // An error recorded before the rule runs is set aside while the rule runs, then merged back as
    // it leaves.
    run.record_error(1, ch('.'));
    run.set_cursor(1);
    // The rule sees no pending error of its own: only the fallback, which expects nothing.
    (void)run.run_labelled("digit", [&run] {
        EXPECT_TRUE(run.take_failure().expected.empty());
        // At the rule start of 1, so this becomes "digit", which then merges with '.' at the same
        // position; the lengths tie, so '.' comes first.
        run.record_error(1, ch('0'));
        return false;
    });
    EXPECT_EQ(words(run.take_failure().expected), (std::vector<std::string>{"'.'", "digit"}));

    // An error before the set-aside one loses to it.
    GrammarRun behind("1x");
    behind.record_error(1, ch('.'));
    // The rule starts at 0 and relabels its own error there, but that error lies before the
    // set-aside one at 1 and is dropped.
    behind.set_cursor(0);
    (void)behind.run_labelled("digit", reads_then_fails(behind, 0));
    const GrammarError error = behind.take_failure();
    EXPECT_EQ(error.start, 1u);
    EXPECT_EQ(words(error.expected), std::vector<std::string>{"'.'"});
}

TEST(GrammarRunTest, BacktrackingKeepsThePendingError) {
    GrammarRun run("abc");
    // Moving the cursor back to 0 leaves the error recorded at 2 as it is.
    run.advance(2);
    run.record_error(2, ch('x'));
    run.set_cursor(0);
    EXPECT_EQ(run.take_failure().start, 2u);
}

// ------------------------------------------------------ rules 4 and 5: ends

TEST(GrammarRunTest, CheckEnd) {
    GrammarRun done("ab");
    done.advance(2);
    // At the end of the text the check passes and records nothing.
    EXPECT_TRUE(done.check_end());
    EXPECT_TRUE(done.take_failure().expected.empty());

    GrammarRun short_of_it("1é");
    short_of_it.advance(1);
    // A character is left at 1, so the check fails, leaves the cursor there, and records "end of
    // input" over the two bytes of é.
    EXPECT_FALSE(short_of_it.check_end());
    EXPECT_EQ(short_of_it.cursor(), 1u);
    const GrammarError error = short_of_it.take_failure();
    EXPECT_EQ(error.start, 1u);
    EXPECT_EQ(error.end, 3u);
    EXPECT_EQ(error.found, U'é');
    EXPECT_EQ(words(error.expected), std::vector<std::string>{"end of input"});
}

TEST(GrammarRunTest, TakeFailure) {
    GrammarRun failed("1.");
    failed.record_error(2, label("digit"));
    // Position 2 is the length of "1.", so the message says the end of input was found.
    EXPECT_EQ(failed.take_failure().message(), "found end of input expected digit");

    // Nothing pending: found end of input, no items, empty span at the cursor.
    GrammarRun empty("abc");
    empty.set_cursor(2);
    // Nothing was recorded, so the error lies at the cursor with an empty span and no found
    // character, even though 'c' stands at position 2.
    const GrammarError error = empty.take_failure();
    EXPECT_EQ(error.start, 2u);
    EXPECT_EQ(error.end, 2u);
    EXPECT_FALSE(error.found.has_value());
    EXPECT_TRUE(error.expected.empty());
}

}  // namespace
