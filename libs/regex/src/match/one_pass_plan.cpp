// The one-pass plan: for a program that passes the check (one_pass_check.hpp),
// the steps, hops and tables a one-pass run (one_pass.cpp) reads, and how far
// a run may read and still stand for the matcher. Declared in one_pass.hpp;
// tested by tests/regex/match/one_pass_test.cpp.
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
#include <new>
#include <vector>

#include "limits.hpp"
#include "match/one_pass.hpp"
#include "match/one_pass_check.hpp"
#include "match/one_pass_states.hpp"
#include "match/search_setup.hpp"
#include "match/stack_records.hpp"

namespace ostrel {
namespace re_detail {

namespace {

using one_pass_states::only_way_on;
using one_pass_states::passes_unchanged;

// The records the matcher pushes on a one-pass program, the largest first.
constexpr std::uint64_t largest_record =
    std::max({sizeof(alternative_record), sizeof(saved_group_record), sizeof(repeat_counter_record),
              sizeof(single_repeat_record), sizeof(bare_record), sizeof(block_link_record)});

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
  for (std::size_t steps = 0; s != nullptr && steps < one_pass_walk_steps; ++steps) {
    if (is_single_repeat(s->kind)) return as<repeat_state>(s);
    s = s->kind == state_kind::branch ? only_way_on(as<branch_state>(s), c) : passes_unchanged(s);
  }
  return nullptr;
}

// The state a run comes to from s past those that do nothing in it.
const state* past_unchanged(const state* s) {
  for (std::size_t steps = 0; steps < one_pass_walk_steps; ++steps) {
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

// The steps of a program's states, found by state: the plan's steps are in
// program order, one per member of the set of reachable states, so a state's
// number in the set is its step's place.
class step_index {
 public:
  step_index(const state_set& states, const std::vector<one_pass_step>& steps) : states_(states), steps_(steps) {}
  // The step a run comes to from s, past the states that change nothing;
  // null for no state.
  const one_pass_step* step_at(const state* s) const {
    if (s == nullptr) return nullptr;
    const state* at = past_unchanged(s);
    assert(states_.contains(at));  // the walk reached every state a link names
    return &steps_[states_.number_of(at)];
  }

 private:
  const state_set& states_;
  const std::vector<one_pass_step>& steps_;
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
  for (std::size_t steps = 0; steps < one_pass_walk_steps; ++steps) {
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

// The steps a run can come to from its start, marked in reached (one flag
// per step): through both links of every step and the way out of every hop.
void mark_reachable_steps(const search_plan& plan, std::vector<bool>& reached) {
  const one_pass_step* first = plan.one_pass_steps.data();
  std::vector<const one_pass_step*> pending{plan.one_pass_start};
  for (const one_pass_hop& hop : plan.one_pass_hops) pending.push_back(hop.after);
  while (!pending.empty()) {
    const one_pass_step* step = pending.back();
    pending.pop_back();
    if (step == nullptr || reached[static_cast<std::size_t>(step - first)]) continue;
    reached[static_cast<std::size_t>(step - first)] = true;
    pending.push_back(step->next);
    pending.push_back(step->target);
  }
}

// Whether every match of a run writes each capture's entry whole: either
// the program has no capture, or its one capture is opened at the start
// (written before the run) and closed by every program end a run reaches,
// with no other open or close of it on the way.
bool writes_every_capture(const regex_pattern& pattern) {
  const search_plan& plan = pattern.plan;
  if (pattern.mark_count == 1) return true;
  if (pattern.mark_count != 2 || plan.one_pass_start_capture != 1) return false;
  std::vector<bool> reached(plan.one_pass_steps.size(), false);
  mark_reachable_steps(plan, reached);
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const one_pass_step& step = plan.one_pass_steps[i];
    if (!reached[i]) continue;
    if (step.kind == state_kind::group_open || step.kind == state_kind::group_close) return false;
    if (step.kind == state_kind::program_end && step.group != 1) return false;
  }
  return true;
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
  state_set reachable(pattern);
  collect_reachable_states(pattern, reachable);
  reachable.number_members();
  const std::vector<const state*> states = reachable.members();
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
  const step_index index(reachable, plan.one_pass_steps);
  if (!make_steps(pattern, states, index)) return;
  set_one_pass_start(pattern, index);
  std::vector<std::uint8_t>& bodies = plan.one_pass_bodies;
  for (const state* s : states) {
    if (s->kind != state_kind::repeat || as<repeat_state>(s)->repeat_id >= one_pass_max_dead_body_repeats) continue;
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
  plan.one_pass_writes_captures = writes_every_capture(pattern);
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
