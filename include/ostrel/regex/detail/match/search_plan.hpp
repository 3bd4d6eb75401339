// search_plan: what every search with one pattern starts from, worked out
// once when the pattern's program is finished (plan_searches in
// search_setup.hpp) and kept in the pattern object, so that a search's
// set-up copies a few values instead of deriving them from the syntax
// options and the start kind each time, and a search that can only match
// empty where it begins is told so by one table lookup. Tested by
// tests/regex/match/search_setup_test.cpp.
#ifndef OSTREL_REGEX_DETAIL_MATCH_SEARCH_PLAN_HPP
#define OSTREL_REGEX_DETAIL_MATCH_SEARCH_PLAN_HPP

#include <cstdint>
#include <vector>

#include "ostrel/regex/detail/program/state.hpp"
#include "ostrel/regex/match_flag.hpp"

namespace ostrel {
namespace re_detail {

// A state of a one-pass program as the run reads it, made once with the
// plan: its links lead past the states that change nothing in a run
// (non-capturing group ends, jumps), so that the run spends no dispatch on
// them, and a capture's index is checked against the record's size here
// instead of at every pass. A capture's close right before the program end
// is the end's step, which closes it first.
struct one_pass_step {
  state_kind kind;              // the state's kind; jump for a state that changes nothing
  std::int32_t group;           // the capture's index, for group_open, group_close and program_end (0: none)
  const state* source;          // the state the step stands for
  const one_pass_step* next;    // the step of the state after it
  const one_pass_step* target;  // the step of its target, for a branch or a repeat
  const std::uint8_t* bodies;   // a generic repeat's 256 entries in one_pass_bodies, or null
};

// An iteration's way through a repeat's body in a one-pass run: the states
// before the single-character repeat and those from its way out to after
// change nothing in the run (non-capturing group ends, jumps, branches with
// one way on the character), so the run goes straight to the repeat and on
// from after.
struct one_pass_hop {
  const repeat_state* single_repeat;
  const one_pass_step* after;
};

// What the first character of a search that may run one-pass decides, one
// table lookup in place of the tests every other search makes in turn
// (route_of in one_pass.hpp; it sends an empty range to the run too).
enum class one_pass_route : std::uint8_t {
  run,          // the run decides
  fails,        // the start map rules the character out: no state would run
  empty_match,  // at the text start, with no character before it, the search can only match empty; else the run
};

// Entries of search_plan::one_pass_bodies.
constexpr std::uint8_t one_pass_dead_body = 1;
constexpr std::uint8_t one_pass_first_hop = 2;

// Where a search tries its attempts.
enum class start_strategy : std::uint8_t {
  any_position,  // every position whose character may start a match
  word_starts,   // the first character of each word
  line_starts,   // the start of the range and just after each line break
  text_start,    // the start of the range, unless first_is_not_text_start
  here_only,     // one attempt where the search begins (anchor_at_start, \G)
};

struct search_plan {
  // Not copied: the one-pass steps link to each other and into the tables
  // below, so a copy would lead back into this plan.
  search_plan() = default;
  search_plan(const search_plan&) = delete;
  search_plan& operator=(const search_plan&) = delete;

  match_flag default_rules = match_flags::perl_rules;  // the rule set of a search that names neither
  match_flag dropped_flags = 0;  // flags no search keeps: any_match_will_do when the pattern has cut verbs
  start_strategy strategy = start_strategy::any_position;  // from the pattern's start kind
  bool ignore_case = false;      // the case mode an attempt starts in
  // Characters with which a search at the text start can only match empty:
  // 1 where the pattern is \A and a repeat allowed no iteration, whose
  // iterations cannot begin with the character, with the end of the program
  // after the repeat's exit. All 0 for any other pattern.
  std::uint8_t empty_match_chars[256] = {};
  // The program is one-pass (one_pass.hpp): a search with no flags can run
  // it without the matcher's stack, as long as it reads no further than
  // one_pass_reach characters past its start.
  bool one_pass = false;
  std::uint64_t one_pass_reach = 0;
  // The steps of a one-pass program, one per state it can reach, and
  // where a run begins: past the states in front that change nothing
  // (one_pass_at_text_start when a \A among them must hold first) and past
  // the open of a capture after them, one_pass_start_capture (0 for none).
  std::vector<one_pass_step> one_pass_steps;
  const one_pass_step* one_pass_start = nullptr;
  bool one_pass_at_text_start = false;
  std::int32_t one_pass_start_capture = 0;
  // Every match of a run writes each capture's entry whole: the program has
  // no capture but the one opened at the start, closed by every program end
  // a run reaches. Such a run need not reset the captures before it starts.
  bool one_pass_writes_captures = false;
  // Per first character, from the start map and empty_match_chars.
  one_pass_route one_pass_routes[256] = {};
  // For each generic repeat of a one-pass program, 256 entries from
  // 256 * repeat_id, one per character an iteration begins with: 0, or
  // one_pass_dead_body where the body is dead, so that a run leaves the
  // repeat (or fails) there at once instead of entering the body to turn
  // back, as the matcher does; or one_pass_first_hop + i where the body's
  // way on the character passes only states that do nothing in a run to a
  // single-character repeat, one_pass_hops[i].
  std::vector<std::uint8_t> one_pass_bodies;
  std::vector<one_pass_hop> one_pass_hops;

  // The flags a search runs with: the given ones, the default rule set when
  // they name neither, less the dropped ones.
  match_flag search_flags(match_flag given) const noexcept {
    const bool names_rules = (given & (match_flags::perl_rules | match_flags::posix_rules)) != 0;
    return (given | (names_rules ? match_flags::none : default_rules)) & ~dropped_flags;
  }
  // The strategy of a search with these flags.
  start_strategy strategy_for(match_flag flags) const noexcept {
    return has_flag(flags, match_flags::anchor_at_start) ? start_strategy::here_only : strategy;
  }
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_MATCH_SEARCH_PLAN_HPP
