#include "package/version/grammar_error.hpp"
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
        out.emplace_back();
        item.append_display(out.back());
    }
    return out;
}

// The pending error; a failure and a blank error when there is none.
const GrammarError& pending_of(const GrammarRun& run) {
    static const GrammarError none{};
    const GrammarError* error = run.pending();
    if (error == nullptr) {
        ADD_FAILURE() << "no error pending";
        return none;
    }
    return *error;
}

struct MessageCase {
    std::optional<char32_t> found;
    ExpectedList expected;
    std::string_view message;
};

TEST(GrammarErrorTest, LabelMessage) {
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
        EXPECT_EQ(error_at(0, 0, t.found, t.expected).message(), t.message);
    }
}

// Sizes on both sides of the inline capacity: past it the items live in the
// spill storage, which a move takes away from the source.
TEST(ExpectedListTest, MovedFromListIsEmptyAndReusable) {
    for (const std::size_t size : {std::size_t{3}, ExpectedList::inline_capacity, ExpectedList::inline_capacity + 1,
                                   std::size_t{40}}) {
        SCOPED_TRACE(size);
        ExpectedList original;
        for (std::size_t i = 0; i < size; ++i) original.push_back(ch(static_cast<char32_t>(U'a' + i)));
        const ExpectedList copy = original;

        ExpectedList source = original;
        ExpectedList constructed(std::move(source));
        EXPECT_EQ(constructed, copy);
        EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the state a move leaves is the point
        EXPECT_EQ(words(source), std::vector<std::string>{});
        source.push_back(eoi);
        EXPECT_EQ(words(source), std::vector<std::string>{"end of input"});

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
        GrammarRun run("0123456789");
        for (const auto& step : t.steps) run.record_error(step.position, {step.expected.data(), step.expected.size()});
        EXPECT_EQ(pending_of(run).start, t.start);
        EXPECT_EQ(words(pending_of(run).expected), t.expected);
    }
}

TEST(GrammarRunTest, RecordTakesFoundAndSpanFromTheText) {
    struct Case {
        std::string_view text;
        std::size_t position;
        std::optional<char32_t> found;
        std::size_t end;
    };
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
        run.record_error(t.position, ch('0'));
        EXPECT_EQ(pending_of(run).start, t.position);
        EXPECT_EQ(pending_of(run).end, t.end);
        EXPECT_EQ(pending_of(run).found, t.found);
    }
}

TEST(GrammarRunTest, SamePositionKeepsTheFirstFoundAndSpan) {
    GrammarRun run("ab");
    run.record_error(0, ch('x'));
    run.merge_error(error_at(0, 2, U'q', {ch('y')}));
    EXPECT_EQ(pending_of(run).found, U'a');
    EXPECT_EQ(pending_of(run).end, 1u);
}

TEST(GrammarRunTest, ListsLongerThanTheInlineStorage) {
    GrammarRun run("abc");
    std::vector<std::string> want;
    for (char32_t c = U'A'; c < U'A' + 20; ++c) {
        run.record_error(1, ch(c));
        want.push_back(std::string("'") + static_cast<char>(c) + "'");
    }
    run.record_error(1, ch(U'B'));
    const GrammarError copy = pending_of(run);
    EXPECT_EQ(words(copy.expected), want);
    // Replacing a spilled list starts afresh.
    run.record_error(2, ch(U'z'));
    EXPECT_EQ(words(pending_of(run).expected), std::vector<std::string>{"'z'"});
}

// ------------------------------------------------------------- rule 2: merge

struct MergeCase {
    std::string_view name;
    std::optional<GrammarError> pending;
    GrammarError merged;
    std::size_t start;
    std::vector<std::string> expected;
};

TEST(GrammarRunTest, MergeUnitesLists) {
    const MergeCase cases[] = {
        {"nothing pending", std::nullopt, error_at(2, 3, U'c', {ch('a')}), 2, {"'a'"}},
        {"equal length: pending first",
         error_at(0, 1, U'V', {ch('v')}),
         error_at(0, 1, U'V', {label("integer")}),
         0,
         {"'v'", "integer"}},
        {"the longer list first",
         error_at(0, 1, U'q', {ch('x')}),
         error_at(0, 1, U'q', {ch('a'), ch('b')}),
         0,
         {"'a'", "'b'", "'x'"}},
        {"shared items once",
         error_at(0, 1, U'q', {ch('a'), ch('b')}),
         error_at(0, 1, U'q', {ch('b'), ch('c')}),
         0,
         {"'a'", "'b'", "'c'"}},
        {"a later error replaces", error_at(1, 2, U'b', {ch('x')}), error_at(4, 5, U'e', {ch('y')}), 4, {"'y'"}},
        {"an earlier error is dropped", error_at(4, 5, U'e', {ch('x')}), error_at(1, 2, U'b', {ch('y')}), 4, {"'x'"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        GrammarRun run("abcdefgh");
        if (t.pending) run.merge_error(*t.pending);  // into an empty run: becomes pending
        run.merge_error(t.merged);
        EXPECT_EQ(pending_of(run).start, t.start);
        EXPECT_EQ(words(pending_of(run).expected), t.expected);
    }
}

// ----------------------------------------------------------- rule 3: labels

// A rule that reads `consume` characters, then fails a test for 'z'.
std::function<bool()> reads_then_fails(GrammarRun& run, std::size_t consume) {
    return [&run, consume] {
        run.advance(consume);
        run.record_error(run.cursor(), ch('z'));
        return false;
    };
}

TEST(GrammarRunTest, LabelReplacesAnErrorAtTheRuleStart) {
    GrammarRun run("€1");
    const bool ok = run.run_labelled("digit", reads_then_fails(run, 0));
    EXPECT_FALSE(ok);
    EXPECT_EQ(words(pending_of(run).expected), std::vector<std::string>{"digit"});
    EXPECT_EQ(pending_of(run).found, U'€');
    EXPECT_EQ(pending_of(run).start, 0u);
    EXPECT_EQ(pending_of(run).end, 3u);
}

TEST(GrammarRunTest, LabelLeavesAnErrorFurtherOn) {
    GrammarRun run("ab");
    (void)run.run_labelled("integer", reads_then_fails(run, 1));
    EXPECT_EQ(pending_of(run).start, 1u);
    EXPECT_EQ(words(pending_of(run).expected), std::vector<std::string>{"'z'"});
}

TEST(GrammarRunTest, SuccessfulLabelledRuleStillRelabels) {
    // Like a list rule that accepts zero items.
    GrammarRun run("x");
    const int value = run.run_labelled("dot-separated list", [&run] {
        run.record_error(0, ch('a'));
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(words(pending_of(run).expected), std::vector<std::string>{"dot-separated list"});
}

TEST(GrammarRunTest, LabelsNest) {
    // Both start at 0: the outer label wins.
    GrammarRun same("x");
    (void)same.run_labelled("integer", [&] { return same.run_labelled("digit", reads_then_fails(same, 0)); });
    EXPECT_EQ(words(pending_of(same).expected), std::vector<std::string>{"integer"});

    // The outer rule read a character first: the inner label stays.
    GrammarRun inner("1x");
    (void)inner.run_labelled("integer", [&] {
        inner.advance(1);
        return inner.run_labelled("digit", reads_then_fails(inner, 0));
    });
    EXPECT_EQ(pending_of(inner).start, 1u);
    EXPECT_EQ(words(pending_of(inner).expected), std::vector<std::string>{"digit"});
}

TEST(GrammarRunTest, LabelledRuleMergesWithTheSetAsideError) {
    GrammarRun run("1x");
    run.record_error(1, ch('.'));
    run.set_cursor(1);
    // The rule sees no pending error of its own.
    (void)run.run_labelled("digit", [&run] {
        EXPECT_EQ(run.pending(), nullptr);
        run.record_error(1, ch('0'));
        return false;
    });
    EXPECT_EQ(words(pending_of(run).expected), (std::vector<std::string>{"'.'", "digit"}));

    // An error before the set-aside one loses to it.
    GrammarRun behind("1x");
    behind.record_error(1, ch('.'));
    behind.set_cursor(0);
    (void)behind.run_labelled("digit", reads_then_fails(behind, 0));
    EXPECT_EQ(pending_of(behind).start, 1u);
    EXPECT_EQ(words(pending_of(behind).expected), std::vector<std::string>{"'.'"});
}

TEST(GrammarRunTest, BacktrackingKeepsThePendingError) {
    GrammarRun run("abc");
    run.advance(2);
    run.record_error(2, ch('x'));
    run.set_cursor(0);
    EXPECT_EQ(pending_of(run).start, 2u);
}

// ------------------------------------------------------ rules 4 and 5: ends

TEST(GrammarRunTest, CheckEnd) {
    GrammarRun done("ab");
    done.advance(2);
    EXPECT_TRUE(done.check_end());
    EXPECT_EQ(done.pending(), nullptr);

    GrammarRun short_of_it("1é");
    short_of_it.advance(1);
    EXPECT_FALSE(short_of_it.check_end());
    EXPECT_EQ(short_of_it.cursor(), 1u);
    EXPECT_EQ(pending_of(short_of_it).start, 1u);
    EXPECT_EQ(pending_of(short_of_it).end, 3u);
    EXPECT_EQ(pending_of(short_of_it).found, U'é');
    EXPECT_EQ(words(pending_of(short_of_it).expected), std::vector<std::string>{"end of input"});
}

TEST(GrammarRunTest, FinishRun) {
    GrammarRun succeeded("1");
    succeeded.record_error(0, ch('v'));
    const auto value = succeeded.finish_run<int>(7);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 7);

    GrammarRun failed("1.");
    failed.record_error(2, label("digit"));
    const auto errors = failed.finish_run<int>(std::nullopt);
    ASSERT_FALSE(errors.has_value());
    ASSERT_EQ(errors.error().size(), 1u);
    EXPECT_EQ(errors.error()[0].message(), "found end of input expected digit");

    // Nothing pending: found end of input, no items, empty span at the cursor.
    GrammarRun empty("abc");
    empty.set_cursor(2);
    const auto fallback = empty.finish_run<int>(std::nullopt);
    ASSERT_FALSE(fallback.has_value());
    ASSERT_EQ(fallback.error().size(), 1u);
    const GrammarError& error = fallback.error()[0];
    EXPECT_EQ(error.start, 2u);
    EXPECT_EQ(error.end, 2u);
    EXPECT_FALSE(error.found.has_value());
    EXPECT_TRUE(error.expected.empty());
}

}  // namespace
