/*
 * Keeps a grammar run's pending error in a stack of slots, one per open label, with depth_ naming
 * the live one. Only the failure that starts furthest into the text survives, and equal starts
 * unite their expected lists. enter_label and leave_label bracket a labelled rule, and leaving
 * folds its slot into the outer one.
 */
#include "package/version/grammar_run.hpp"

#include <cstdio>
#include <cstdlib>

namespace tarvo::package::version {

void GrammarRun::record_error(std::size_t position, std::span<const ExpectedPattern> expected) {
    Slot& slot = slots_[depth_];
    if (slot.present) {
        // A failure that starts before the pending one is dropped, so the furthest failure wins.
        if (slot.error.start > position) return;
        if (slot.error.start == position) {
            // On an equal start only patterns not yet listed are added; found and end stay as
            // first recorded.
            slot.error.expected.append_missing(expected);
            return;
        }
    }
    // Replace (or fill) in place so the inline list is reused.
    GrammarError& error = slot.error;
    slot.present = true;
    error.start = position;
    // A two-byte character at 3 gives the span 3 to 5; at the end of the text there is no
    // character and the span is empty.
    if (position < text().size()) {
        const text::DecodedChar c = text::decode_utf8(text(), position);
        error.found = c.value;
        error.end = position + c.length;
    } else {
        error.found.reset();
        error.end = position;
    }
    error.found_text.clear();
    error.expected.clear();
    error.expected.append_missing(expected);
}

void GrammarRun::merge_into(Slot& slot, const GrammarError& error) {
    if (!slot.present) {
        slot.error = error;
        slot.present = true;
        return;
    }
    GrammarError& pending = slot.error;
    if (pending.start > error.start) return;
    if (pending.start < error.start) {
        pending = error;
        return;
    }
    // Same position: the longer list leads, the pending one on a tie.
    if (error.expected.size() > pending.expected.size()) {
        // Pending {a} meeting {b, c} gives {b, c, a}.
        ExpectedList united = error.expected;
        united.append_missing({pending.expected.begin(), pending.expected.size()});
        pending.expected = std::move(united);
    } else {
        pending.expected.append_missing({error.expected.begin(), error.expected.size()});
    }
}

void GrammarRun::enter_label() {
    // depth_ indexes slots_ directly, so nesting past its last entry aborts the process.
    if (depth_ + 1 >= max_depth) {
        std::fputs("tarvo: grammar labels nest deeper than the run supports\n", stderr);
        std::abort();
    }
    ++depth_;
    slots_[depth_].present = false;
}

void GrammarRun::leave_label(std::size_t start, std::string_view label) {
    Slot& inner = slots_[depth_];
    --depth_;
    if (!inner.present) return;
    inner.present = false;
    // The labelled rule failed where it began, so its detail gives way to the label alone.
    if (inner.error.start == start) {
        inner.error.expected.clear();
        inner.error.expected.push_back(ExpectedPattern::of_label(label));
    }
    merge_into(slots_[depth_], inner.error);
}

bool GrammarRun::check_end() {
    if (at_end()) return true;
    record_error(cursor(), ExpectedPattern::end_of_input());
    return false;
}

GrammarError GrammarRun::take_failure() {
    Slot& slot = slots_[depth_];
    if (slot.present) {
        slot.present = false;
        return std::move(slot.error);
    }
    // With nothing pending, the result is an empty span at the cursor with no expected patterns.
    GrammarError fallback;
    fallback.start = cursor();
    fallback.end = cursor();
    return fallback;
}

}  // namespace tarvo::package::version
