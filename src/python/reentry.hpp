#pragma once

// The check every entry passes first. Python code that an entry runs can
// enter the module again, and each such turn takes C stack in PyPy's glue.
// Two bounds hold. PyPy's stack allowance shrinks with the recursion limit,
// and where it runs out inside that glue PyPy ends the process instead of
// raising; PyPy's own check follows it, on a greenlet's stack too. The
// thread's own stack, which PyPy does not know, ends first on a thread
// started with a small stack size.

#include <Python.h>

#include <cstddef>
#include <cstdint>

namespace tarvo::python::detail {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

// PyPy's check refuses only once 15/16 of the allowance is used: at a low
// limit, too late for one more turn. Asked from this much further down the
// stack, it refuses while a turn still fits. The least step that ends every
// chain of re-entries cleanly at every limit is 1.5 KiB on x86-64, 1 KiB on
// armhf and 6.5 KiB under the sanitizer, whose frames are larger.
inline constexpr std::size_t stack_step = (sanitized ? 12 : 4) * 1024;

// What an entry may use of the thread's stack below its frame: the step, or
// its deepest body, or one more turn into Python up to an entry that
// refuses. The deepest body, a refused parse and its report, takes under
// 8 KiB on x86-64, 5 KiB on armhf and 26 KiB under the sanitizer.
inline constexpr std::size_t stack_reserve = (sanitized ? 32 : sizeof(void*) == 8 ? 12 : 8) * 1024;
static_assert(stack_reserve > stack_step);

// An entry whose frame lies in [floor, floor + span) of its thread's stack
// has its reserve below it. Zero until the thread's first entry. Read by
// every entry: initial-exec, so that reading it is a load, not a call.
struct StackRoom {
    std::uintptr_t floor = 0;
    std::uintptr_t span = 0;
};
extern constinit thread_local StackRoom stack_room [[gnu::tls_model("initial-exec")]];

// Makes the text a refusal raises with, once per process, when the module is
// made; false, with the exception pending, when it cannot be made.
[[nodiscard]] bool make_refusal_text();

// PyPy's check, asked `stack_step` further down: out of line, so that the
// step is given back before the body runs.
[[nodiscard, gnu::noinline]] bool enter_stepped() noexcept;
// A thread's first entry, a frame too near the end of its stack, or one on a
// stack that C code switched to.
[[nodiscard, gnu::noinline, gnu::cold]] bool enter_slowly(std::uintptr_t frame) noexcept;

// Whether the entry whose frame is at `frame` may run; if not, a
// RecursionError is pending. A yes is paired with Py_LeaveRecursiveCall.
[[nodiscard]] inline bool enter(std::uintptr_t frame) noexcept {
    const StackRoom& room = stack_room;
    if (frame - room.floor < room.span) [[likely]] {
        return enter_stepped();
    }
    return enter_slowly(frame);
}

}  // namespace tarvo::python::detail
