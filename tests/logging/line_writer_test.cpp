/*
 * Tests LineWriter, which holds back a trailing partial line and writes only whole lines to a
 * descriptor. It joins waiting bytes with the next line into one write call, and sends text too
 * long for its buffer straight out. It continues short writes and EINTR, and on a failed write
 * drops the failed line and any waiting bytes, then reports a WriteError. Tests run it against a
 * real pipe and against a FakeDescriptor whose script decides what each write call takes. A
 * FakeDescriptor also records each call's text and the bytes it took.
 */
#include "logging/line_writer.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "descriptor_fixtures.hpp"

using namespace tarvo::logging;
using tarvo::logging::testing::FakeDescriptor;
using tarvo::logging::testing::Pipe;

namespace {

// Exactly the buffer's capacity, so it can still wait in an empty buffer; over_buffer is one byte
// more and can never wait.
const std::string full_buffer(LineWriter::capacity, 'b');
const std::string over_buffer(LineWriter::capacity + 1, 'o');

TEST(LineWriterPipeTest, OnlyWholeLinesGoOut) {
    Pipe pipe;
    LineWriter writer(pipe.write_end());

    ASSERT_EQ(writer.write("Got "), std::nullopt);
    EXPECT_EQ(pipe.read_available(), "");
    EXPECT_EQ(writer.waiting(), "Got ");

    // Both lines leave in one write together with the waiting "Got ", and only the tail after the
    // last line feed stays behind.
    ASSERT_EQ(writer.write("version: 1\nand 2\nrest"), std::nullopt);
    EXPECT_EQ(pipe.read_available(), "Got version: 1\nand 2\n");
    EXPECT_EQ(writer.waiting(), "rest");

    ASSERT_EQ(writer.write("\n"), std::nullopt);
    EXPECT_EQ(pipe.read_available(), "rest\n");
    EXPECT_EQ(writer.waiting(), "");
}

TEST(LineWriterPipeTest, TextTooLongForTheEmptyBufferGoesDirectly) {
    Pipe pipe;
    LineWriter writer(pipe.write_end());

    ASSERT_EQ(writer.write(full_buffer), std::nullopt);  // fits exactly: waits
    EXPECT_EQ(pipe.read_available(), "");
    // "x" does not fit beside the full buffer, so the buffer is flushed with no line feed in it,
    // and "x" becomes the new waiting text.
    ASSERT_EQ(writer.write("x"), std::nullopt);  // no room: the waiting bytes go first
    EXPECT_EQ(pipe.read_available(), full_buffer);
    EXPECT_EQ(writer.waiting(), "x");

    // Longer than capacity, so the waiting "x" is written first and the text then goes out
    // directly instead of waiting.
    ASSERT_EQ(writer.write(over_buffer), std::nullopt);
    EXPECT_EQ(pipe.read_available(), "x" + over_buffer);
    EXPECT_EQ(writer.waiting(), "");

    // The tail after the last line feed is itself over capacity, so it goes out directly rather
    // than waiting, which leaves the buffer empty.
    ASSERT_EQ(writer.write("line\n" + over_buffer), std::nullopt);  // a long tail after a line
    EXPECT_EQ(pipe.read_available(), "line\n" + over_buffer);
    EXPECT_EQ(writer.waiting(), "");
}

TEST(LineWriterPipeTest, ClosedReadEndIsABrokenPipe) {
    // What the interpreter does too; without it the process would end here.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    pipe.close_read_end();
    LineWriter writer(pipe.write_end());
    // Nothing is written yet because "partial" has no line feed, so the closed read end is only
    // met by the next call.
    ASSERT_EQ(writer.write("partial"), std::nullopt);
    const std::optional<WriteError> failed = writer.write(" line\n");
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->code, EPIPE);
    EXPECT_EQ(failed->text(), "Broken pipe (os error 32)");
    // The failed line and the bytes that waited before it are both dropped.
    EXPECT_EQ(writer.waiting(), "");
}

// A signal that arrives while the writer waits on a full pipe cuts its
// write short (or fails it with EINTR before any byte is taken); every byte
// must still arrive, once and in order.
TEST(LineWriterPipeTest, InterruptedWritesToAFullPipeAreContinued) {
    struct sigaction interrupt {};
    // The unary plus turns the capture-free lambda into the plain function pointer that sa_handler
    // needs; the handler only has to exist so that the signal interrupts the write.
    interrupt.sa_handler = +[](int) {};
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0;  // no SA_RESTART: the write itself sees the signal
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &interrupt, &previous), 0);

    std::string text;
    // Far more than the pipe can buffer, so the writer blocks and the reader's signals land during
    // blocked writes.
    for (std::size_t i = 0; i < 512 * 1024; ++i) {
        // Bytes cycle through 61 values, which do not divide 4096 (4096 = 61 × 67 + 9), so a
        // repeated or skipped chunk changes what lands at that position.
        text += static_cast<char>('0' + i % 61);
    }
    text += '\n';
    Pipe pipe;
    // Taken on the test thread, so the reader can aim each SIGUSR1 at the writer alone with
    // pthread_kill.
    const pthread_t writing_thread = pthread_self();
    std::string received;
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        pollfd readable{pipe.read_end(), POLLIN, 0};
        while (received.size() < text.size()) {
            // Read before polling, so an empty read after the writer had already returned means no
            // byte is still on its way.
            const bool writer_done = returned.load();
            if (!writer_done) {
                pthread_kill(writing_thread, SIGUSR1);
            }
            ::poll(&readable, 1, 1);
            const std::string chunk = pipe.read_available(4096);
            if (chunk.empty() && writer_done) {
                return;  // bytes went missing
            }
            received += chunk;
        }
    });
    LineWriter writer(pipe.write_end());
    const std::optional<WriteError> failed = writer.write(text);
    // Stops the reader's signals and lets it end once the pipe is drained.
    returned = true;
    reader.join();
    // Puts back the earlier SIGUSR1 handler so later tests are not affected.
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(failed, std::nullopt);
    EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
}

// How each text is cut into write calls, and what a failure does.
TEST(LineWriterTest, WriteCalls) {
    struct Case {
        std::string_view name;
        std::vector<std::string> texts;
        // Per write call: a positive entry is the number of bytes taken, a negative one fails with
        // that errno, and zero takes nothing; once the script runs out, a call takes its whole
        // text.
        std::deque<long> script;
        std::vector<std::string> calls;
        std::string received;
        std::vector<int> errors;  // per text: 0 fine, -1 took no bytes, else errno
        std::string waiting;
    };
    const std::string long_line = over_buffer + "\n";
    // Trace of "partial writes are continued": 9 bytes, 3 taken, then "defgh\n" with 3 taken,
    // "gh\n" with 2 taken, and the script now empty lets "\n" go whole. In "a failure drops the
    // line", "Got" is taken, " version\n" fails with EPIPE and is dropped, and "Got 2\n" starts
    // clean. EBADF counts as success with nothing received. A failed flush of the full buffer also
    // drops "x\n" without trying it.
    const Case cases[] = {
        {"waiting bytes and a line in one write", {"Got ", "version\n"}, {}, {"Got version\n"}, "Got version\n",
         {0, 0}, ""},
        {"waiting bytes, then a line too long to join them",
         {"Got ", long_line},
         {},
         {"Got ", long_line},
         "Got " + long_line,
         {0, 0},
         ""},
        {"lines, and a tail that waits", {"a\nb\nc"}, {}, {"a\nb\n"}, "a\nb\n", {0}, "c"},
        {"partial writes are continued",
         {"abcdefgh\n"},
         {3, 3, 2},
         {"abcdefgh\n", "defgh\n", "gh\n", "\n"},
         "abcdefgh\n",
         {0},
         ""},
        {"EINTR is retried", {"line\n"}, {-EINTR, -EINTR}, {"line\n", "line\n", "line\n"}, "line\n", {0}, ""},
        {"EINTR after a partial write",
         {"line\n"},
         {2, -EINTR},
         {"line\n", "ne\n", "ne\n"},
         "line\n",
         {0},
         ""},
        {"a closed descriptor takes everything",
         {"waits", " then goes\n", "next\n"},
         {-EBADF, -EBADF},
         {"waits then goes\n", "next\n"},
         "",
         {0, 0, 0},
         ""},
        {"a failure drops the line, the next one is whole",
         {"Got ", "version\n", "Got 2\n"},
         {3, -EPIPE},
         {"Got version\n", " version\n", "Got 2\n"},
         "GotGot 2\n",
         {0, EPIPE, 0},
         ""},
        {"a failed flush drops the waiting bytes and the line",
         {full_buffer, "x\n", "y\n"},
         {-EIO},
         {full_buffer, "y\n"},
         "y\n",
         {0, EIO, 0},
         ""},
        {"a write that takes no bytes", {"line\n", "next\n"}, {0}, {"line\n", "next\n"}, "next\n", {-1, 0}, ""},
        {"a failure while a tail goes directly", {over_buffer}, {-ENOSPC}, {over_buffer}, "", {ENOSPC}, ""},
    };
    for (const Case& c : cases) {
        FakeDescriptor descriptor;
        descriptor.script = c.script;
        LineWriter writer(&FakeDescriptor::write, &descriptor);
        std::vector<int> errors;
        for (const std::string& text : c.texts) {
            const std::optional<WriteError> failed = writer.write(text);
            // Folds each result into one number: 0 for success, -1 for a write that took no bytes,
            // otherwise the errno.
            errors.push_back(!failed ? 0 : failed->took_no_bytes() ? -1 : failed->code);
        }
        EXPECT_EQ(descriptor.calls, c.calls) << c.name;
        EXPECT_EQ(descriptor.received, c.received) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(writer.waiting(), c.waiting) << c.name;
    }
}

TEST(LineWriterTest, ErrorTexts) {
    // The system message is followed by "(os error N)" with the errno; a default WriteError stands
    // for a write that took no bytes.
    EXPECT_EQ(WriteError{EPIPE}.text(), "Broken pipe (os error 32)");
    EXPECT_EQ(WriteError{ENOSPC}.text(), "No space left on device (os error 28)");
    EXPECT_EQ(WriteError{}.text(), "write took no bytes");
}

}  // namespace
