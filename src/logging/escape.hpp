#pragma once

// Message and error texts go to a terminal as they are, except the control
// characters that would move the cursor, ring, or start an escape sequence.

#include <string>
#include <string_view>

namespace tarvo::logging {

// ESC, BEL, BS, FF and DEL become "\x1b" and the like, U+0080 to U+009F
// "\u{80}" to "\u{9f}"; line feed and tab stay. A byte that is no UTF-8 is
// written as U+FFFD, so the output stays UTF-8.
void append_escaped(std::string& out, std::string_view text);

}  // namespace tarvo::logging
