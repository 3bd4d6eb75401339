// The records of the matcher's backtracking stack. Each remembers one choice
// or one change that failing must undo; the matcher pops them newest first
// and each kind's unwind handler decides whether unwinding goes on. Records
// are written downwards inside 4096-byte blocks (see backtrack_stack.hpp).
// Tested through the matcher by tests/regex/match/.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_STACK_RECORDS_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_STACK_RECORDS_HPP

#include <cstdint>

#include "ostrel/regex/detail/program/state.hpp"
#include "ostrel/regex/match_results.hpp"

namespace ostrel {
namespace re_detail {

enum class record_kind : std::uint32_t {
  stack_bottom = 0,            // the bottom of the first block
  saved_group = 1,             // a capture entry before a group_open or \K changed it
  nesting_stop = 2,            // the start of one run loop
  assertion = 3,               // an open look-around
  alternative = 4,             // another way forward: a state and a position
  repeat_counter = 5,          // an iteration counter of a generic repeat or a recursion marker
  block_link = 6,              // the top of a further block: the way back to the previous one
  greedy_single_repeat = 7,    // a greedy single-character run that may give characters back
  lazy_dot_repeat_slow = 8,    // a lazy dot run that tests each further character
  lazy_dot_repeat_fast = 9,    // a lazy dot run that takes any further character
  lazy_char_repeat = 10,       // a lazy run of one literal character
  lazy_byte_set_repeat = 11,   // a lazy run of a byte set
  lazy_class_set_repeat = 12,  // a lazy run of a class set
  lazy_repeat_step = 13,       // a lazy generic repeat that may iterate once more
  recursion_return = 14,       // a return from a recursion, undone when failing
  recursion_entry = 15,        // a call of a recursion, undone when failing
  cut = 16,                    // (*PRUNE), (*SKIP), (*COMMIT) was passed
  then = 17,                   // (*THEN) was passed
  case_mode = 18,              // the case mode before a case_switch
  then_scope = 19,             // the last alternative of an alternation began here (programs with (*THEN))
};

// The iteration count of a generic repeat. Counters live inside
// repeat_counter records, so popping records restores earlier counts.
struct repeat_counter {
  repeat_counter* previous;  // the counter that was newest before this one
  std::int32_t id;           // repeat_id, or -group - 2 for a recursion marker
  std::uint64_t count;       // iterations so far
  const char* start;         // where the last iteration began
};

struct alignas(8) bare_record {
  record_kind kind;  // stack_bottom, nesting_stop, recursion_entry or cut
};

struct then_record {
  record_kind kind;
  const then_verb_state* verb;  // the verb passed, which names the alternation it goes back to
};

struct saved_group_record {
  record_kind kind;
  std::int32_t index;  // group changed (0 for \K)
  submatch saved;      // its entry before the change
};

struct assertion_record {
  record_kind kind;
  bool positive;            // a positive look-around
  std::uint32_t kept_mark;  // captures kept by the matcher before the body ran
  const state* after;       // the state after the look-around's close
  const char* position;     // where the look-around began
};

// alternative, lazy_repeat_step and then_scope (whose resume is the last
// alternative's first state).
struct alternative_record {
  record_kind kind;
  bool from_branch;      // the next alternative of an alternation, not a repeat's exit or step
  const state* resume;   // state to try (also the body of a lazy_repeat_step)
  const char* position;  // where to try it
};

struct repeat_counter_record {
  record_kind kind;
  repeat_counter counter;
};

struct block_link_record {
  record_kind kind;
  char* previous_base;  // the block below this one
  char* previous_top;   // its newest record
};

// greedy_single_repeat and the five lazy single-character kinds.
struct single_repeat_record {
  record_kind kind;
  std::uint64_t count;       // characters in the run now
  const repeat_state* repeat;  // the repeat state
  const char* position;      // end of the run now
};

struct recursion_return_record {
  record_kind kind;
  std::int32_t group;           // the group returned from
  const state* return_state;    // the state after the recurse_call
  const char* call_start;       // position at the call
  match_results working;        // the working result at the return
  match_results frame_saved;    // the frame's saved result
};

struct case_mode_record {
  record_kind kind;
  bool icase;  // the case mode before the switch
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_STACK_RECORDS_HPP
