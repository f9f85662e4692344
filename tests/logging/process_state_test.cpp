// What the log output keeps per process: the colour decision's input, the
// thread numbers, the shared writer and the default slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "descriptor_fixtures.hpp"
#include "logging/colour.hpp"
#include "logging/default_slot.hpp"
#include "logging/stdout_writer.hpp"
#include "logging/thread_number.hpp"

using namespace tarvo::logging;
using tarvo::logging::testing::FakeDescriptor;
using tarvo::logging::testing::Pipe;

namespace {

// Colour goes off only for a NO_COLOR value that is non-empty, valid UTF-8. An unset or empty
// value, an invalid byte, an encoded surrogate or a truncated sequence leave it on.
TEST(LogColourTest, OffOnlyForANonEmptyUtf8NoColor) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> no_color;
        bool colour;
    };
    const Case cases[] = {
        {"unset", std::nullopt, true},
        {"empty", "", true},
        {"1", "1", false},
        {"any text", "yes please", false},
        {"non-ASCII text", "\xc3\xa9", false},
        {"invalid byte", "\xff", true},
        {"encoded surrogate", "\xed\xa0\x80", true},
        {"truncated sequence", "1\xc3", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log_colour_from(c.no_color), c.colour) << c.name;
    }
}

TEST(LogColourTest, ReadsNoColorFromTheEnvironment) {
    // Changes the real process environment; the test ends with NO_COLOR unset.
    ASSERT_EQ(::setenv("NO_COLOR", "1", 1), 0);
    EXPECT_FALSE(log_colour_from_environment());
    ASSERT_EQ(::unsetenv("NO_COLOR"), 0);
    EXPECT_TRUE(log_colour_from_environment());
}

TEST(ThreadNumberTest, GivenInTheOrderThreadsFirstAsk) {
    // A thread keeps the number it got on its first request.
    const std::uint64_t mine = current_thread_number();
    EXPECT_EQ(current_thread_number(), mine);
    std::uint64_t first = 0;
    std::uint64_t first_again = 0;
    std::uint64_t second = 0;
    std::thread([&] {
        first = current_thread_number();
        first_again = current_thread_number();
    }).join();
    std::thread([&] { second = current_thread_number(); }).join();
    EXPECT_GT(first, mine);
    EXPECT_EQ(first_again, first);
    // The second new thread gets the next number after the first, since no other thread asked in
    // between.
    EXPECT_EQ(second, first + 1);
}

// Texts that the line writer cannot take in one piece: lines longer than its
// buffer with line feeds inside, so each goes out in several writes.
TEST(StdoutWriterTest, TextsFromManyThreadsNeverInterleave) {
    // Each text is 40 lines of 61 bytes, 2440 in all.
    constexpr int thread_count = 8;
    constexpr int texts_per_thread = 50;
    std::vector<std::string> texts;
    for (int t = 0; t < thread_count; ++t) {
        std::string text;
        for (int line = 0; line < 40; ++line) {
            text += std::string(60, static_cast<char>('a' + t)) + "\n";
        }
        texts.push_back(text);
    }
    FakeDescriptor descriptor;
    // The first 4000 write calls take only 7 bytes each, so each text needs many calls while other
    // threads compete.
    descriptor.script.assign(4000, 7);  // small partial writes give other threads a chance
    StdoutWriter writer(&FakeDescriptor::write, &descriptor);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < texts_per_thread; ++i) {
                // A non-empty result means the write failed.
                if (writer.write(texts[static_cast<std::size_t>(t)])) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    const std::string& out = descriptor.received;
    ASSERT_EQ(out.size(), texts[0].size() * thread_count * texts_per_thread);
    std::vector<int> seen(thread_count, 0);
    // Steps through the output one text length at a time; each block must be the whole text of the
    // thread named by its first letter, so a torn text fails the compare.
    for (std::size_t at = 0; at < out.size(); at += texts[0].size()) {
        const int t = out[at] - 'a';
        ASSERT_TRUE(t >= 0 && t < thread_count) << at;
        ASSERT_EQ(out.compare(at, texts[0].size(), texts[static_cast<std::size_t>(t)]), 0) << "torn at " << at;
        ++seen[static_cast<std::size_t>(t)];
    }
    EXPECT_EQ(seen, std::vector<int>(thread_count, texts_per_thread));
}

// Points descriptor 1 at a pipe for as long as it lives.
class StdoutToPipe {
public:
    explicit StdoutToPipe(const Pipe& pipe) {
        // Flushes stdio's buffer first, so output buffered earlier reaches the real standard
        // output and not the pipe.
        std::fflush(stdout);
        // A copy of the original descriptor 1, needed to put it back.
        saved_ = ::dup(STDOUT_FILENO);
        // Counts as redirected only when both the copy and dup2 succeed.
        redirected_ = saved_ >= 0 && ::dup2(pipe.write_end(), STDOUT_FILENO) == STDOUT_FILENO;
    }
    StdoutToPipe(const StdoutToPipe&) = delete;
    StdoutToPipe& operator=(const StdoutToPipe&) = delete;
    ~StdoutToPipe() { restore(); }

    [[nodiscard]] bool redirected() const noexcept { return redirected_; }
    // Resets saved_ to -1, so the destructor after an explicit restore does nothing.
    void restore() noexcept {
        if (saved_ >= 0) {
            ::dup2(saved_, STDOUT_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

private:
    int saved_ = -1;
    bool redirected_ = false;
};

TEST(StdoutWriterTest, ProcessWriterAndDefaultDestinationWriteToDescriptorOne) {
    Pipe pipe;
    Record record;
    record.level = Level::warn;
    record.target = "app";
    record.fields = {{"message", std::string("to the default destination")}};
    StdoutToPipe redirect(pipe);
    ASSERT_TRUE(redirect.redirected());
    const auto failure = stdout_writer().write("through the process writer\n");
    LogOutput(false).write(record);
    // Restores descriptor 1 before reading and before any test output goes to standard output.
    redirect.restore();

    EXPECT_FALSE(failure);
    const std::string out = pipe.read_available();
    // rfind with position 0 checks that the output starts with the process writer's text, which
    // was written first.
    EXPECT_EQ(out.rfind("through the process writer\n", 0), 0U) << out;
    EXPECT_NE(out.find(" WARN app: to the default destination\n"), std::string::npos) << out;
}

// The slot is the process's own, so this is the only test that touches it.
TEST(DefaultSlotTest, ClaimedOnceAcrossThreads) {
    // The slot starts empty, and emit with no output in it does nothing.
    EXPECT_EQ(default_output(), nullptr);
    emit(Record{});  // nowhere to go: dropped

    // The slot keeps what it is given for the rest of the process, so the
    // outputs' writer and its descriptor must live as long.
    static FakeDescriptor& descriptor = *new FakeDescriptor;
    static StdoutWriter& writer = *new StdoutWriter(&FakeDescriptor::write, &descriptor);
    constexpr int thread_count = 8;
    std::vector<std::unique_ptr<LogOutput>> outputs;
    // Plain pointers kept aside, because the owning pointers are moved into the install calls.
    std::vector<const LogOutput*> candidates;
    for (int t = 0; t < thread_count; ++t) {
        outputs.push_back(std::make_unique<LogOutput>(false, writer));
        candidates.push_back(outputs.back().get());
    }
    std::atomic<int> installed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            if (install_default_output(std::move(outputs[static_cast<std::size_t>(t)]))) {
                ++installed;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Exactly one of the concurrent installs succeeds.
    EXPECT_EQ(installed.load(), 1);
    const LogOutput* kept = default_output();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), kept), candidates.end());
    // A later install fails even with a different colour setting, and the kept output does not
    // change.
    EXPECT_FALSE(install_default_output(std::make_unique<LogOutput>(true, writer)));
    EXPECT_EQ(default_output(), kept);

    Record record;
    record.level = Level::warn;
    record.target = "app";
    record.fields = {{"message", std::string("through the slot")}};
    emit(record);
    record.level = Level::debug;
    emit(record);
    // The warn record goes out; the debug record is below info and dropped, so there is one call.
    ASSERT_EQ(descriptor.calls.size(), 1U);
    // This record has no file, so its location line starts with "on ThreadId(".
    EXPECT_NE(descriptor.calls[0].find(" WARN app: through the slot\n    on ThreadId("), std::string::npos)
        << descriptor.calls[0];
}

}  // namespace
