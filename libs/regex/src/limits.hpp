// Every limit of the pattern engine, named, with the reason for its value and
// what happens when it is reached. docs/limits.md lists the ones a caller can hit.
#ifndef OSTREL_LIBS_REGEX_SRC_LIMITS_HPP
#define OSTREL_LIBS_REGEX_SRC_LIMITS_HPP

#include <cstddef>
#include <cstdint>

namespace ostrel {
namespace re_detail {

// Compiling

// Nested read_sequence calls (the top level is 1, each group adds one): the
// parser recurses per nesting level, so this bounds its native stack. Past it:
// error 18 "Exceeded nested brace limit.".
constexpr std::uint32_t max_nesting_depth = 400;

// First capacity of the program buffer; it then doubles. Small patterns (all the
// DOT tokenizer's) fit in one allocation.
constexpr std::size_t initial_program_capacity = 1024;

// Every state record starts at a multiple of this, so the records' pointer and
// 64-bit fields are naturally aligned.
constexpr std::size_t state_alignment = 8;

// Repeat ids tracked in the 64-bit visited set of one first-map computation;
// repeats with a higher id mark every character instead (a safe over-approximation).
constexpr std::int32_t max_tracked_repeat_id = 63;

// Steps one whole-pattern or per-branch first-map computation may take. Empty-capable
// alternatives inside repeats can otherwise make the walk exponential; past the
// budget the map marks every character and reports can-be-empty, which only costs
// the search some start positions it could have skipped.
constexpr std::uint64_t first_chars_step_budget = 1u << 14;

// Nested walks of one first-map computation (a line_end, word assertion,
// uncomputed branch or group continuation each starts one): they recurse on the
// native stack. Deeper walks fall back the same way as the step budget.
constexpr std::uint32_t first_chars_max_depth = 256;

// Widest look-behind step, in characters: a width must fit in the state's i32.
// Wider fixed widths are reported as "not fixed" (builder error).
constexpr std::int64_t max_look_behind_width = 2147483647;

// Calls measured one inside another for a look-behind's width (a call in the
// body, a call in the group it names, and so on): each one nests a native
// call. A deeper chain of calls counts as not fixed (error 2).
constexpr std::uint32_t max_look_behind_call_depth = 64;

// Planning one-pass runs (match/one_pass_check.cpp, match/one_pass_plan.cpp).
// Each cap makes the planner give up on a program or on one entry of its
// tables; the matcher then serves what the plan does not, so no answer
// depends on them, only which searches take the faster run.

// States one walk for a dead way or a way's first test may look at. It bounds
// D, the dead way a run relies on, which multiplies the visits per character
// that the proof of the bounds allows for, and the check's work per state and
// character. A longer way counts as not dead.
constexpr std::size_t one_pass_dead_way_budget = 64;

// States a walk past states that change nothing in a run (group ends without
// captures, jumps) may pass: to a lazy repeat's test, to the program end, to
// the repeat a hop leads to, to where a run begins. A longer stretch counts as
// no such way, so the program or that shortcut is refused.
constexpr std::size_t one_pass_walk_steps = 64;

// Generic repeats, the first by repeat_id, whose dead characters and hops the
// plan records in 256-entry rows: it bounds that table at 16 KiB. Later
// repeats enter their body as the matcher does.
constexpr std::int32_t one_pass_max_dead_body_repeats = 64;

// Traits implementations the process-wide cache keeps when none is in use
// elsewhere; more stay only while a pattern still refers to them.
constexpr std::size_t traits_cache_limit = 5;

// Matching

// Nested run loops (atomic groups, conditions, look-arounds each run one): they
// recurse on the native stack. Past it: error 18.
constexpr std::int32_t max_run_nesting = 80;

// Size of one block of the backtracking stack.
constexpr std::size_t stack_block_size = 4096;

// Blocks the backtracking stack may add after its first (4 MiB in all). Past it:
// error 19 "Ran out of stack space trying to match the regular expression.".
constexpr std::size_t max_extra_stack_blocks = 1024;

// Slots of the process-wide cache of free stack blocks.
constexpr std::size_t block_cache_slots = 16;

// Complexity bound: states a search may try, from the pattern length L and the
// subject length n: max(L*L*n + 100000, min(n*n + 100000, 100000000)), or the
// fallback when a term overflows. Past it: error 18.
constexpr std::int64_t state_limit_floor = 100000;
constexpr std::int64_t state_limit_square_cap = 100000000;
constexpr std::int64_t state_limit_overflow = 100000000;

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_LIMITS_HPP
