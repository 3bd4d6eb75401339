// The compiled program's states: one record per state, stored back to back in
// the program buffer at multiples of state_alignment. Each record starts with
// the common header (kind, next); the kinds below add their fields after it.
// While the program is being built, every link (next, jump and branch targets)
// holds a byte distance; finish_program turns them into pointers, and from then
// on the program is read-only. This file is the contract between the builder
// and the matcher.
// Tested through program dumps by tests/regex/program/ and tests/regex/parse/.
#ifndef OSTREL_REGEX_DETAIL_PROGRAM_STATE_HPP
#define OSTREL_REGEX_DETAIL_PROGRAM_STATE_HPP

#include <cstddef>
#include <cstdint>

#include "ostrel/regex/detail/traits/class_mask.hpp"

namespace ostrel {
namespace re_detail {

enum class state_kind : std::uint32_t {
  group_open = 0,                  // start of a group or construct (group_state)
  group_close = 1,                 // end of a group or construct (group_state)
  literal = 2,                     // a run of characters (literal_state)
  line_start = 3,                  // ^
  line_end = 4,                    // $
  any_char = 5,                    // . (any_char_state)
  program_end = 6,                 // the match is complete
  word_boundary = 7,               // \b
  not_word_boundary = 8,           // \B
  word_start = 9,                  // \<
  word_end = 10,                   // \>
  text_start = 11,                 // \A, \`
  text_end = 12,                   // \z, \'
  back_reference = 13,             // \n, \g, \k (back_reference_state)
  class_set = 14,                  // a set with multi-character elements or sort keys (class_set_state)
  byte_set = 15,                   // a set of single bytes as a 256-entry map (byte_set_state)
  jump = 16,                       // unconditional jump (jump_state)
  branch = 17,                     // try next, then target (branch_state)
  repeat = 18,                     // generic repeat of the chain up to its loop jump (repeat_state)
  grapheme = 19,                   // \X
  text_end_or_final_newline = 20,  // \Z
  search_continue = 21,            // \G
  repeat_any_char = 22,            // repeat whose body is one any_char (repeat_state)
  repeat_literal_char = 23,        // repeat whose body is one one-character literal (repeat_state)
  repeat_byte_set = 24,            // repeat whose body is one byte_set (repeat_state)
  repeat_class_set = 25,           // repeat whose body is one singles-only class_set (repeat_state)
  look_behind_step = 26,           // step back by a fixed width (look_behind_step_state)
  condition_test = 27,             // test of a conditional group (condition_test_state)
  case_switch = 28,                // change of case mode (case_switch_state)
  recurse_call = 29,               // recursion into a group (recurse_call_state)
  fail_verb = 30,                  // (*FAIL)
  accept_verb = 31,                // (*ACCEPT)
  cut_verb = 32,                   // (*PRUNE), (*SKIP), (*COMMIT) (cut_verb_state)
  then_verb = 33,                  // (*THEN)
};

constexpr std::size_t state_kind_count = 34;

// The tests of position alone (anchors, word boundaries, \G): they consume
// nothing, so a quantifier has nothing to repeat after one, and a repeat that
// follows one still starts the match.
constexpr bool is_position_test(state_kind kind) noexcept {
  switch (kind) {
    case state_kind::line_start:
    case state_kind::line_end:
    case state_kind::word_boundary:
    case state_kind::not_word_boundary:
    case state_kind::word_start:
    case state_kind::word_end:
    case state_kind::text_start:
    case state_kind::text_end:
    case state_kind::search_continue:
      return true;
    default:
      return false;
  }
}

struct state;

// A link to another state: a byte distance from the linking state while
// building (0 = none), a pointer (null = none) once the program is finished.
union state_link {
  state* pointer;
  std::ptrdiff_t distance;
};

// The common header; kinds without fields of their own are plain `state`s.
struct state {
  state_kind kind;  // what the state does
  state_link next;  // the following state in the chain
};

// Group indexes below 1 (group_state::index) name the construct.
namespace group_index {
constexpr std::int32_t non_capturing = 0;       // (?:...), options, and the first state of a Perl program
constexpr std::int32_t positive_look = -1;      // (?=...), (?<=...)
constexpr std::int32_t negative_look = -2;      // (?!...), (?<!...)
constexpr std::int32_t atomic = -3;             // (?>...) and the wrapper of a possessive repeat
constexpr std::int32_t conditional = -4;        // (?(cond)...)
constexpr std::int32_t match_start_reset = -5;  // \K: a lone group_open
}  // namespace group_index

// group_open and group_close.
struct group_state : state {
  std::int32_t index;  // group number (> 0) or a group_index constant
  bool icase;          // the case mode in force
};

// literal: `length` characters follow the record (see literal_chars).
struct literal_state : state {
  std::uint32_t length;  // characters in the run, folded when the case mode was on
};

inline char* literal_chars(literal_state* s) { return reinterpret_cast<char*>(s + 1); }
inline const char* literal_chars(const literal_state* s) { return reinterpret_cast<const char*>(s + 1); }

// any_char_state::newline_mode.
namespace newline_modes {
constexpr std::uint8_t never = 0;       // never matches newline, form feed or carriage return
constexpr std::uint8_t unless_excluded = 1;  // matches them unless the search excludes them
constexpr std::uint8_t always = 2;      // always matches them
}  // namespace newline_modes

struct any_char_state : state {
  std::uint8_t newline_mode;  // a newline_modes constant
};

// Back-reference indexes from this value up are name ids, not group numbers.
constexpr std::int32_t first_name_id = 0x40000000;

struct back_reference_state : state {
  std::int32_t index;  // group number, or a name id (>= first_name_id)
  bool icase;          // compare case-insensitively
};

// class_set: after the record come, each ending in a 0 byte, the members
// (one or two characters; the character 0 is stored as the empty string), the
// ranges (start key, end key) and the primary keys of the equivalence classes.
struct class_set_state : state {
  std::uint32_t single_count;       // members
  std::uint32_t range_count;        // ranges
  std::uint32_t equivalence_count;  // equivalence classes
  class_mask mask;                  // classes whose members match
  class_mask negated_mask;          // classes whose non-members match
  bool negate;                      // the set was written [^...]
  bool singles_only;                // no member or range end has two characters
};

inline const char* class_set_data(const class_set_state* s) { return reinterpret_cast<const char*>(s + 1); }

struct byte_set_state : state {
  std::uint8_t map[256];  // 1 for a member byte (negation already applied)
};

struct jump_state : state {
  state_link target;  // where the jump goes
};

// Values in first maps and can_be_empty fields: which paths of a branch or
// repeat can begin with the character (1: next, 2: target); entry 0 of a
// computed map also carries map_computed.
namespace first_map_bits {
constexpr std::uint8_t next_path = 1;  // the path through next
constexpr std::uint8_t target_path = 2;  // the path through target
constexpr std::uint8_t map_computed = 4;  // entry 0 only: the map has been computed
}  // namespace first_map_bits

struct branch_state : jump_state {
  std::uint8_t first_map[256];  // characters that can begin each path (first_map_bits)
  std::uint32_t can_be_empty;   // paths that can match without consuming (first_map_bits)
};

constexpr std::uint64_t unbounded_repeat = ~std::uint64_t{0};

// Limits of fused repeat bodies (below): a path with more character tests, or
// a body with more distinct paths, is left to the state loop.
constexpr std::size_t max_fused_tests = 4;
constexpr std::size_t max_fused_items = 8;
// Generic repeats of one program that get a fused body, in program order: it
// bounds the memory a pattern of many repeats takes.
constexpr std::size_t max_fused_repeats = 64;

// One path through a fused repeat body: the states it passes are character
// tests and states that only move on (non-capturing group ends, branches
// decided by the iteration's first character, jumps).
struct fused_item {
  std::uint32_t states;                 // states the state loop visits on it, the loop jump included
  std::uint32_t test_count;             // entries used in tests
  const state* tests[max_fused_tests];  // the byte_set, literal and any_char states, in order
};

// Entries of fused_body::item_of.
namespace fused_entry {
constexpr std::uint8_t item_mask = 0x0f;     // 1 + the index of the path in items; 0: no path
constexpr std::uint8_t passes_as_is = 0x80;  // the path is one test that passes the character unfolded
}  // namespace fused_entry

// What a generic repeat needs to run whole iterations without the state
// loop: for every first character, the one path an iteration beginning with
// it takes, chosen without pushing a record.
struct fused_body {
  std::uint8_t item_of[256];  // per first character, a fused_entry value
  // Per character: 0, or when the repeat can only iterate there (the way out
  // cannot begin with it) and the path passes it as it stands, the states
  // such an iteration visits, the repeat's own included.
  std::uint8_t steady_states[256];
  std::int32_t group_icase;   // the case mode the body's group states set, -1 when it has none
  std::uint32_t item_count;   // entries used in items
  fused_item items[max_fused_items];
};

// repeat and its specialisations (kinds 22 to 25). The body is the chain from
// next to a jump whose target is this state; target is the state after that jump.
struct repeat_state : branch_state {
  std::uint64_t min;        // fewest iterations
  std::uint64_t max;        // most iterations; unbounded_repeat for no limit
  std::int32_t repeat_id;   // 0, 1, 2, ... in program order
  bool leading;             // a specialised repeat at the start of the program (search skips its run)
  bool greedy;              // greedy, else lazy
  const fused_body* fused;  // a generic repeat's iterations as paths, or null
};

struct look_behind_step_state : state {
  std::int32_t width;  // characters to step back
};

// condition_test_state::condition values besides group numbers and name ids.
namespace conditions {
constexpr std::int32_t define = 9999;  // (?(DEFINE)...): never true
// ~n, ~name_id, ~0: inside a recursion into group n, the named group, or any group.
}  // namespace conditions

struct condition_test_state : state {
  std::int32_t condition;  // group number, name id, conditions::define, or a complement (recursion test)
};

struct case_switch_state : state {
  bool icase;  // case mode from here on
};

// A recursion target: a group number or name id while building, then the
// target group's group_open.
union recurse_target {
  state* pointer;
  std::int32_t group;
};

struct recurse_call_state : state {
  recurse_target target;    // where the recursion enters
  std::int32_t repeat_link;  // 0 when pushed; bind_recursions sets it to (id - 1) of the first repeat with id > 0 inside the target
};

namespace cut_kinds {
constexpr std::uint32_t prune = 0;   // (*PRUNE)
constexpr std::uint32_t skip = 1;    // (*SKIP)
constexpr std::uint32_t commit = 2;  // (*COMMIT)
}  // namespace cut_kinds

struct cut_verb_state : state {
  std::uint32_t cut_kind;  // a cut_kinds constant
};

// What backtracking onto a (*THEN) goes back to: the alternation that most
// closely encloses it in the pattern, found when the program is finished. A
// conditional's two parts are no alternation, and a look-around's body ends
// the search for one.
namespace then_scopes {
constexpr std::uint8_t none = 0;              // no alternation: the verb acts as (*PRUNE)
constexpr std::uint8_t next_alternative = 1;  // matching goes on at the alternation's next alternative
constexpr std::uint8_t last_alternative = 2;  // the verb is in the last alternative: the alternation fails
}  // namespace then_scopes

struct then_verb_state : state {
  const state* alternative;  // next_alternative: the next alternative's first state; last_alternative: the
                             // last alternative's first state; none: null
  std::uint8_t scope;        // a then_scopes constant
};

// Read access for the matcher and the tests.
template <class State>
const State* as(const state* s) {
  return static_cast<const State*>(s);
}
template <class State>
State* as(state* s) {
  return static_cast<State*>(s);
}

inline bool is_repeat_kind(state_kind kind) {
  return kind == state_kind::repeat ||
         (kind >= state_kind::repeat_any_char && kind <= state_kind::repeat_class_set);
}

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_PROGRAM_STATE_HPP
