/*
 * Checks that text written through a TextSink into an InlineText<8>, and then appended to, reads
 * back byte for byte.
 */
#include "text/text_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text_sink.hpp"

namespace tarvo::text {
namespace {

// Texts written past the buffer's own room keep every byte, in order.
TEST(TextBuffer, SpillsToTheHeapIntact) {
    std::string pattern;
    for (int i = 0; pattern.size() < 100; ++i) pattern += std::to_string(i);
    // The sizes sit on both sides of 8: empty, just under, exactly 8, just over, and far over.
    for (const std::size_t total : {0u, 7u, 8u, 9u, 100u}) {
        SCOPED_TRACE(total);
        const std::string expected = pattern.substr(0, total);
        InlineText<8> buffer;
        TextSink sink(buffer);
        // substr clamps the final three-byte chunk, so the 100-byte case ends with a single byte.
        for (std::size_t at = 0; at < total; at += 3) ASSERT_TRUE(sink.write(std::string_view(expected).substr(at, 3)));
        EXPECT_EQ(buffer.view(), expected);
        buffer.append(20, '+');
        EXPECT_EQ(buffer.view(), expected + std::string(20, '+'));
    }
}

}  // namespace
}  // namespace tarvo::text
