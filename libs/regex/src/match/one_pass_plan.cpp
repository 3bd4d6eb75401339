// One-pass programs: which programs qualify, and the plan their runs read.
// Declared in include/ostrel/regex/detail/match/one_pass.hpp; the run is in
// regex_one_pass.cpp. Tested by tests/regex/match/one_pass_test.cpp.
//
// A program qualifies when every state it can reach is one of: a capturing
// or non-capturing group's open or close without case folding, a literal, a
// byte set, a set of single characters, any_char, \A, ^, $, a jump, the
// program end, and
//  - a branch whose two ways never both match empty at the range end, and
//    which, on every character with which its first map lets both ways on,
//    reaches from its first way a test that consumes, through states that
//    write nothing, and either has one way dead (below) on the character or
//    begins both ways with literals that no text passes both of;
//  - a greedy single-character repeat (of a literal character, a byte set,
//    a set of single characters or any_char) whose way out is ruled out by
//    the repeat's first map or dead on every character the body takes, or
//    whose way out is bound to succeed (below);
//  - a lazy single-character repeat whose way out reaches one test through
//    states that write nothing, and is bound to succeed after it;
//  - a generic repeat whose body cannot match empty and holds no generic
//    repeat, and whose body and way out never share a first character, or
//    whose way out is bound to succeed and whose body captures nothing.
// A way is dead on a character when it fails on it before consuming it or
// writing anything failing leaves behind (fails_at_once). A way out is bound
// to succeed when it passes only group closes, jumps and repeats allowed no
// iteration on its way to the program end: its first map holds every
// character, so each such repeat either leaves or iterates with its way out
// kept, and nothing on it can fail but an iteration.
//
// Why no such run can meet the matcher's bounds. Let P be the program's
// states (a single-character repeat's body counted), G its generic repeats,
// D the most states any dead way, first test or lazy repeat's way out it
// relies on takes, and m the characters the run read past its start. The
// matcher's path is the run's path in at most G + 1 stretches (a fallback
// leads to the way out of a later repeat each time), each consuming at most
// m characters and passing each state at most once between two of them (a
// generic repeat's body consumes): at most (G + 1)P(m + 1) visits. Besides
// those it resumes at most one dead way per visit, and gives back or takes
// lazily at most (G + 1)m characters, each one visit and a way of at most D
// states. So it visits at most (G + 1)(P + 1)(D + 1)(m + 1) states. The plan
// admits a program only when K = (G + 1)(P + 1)(D + 1) is at most half the
// bound's floor of 100000, and when K is at most L^2 (L the pattern's length)
// too, then with m <= n, K(m + 1) <= L^2.n + 100000, the least bound of any
// search: error 18 cannot occur, whatever the run read. Otherwise
// one_pass_reach is at most 100000 / K - 1, so that K(m + 1) stays within the
// floor. The stack holds at most 2P(m + 1) + D + 2 records (two per visit on
// the way from the start, a dead way, the bottom and the run loop's stop);
// one_pass_reach is the largest m (or less) for which that many of the
// largest record fit in the matcher's blocks, allowing each block a link and
// an unused tail of one record, so error 19 cannot occur either. A run that
// reads further is undecided and the matcher searches instead.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "limits.hpp"
#include "match/one_pass.hpp"
#include "match/search_setup.hpp"
#include "match/stack_records.hpp"
#include "match/one_pass_states.hpp"

namespace ostrel {
namespace re_detail {

namespace {

using one_pass_states::body_takes;
using one_pass_states::lazy_exit_test;
using one_pass_states::passes_unchanged;
using one_pass_states::set_takes;

constexpr std::uint8_t both_paths = first_map_bits::next_path | first_map_bits::target_path;

// The records the matcher pushes on a one-pass program, the largest first.
constexpr std::uint64_t largest_record =
    std::max({sizeof(alternative_record), sizeof(saved_group_record), sizeof(repeat_counter_record),
              sizeof(single_repeat_record), sizeof(bare_record), sizeof(block_link_record)});

bool is_single_repeat(state_kind kind) {
  return kind == state_kind::repeat_any_char || kind == state_kind::repeat_literal_char ||
         kind == state_kind::repeat_byte_set || kind == state_kind::repeat_class_set;
}

bool is_capturing_group(const state* s) {
  return (s->kind == state_kind::group_open || s->kind == state_kind::group_close) &&
         as<group_state>(s)->index > 0;
}

// No character and no range end lets both ways of s on.
bool ways_are_disjoint(const branch_state* s) {
  if ((s->can_be_empty & both_paths) == both_paths) return false;
  for (unsigned c = 0; c < 256; ++c)
    if ((s->first_map[c] & both_paths) == both_paths) return false;
  return true;
}

// The path from s passes only group closes, jumps and repeats allowed no
// iteration to the program end.
bool bound_to_succeed(const state* s) {
  for (std::size_t steps = 0; s != nullptr && steps < 64; ++steps) {
    switch (s->kind) {
      case state_kind::program_end: return true;
      case state_kind::group_close:
        if (as<group_state>(s)->index < 0) return false;
        s = s->next.pointer;
        break;
      case state_kind::jump: s = as<jump_state>(s)->target.pointer; break;
      default:
        if (!is_repeat_kind(s->kind) || as<repeat_state>(s)->min != 0) return false;
        s = as<jump_state>(s)->target.pointer;
        break;
    }
  }
  return false;
}

// The states a walk from `from` reaches without passing `stop`, each once:
// a single-character repeat goes on at its way out (its body is tested in
// place), a jump at its target, a branch or generic repeat at both ways.
std::vector<const state*> reachable_states(const state* from, const state* stop) {
  std::vector<const state*> found;
  std::vector<const state*> pending{from};
  while (!pending.empty()) {
    const state* s = pending.back();
    pending.pop_back();
    if (s == nullptr || s == stop || std::find(found.begin(), found.end(), s) != found.end()) continue;
    found.push_back(s);
    switch (s->kind) {
      case state_kind::program_end: break;
      case state_kind::jump: pending.push_back(as<jump_state>(s)->target.pointer); break;
      case state_kind::branch:
      case state_kind::repeat:
        pending.push_back(s->next.pointer);
        pending.push_back(as<jump_state>(s)->target.pointer);
        break;
      default:
        pending.push_back(is_single_repeat(s->kind) ? as<jump_state>(s)->target.pointer : s->next.pointer);
        break;
    }
  }
  return found;
}

// The way a branch leaves open on the character c when it leaves only one,
// else null.
const state* only_way_on(const branch_state* b, unsigned char c) {
  const std::uint8_t bits = b->first_map[c] & both_paths;
  if (bits == first_map_bits::next_path) return b->next.pointer;
  if (bits == first_map_bits::target_path) return b->target.pointer;
  return nullptr;
}

// Whether some way through the body of the generic repeat s gets back to s
// without consuming a character. The first map's can-be-empty mark may say so
// where no way does; this walk follows every way, each state once.
bool body_can_match_empty(const repeat_state* s) {
  std::vector<const state*> seen;
  std::vector<const state*> pending{s->next.pointer};
  while (!pending.empty()) {
    const state* t = pending.back();
    pending.pop_back();
    if (t == s) return true;
    if (t == nullptr || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
    seen.push_back(t);
    switch (t->kind) {
      case state_kind::literal:
        if (as<literal_state>(t)->length == 0) pending.push_back(t->next.pointer);
        break;
      case state_kind::byte_set:
      case state_kind::any_char:
      case state_kind::class_set: break;
      case state_kind::jump: pending.push_back(as<jump_state>(t)->target.pointer); break;
      case state_kind::branch:
        pending.push_back(t->next.pointer);
        pending.push_back(as<jump_state>(t)->target.pointer);
        break;
      default:
        if (is_single_repeat(t->kind)) {
          if (as<repeat_state>(t)->min == 0) pending.push_back(as<jump_state>(t)->target.pointer);
        } else if (!is_repeat_kind(t->kind) && t->kind != state_kind::program_end) {
          pending.push_back(t->next.pointer);
        } else {
          return true;
        }
        break;
    }
  }
  return false;
}

// Repeats whose dead characters and hops the plan records, the first by repeat_id:
// it bounds the plan's table at 16 KiB; the others enter their body as the
// matcher does.
constexpr std::int32_t max_dead_body_repeats = 64;

// The budget of one dead-way walk (fails_at_once), in states looked at.
constexpr std::size_t dead_way_budget = 64;

// Decides whether every state of a program qualifies, and measures the
// longest dead way it relies on: the states the matcher visits when it
// resumes such a way, which the bound on its visits must allow for.
class one_pass_check {
 public:
  explicit one_pass_check(const regex_pattern& pattern) : pattern_(pattern) {}

  bool qualifies(const state* s) {
    switch (s->kind) {
      case state_kind::group_open:
      case state_kind::group_close: {
        const auto* g = as<group_state>(s);
        return g->index >= 0 && !g->icase;
      }
      case state_kind::literal:
      case state_kind::byte_set:
      case state_kind::any_char:
      case state_kind::text_start:
      case state_kind::line_start:
      case state_kind::line_end:
      case state_kind::jump:
      case state_kind::program_end: return true;
      case state_kind::class_set: return as<class_set_state>(s)->singles_only;
      case state_kind::branch: return branch_qualifies(as<branch_state>(s));
      case state_kind::repeat: return generic_repeat_qualifies(as<repeat_state>(s));
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set: return single_repeat_qualifies(as<repeat_state>(s));
      default: return false;
    }
  }
  std::uint64_t longest_dead_way() const noexcept { return longest_dead_way_; }
  // Marks in dead (256 entries) the characters on which the body of the
  // generic repeat s is dead.
  void mark_dead_body(const repeat_state* s, std::uint8_t* dead) const {
    for (unsigned c = 0; c < 256; ++c) {
      std::size_t steps = dead_way_budget;
      if ((s->first_map[c] & first_map_bits::next_path) != 0)
        dead[c] = fails_at_once(s->next.pointer, static_cast<char>(c), steps) ? one_pass_dead_body : 0;
    }
  }

 private:
  // Where a character lets both ways of the branch on, the matcher takes the
  // first and keeps the second for later. The first must reach a test that
  // consumes without writing anything, so that failing there leaves nothing
  // behind; and one of the two must be dead on the character, or both begin
  // with literals that no text passes both of, so that only one of them can
  // get past its first test.
  bool branch_qualifies(const branch_state* s) {
    if ((s->can_be_empty & both_paths) == both_paths) return false;
    for (unsigned c = 0; c < 256; ++c) {
      if ((s->first_map[c] & both_paths) != both_paths) continue;
      const char ch = static_cast<char>(c);
      const state* first_test = clean_first_test(s->next.pointer, ch);
      if (first_test == nullptr) return false;
      if (!is_dead_way(s->target.pointer, ch) && !is_dead_way(s->next.pointer, ch) &&
          !literals_exclude_each_other(first_test, clean_first_test(s->target.pointer, ch)))
        return false;
    }
    return true;
  }
  // The first state on the way from s at the character c that consumes it,
  // reached through states that write nothing and branches that leave one
  // way on c; null when there is no such state. Its walk counts as a dead way.
  const state* clean_first_test(const state* s, char c) {
    const auto byte = static_cast<unsigned char>(c);
    for (std::uint64_t steps = 1; s != nullptr && steps <= dead_way_budget; ++steps) {
      if (const state* after = passes_unchanged(s)) {
        s = after;
        continue;
      }
      switch (s->kind) {
        case state_kind::branch: s = only_way_on(as<branch_state>(s), byte); break;
        case state_kind::literal:
          if (as<literal_state>(s)->length == 0) return nullptr;
          longest_dead_way_ = std::max(longest_dead_way_, steps);
          return s;
        case state_kind::byte_set:
        case state_kind::any_char:
        case state_kind::class_set:
          longest_dead_way_ = std::max(longest_dead_way_, steps);
          return s;
        default:
          if (!is_single_repeat(s->kind) || as<repeat_state>(s)->min == 0) return nullptr;
          longest_dead_way_ = std::max(longest_dead_way_, steps);
          return s;
      }
    }
    return nullptr;
  }
  static bool literals_exclude_each_other(const state* a, const state* b) {
    if (a == nullptr || b == nullptr || a->kind != state_kind::literal || b->kind != state_kind::literal) return false;
    const auto* x = as<literal_state>(a);
    const auto* y = as<literal_state>(b);
    const std::uint32_t shorter = std::min(x->length, y->length);
    return std::memcmp(literal_chars(x), literal_chars(y), shorter) != 0;
  }
  // A character the repeat gives back is one its body took: the way out must
  // be ruled out on it by the repeat's first map (the matcher does not try
  // it) or be dead on it (the matcher tries it and turns back).
  bool single_repeat_qualifies(const repeat_state* s) {
    if (!s->greedy) return lazy_single_qualifies(s);
    if (s->kind == state_kind::repeat_class_set && !as<class_set_state>(s->next.pointer)->singles_only) return false;
    if (bound_to_succeed(s->target.pointer)) return true;
    for (unsigned c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      if (!body_takes(pattern_, s, &ch, &ch + 1) || (s->first_map[c] & first_map_bits::target_path) == 0) continue;
      if (!is_dead_way(s->target.pointer, ch)) return false;
    }
    return true;
  }
  // A lazy single-character repeat tries its way out after each character:
  // that way must reach one test through states that write nothing, and be
  // bound to succeed once past it, so that the run can try the test in place
  // and go on with the repeat only where the test fails.
  bool lazy_single_qualifies(const repeat_state* s) {
    if (s->kind == state_kind::repeat_class_set && !as<class_set_state>(s->next.pointer)->singles_only) return false;
    const state* test = lazy_exit_test(s);
    if (test == nullptr || !bound_to_succeed(test->next.pointer)) return false;
    std::uint64_t steps = 1;
    for (const state* t = s->target.pointer; t != test; t = passes_unchanged(t)) ++steps;
    longest_dead_way_ = std::max(longest_dead_way_, steps + 1);
    return true;
  }
  bool generic_repeat_qualifies(const repeat_state* s) const {
    if ((s->can_be_empty & first_map_bits::next_path) != 0 && body_can_match_empty(s)) return false;
    const std::vector<const state*> body = reachable_states(s->next.pointer, s);
    auto nested = [](const state* b) { return b->kind == state_kind::repeat; };
    if (std::any_of(body.begin(), body.end(), nested)) return false;
    if (ways_are_disjoint(s)) return true;
    return bound_to_succeed(s->target.pointer) && std::none_of(body.begin(), body.end(), is_capturing_group);
  }
  bool is_dead_way(const state* s, char c) {
    std::size_t steps = dead_way_budget;
    if (!fails_at_once(s, c, steps)) return false;
    longest_dead_way_ = std::max<std::uint64_t>(longest_dead_way_, dead_way_budget - steps);
    return true;
  }
  // Whether the way from s is dead on the character c: it fails before it
  // consumes c or writes anything that failing leaves behind. It passes only
  // states that write nothing (non-capturing group ends, jumps); a literal
  // or a set decides on c, a single-character repeat that must take a
  // character by its body, a generic repeat by its first map (with neither
  // way open on c the matcher turns back there), and a branch when each way
  // its map lets on is dead itself. Anything else may go on. Every state
  // looked at spends one of `steps`.
  bool fails_at_once(const state* s, char c, std::size_t& steps) const {
    const auto byte = static_cast<unsigned char>(c);
    for (; s != nullptr && steps != 0;) {
      --steps;
      if (const state* after = passes_unchanged(s)) {
        s = after;
        continue;
      }
      switch (s->kind) {
        case state_kind::literal: {
          const auto* l = as<literal_state>(s);
          return l->length != 0 && literal_chars(l)[0] != c;
        }
        case state_kind::byte_set: return as<byte_set_state>(s)->map[byte] == 0;
        case state_kind::class_set: return !set_takes(pattern_, s, &c, &c + 1);
        case state_kind::repeat: return (as<branch_state>(s)->first_map[byte] & both_paths) == 0;
        case state_kind::branch: {
          const auto* b = as<branch_state>(s);
          const std::uint8_t bits = b->first_map[byte];
          return ((bits & first_map_bits::next_path) == 0 || fails_at_once(b->next.pointer, c, steps)) &&
                 ((bits & first_map_bits::target_path) == 0 || fails_at_once(b->target.pointer, c, steps));
        }
        default: {
          const bool must_take = is_single_repeat(s->kind) && as<repeat_state>(s)->min > 0;
          return must_take && !body_takes(pattern_, as<repeat_state>(s), &c, &c + 1);
        }
      }
    }
    return false;
  }

  const regex_pattern& pattern_;
  std::uint64_t longest_dead_way_ = 0;  // the most states any dead way relied on takes
};

// The furthest a run may read and still stand for the matcher (see the
// proof above), for a program of `states` states, `repeats` generic repeats
// and dead ways of at most `dead_way` states; 0 with the program refused.
std::uint64_t reach_for(std::uint64_t states, std::uint64_t repeats, std::uint64_t dead_way,
                        std::uint64_t pattern_length) {
  const std::uint64_t length = pattern_length == 0 ? 1 : pattern_length;
  const std::uint64_t visits_per_char = (repeats + 1) * (states + 1) * (dead_way + 1);
  const auto floor = static_cast<std::uint64_t>(state_limit_floor);
  if (visits_per_char > floor / 2) return 0;
  const std::uint64_t records_per_block = stack_block_size / largest_record - 2;
  const std::uint64_t capacity = max_extra_stack_blocks * records_per_block;
  const std::uint64_t fixed = dead_way + 2;
  if (capacity <= fixed + 4 * states) return 0;
  const std::uint64_t stack_reach = (capacity - fixed) / (2 * states) - 1;
  if (visits_per_char <= length * length) return stack_reach;
  return std::min(stack_reach, floor / visits_per_char - 1);
}

// The single-character repeat the way from s reaches on the character c
// through states that do nothing in a run, or null.
const repeat_state* single_repeat_ahead(const state* s, unsigned char c) {
  for (std::size_t steps = 0; s != nullptr && steps < 64; ++steps) {
    if (is_single_repeat(s->kind)) return as<repeat_state>(s);
    s = s->kind == state_kind::branch ? only_way_on(as<branch_state>(s), c) : passes_unchanged(s);
  }
  return nullptr;
}

// The state a run comes to from s past those that do nothing in it.
const state* past_unchanged(const state* s) {
  for (std::size_t steps = 0; steps < 64; ++steps) {
    const state* after = passes_unchanged(s);
    if (after == nullptr) break;
    s = after;
  }
  return s;
}

// The plan's entry for a hop, added to the plan's hops when new; 0 when the
// entries have run out.
std::uint8_t hop_entry(std::vector<one_pass_hop>& hops, const one_pass_hop& hop) {
  auto same = [&](const one_pass_hop& h) { return h.single_repeat == hop.single_repeat && h.after == hop.after; };
  const auto found = std::find_if(hops.begin(), hops.end(), same);
  const auto index = static_cast<std::size_t>(found - hops.begin());
  constexpr std::size_t most_hops = 256 - one_pass_first_hop;
  if (index == most_hops) return 0;
  if (found == hops.end()) hops.push_back(hop);
  return static_cast<std::uint8_t>(one_pass_first_hop + index);
}

// The steps of a program's states, found by state: the states sorted, each
// with its step's place in the plan's steps.
class step_index {
 public:
  step_index(const std::vector<const state*>& states, const std::vector<one_pass_step>& steps) : steps_(steps) {
    for (std::size_t i = 0; i < states.size(); ++i) places_.emplace_back(states[i], i);
    std::sort(places_.begin(), places_.end(), by_state);
  }
  // The step a run comes to from s, past the states that change nothing;
  // null for no state.
  const one_pass_step* step_at(const state* s) const {
    if (s == nullptr) return nullptr;
    const place key{past_unchanged(s), 0};
    const auto found = std::lower_bound(places_.begin(), places_.end(), key, by_state);
    assert(found != places_.end() && found->first == key.first);  // the walk reached every state a link names
    return &steps_[found->second];
  }

 private:
  using place = std::pair<const state*, std::size_t>;
  static bool by_state(const place& a, const place& b) { return std::less<const state*>()(a.first, b.first); }

  const std::vector<one_pass_step>& steps_;
  std::vector<place> places_;
};

// The step of s before its links are set: a state that changes nothing
// becomes a jump, whose next link passes it.
one_pass_step unlinked_step(const state* s) {
  if (passes_unchanged(s) != nullptr) return {state_kind::jump, 0, s, nullptr, nullptr, nullptr};
  const bool is_group = s->kind == state_kind::group_open || s->kind == state_kind::group_close;
  return {s->kind, is_group ? as<group_state>(s)->index : 0, s, nullptr, nullptr, nullptr};
}

// Links the step of s: a jump's next passes the states that change nothing
// from s on, a single-character repeat goes on at its way out (its body is
// tested in place), a branch and a generic repeat keep both ways.
void link_step(one_pass_step& step, const step_index& index) {
  const state* s = step.source;
  if (step.kind == state_kind::jump) {
    step.next = index.step_at(s);
  } else if (step.kind == state_kind::branch || step.kind == state_kind::repeat) {
    step.next = index.step_at(s->next.pointer);
    step.target = index.step_at(as<jump_state>(s)->target.pointer);
  } else if (is_single_repeat(step.kind)) {
    step.target = index.step_at(as<jump_state>(s)->target.pointer);
  } else if (step.kind != state_kind::program_end) {
    step.next = index.step_at(s->next.pointer);
  }
}

// A capture's close right before the program end becomes the end itself,
// which closes the capture first (the group of a program end's step): one
// dispatch less in every token pattern.
void end_at_close(one_pass_step& step) {
  const one_pass_step* next = step.next;
  if (step.kind == state_kind::group_close && next != nullptr && next->kind == state_kind::program_end &&
      next->group == 0)
    step = {state_kind::program_end, step.group, step.source, nullptr, nullptr, nullptr};
}

// Fills the plan's steps, one per state of the program in the order of
// states, which index was made from; false when a capture's index has no
// entry in a search's record.
bool make_steps(regex_pattern& pattern, const std::vector<const state*>& states, const step_index& index) {
  std::vector<one_pass_step>& steps = pattern.plan.one_pass_steps;
  steps.clear();
  for (const state* s : states) steps.push_back(unlinked_step(s));
  auto fits_record = [&](const one_pass_step& step) {
    return step.group >= 0 && static_cast<std::uint64_t>(step.group) < pattern.mark_count;
  };
  if (!std::all_of(steps.begin(), steps.end(), fits_record)) return false;
  for (one_pass_step& step : steps) link_step(step, index);
  for (one_pass_step& step : steps) end_at_close(step);
  return true;
}

// Marks in entries (256, from the repeat's offset) the hops of the generic
// repeat s on the characters with which an iteration may begin and whose
// body is not dead.
void mark_hops(const repeat_state* s, std::uint8_t* entries, std::vector<one_pass_hop>& hops,
               const step_index& index) {
  for (unsigned c = 0; c < 256; ++c) {
    if (entries[c] != 0 || (s->first_map[c] & first_map_bits::next_path) == 0) continue;
    const repeat_state* single = single_repeat_ahead(s->next.pointer, static_cast<unsigned char>(c));
    if (single != nullptr) entries[c] = hop_entry(hops, {single, index.step_at(single->target.pointer)});
  }
}

// Where a run begins: past the states in front that change nothing, past a
// \A among them, which the run tests before it starts instead, and past the
// open of a capture after them, which it records before it starts. The run
// loop's dispatch costs more than most of those states themselves, and
// every token pattern begins with such an open.
void set_one_pass_start(regex_pattern& pattern, const step_index& index) {
  search_plan& plan = pattern.plan;
  const state* s = pattern.first_state;
  plan.one_pass_at_text_start = false;
  for (std::size_t steps = 0; steps < 64; ++steps) {
    if (s->kind == state_kind::text_start && !plan.one_pass_at_text_start) {
      plan.one_pass_at_text_start = true;
      s = s->next.pointer;
      continue;
    }
    const state* after = passes_unchanged(s);
    if (after == nullptr) break;
    s = after;
  }
  const bool opens_capture = s->kind == state_kind::group_open && as<group_state>(s)->index > 0;
  plan.one_pass_start_capture = opens_capture ? as<group_state>(s)->index : 0;
  plan.one_pass_start = index.step_at(opens_capture ? s->next.pointer : s);
}

// The route of each first character: the start map's verdict, and then the
// plan's characters with which a search at the text start can only match
// empty, as fails_on_first_char and matches_empty_at_first decide in turn.
void set_one_pass_routes(regex_pattern& pattern) {
  search_plan& plan = pattern.plan;
  for (unsigned c = 0; c < 256; ++c) {
    if (!may_start_with(pattern, static_cast<char>(c)))
      plan.one_pass_routes[c] = one_pass_route::fails;
    else
      plan.one_pass_routes[c] = plan.empty_match_chars[c] != 0 ? one_pass_route::empty_match : one_pass_route::run;
  }
}

// Decides whether the program is one-pass and, when it is, fills what a run
// reads besides the program.
void plan_one_pass_or_throw(regex_pattern& pattern) {
  search_plan& plan = pattern.plan;
  const std::vector<const state*> states = reachable_states(pattern.first_state, nullptr);
  one_pass_check check(pattern);
  auto qualifies = [&](const state* s) { return check.qualifies(s); };
  if (!std::all_of(states.begin(), states.end(), qualifies)) return;
  auto count_of = [&](auto kind_test) {
    return static_cast<std::uint64_t>(std::count_if(states.begin(), states.end(), kind_test));
  };
  const std::uint64_t singles = count_of([](const state* s) { return is_single_repeat(s->kind); });
  const std::uint64_t repeats = count_of([](const state* s) { return s->kind == state_kind::repeat; });
  plan.one_pass_reach = reach_for(states.size() + singles, repeats, check.longest_dead_way(), pattern.text_length);
  if (plan.one_pass_reach == 0) return;
  const step_index index(states, plan.one_pass_steps);
  if (!make_steps(pattern, states, index)) return;
  set_one_pass_start(pattern, index);
  std::vector<std::uint8_t>& bodies = plan.one_pass_bodies;
  for (const state* s : states) {
    if (s->kind != state_kind::repeat || as<repeat_state>(s)->repeat_id >= max_dead_body_repeats) continue;
    const auto* r = as<repeat_state>(s);
    const std::size_t offset = 256 * static_cast<std::size_t>(r->repeat_id);
    if (bodies.size() < offset + 256) bodies.resize(offset + 256, 0);
    check.mark_dead_body(r, bodies.data() + offset);
    mark_hops(r, bodies.data() + offset, plan.one_pass_hops, index);
  }
  for (one_pass_step& step : plan.one_pass_steps) {
    if (step.kind != state_kind::repeat) continue;
    const std::size_t offset = 256 * static_cast<std::size_t>(as<repeat_state>(step.source)->repeat_id);
    if (offset < bodies.size()) step.bodies = bodies.data() + offset;
  }
  set_one_pass_routes(pattern);
  plan.one_pass = true;
}

}  // namespace

void plan_one_pass(regex_pattern& pattern) noexcept {
  search_plan& plan = pattern.plan;
  plan.one_pass = false;
  // A never-matching pattern's searches fail before any of the plan is read.
  const bool never_matches = (pattern.flags & syntax_options::never_match) != 0;
  if (pattern.first_state == nullptr || plan.ignore_case || pattern.has_recursions || pattern.has_cut_verbs ||
      never_matches || plan.strategy != start_strategy::text_start || plan.default_rules != match_flags::perl_rules)
    return;
  try {
    plan_one_pass_or_throw(pattern);
  } catch (const std::bad_alloc&) {
    plan.one_pass = false;  // out of memory: the matcher serves every search, as it can without the plan
  }
}

}  // namespace re_detail
}  // namespace ostrel
