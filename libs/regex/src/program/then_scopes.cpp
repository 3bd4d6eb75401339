// bind_then_verbs: which alternation each (*THEN) goes back to. Backtracking
// onto the verb goes on at the next alternative of the alternation that most
// closely encloses it in the pattern, or fails that alternation when the verb
// is in its last alternative; with no alternation around it the verb acts as
// (*PRUNE). An alternation that has closed before the verb is not one of its
// own, and neither are a conditional's two parts; a look-around's body is as
// far as the search for one reaches. Tested through the matcher by
// tests/regex/match/control_test.cpp.
#include <functional>
#include <vector>

#include "program/program_builder.hpp"

namespace ostrel {
namespace re_detail {
namespace {

// A stretch of the program between two states, in program order.
struct scope {
  const state* end;          // the first state after the stretch
  const state* alternative;  // the state the verb's record names (then_verb_state::alternative)
  std::uint8_t kind;         // a then_scopes constant; none for a look-around's body
};

bool is_before(const state* a, const state* b) { return std::less<const state*>()(a, b); }

bool is_conditional_open(const state* s) {
  return s != nullptr && s->kind == state_kind::group_open &&
         as<group_state>(s)->index == group_index::conditional;
}

bool is_look_around_open(const state* s) {
  if (s->kind != state_kind::group_open) return false;
  const std::int32_t index = as<group_state>(s)->index;
  return index == group_index::positive_look || index == group_index::negative_look;
}

}  // namespace

// The program is one chain in pattern order: an alternation A|B|C is laid out
// as branch(A) A jump branch(B) B jump C, each branch's target the next
// branch or the last alternative, each jump's target the alternation's end.
void program_builder::bind_then_verbs() {
  std::vector<scope> open;
  const state* previous = nullptr;
  for (state* s = state_at(0); s != nullptr; previous = s, s = s->next.pointer) {
    while (!open.empty() && !is_before(s, open.back().end)) {
      const scope done = open.back();
      open.pop_back();
      // The end of an alternative that a branch's target is not another
      // branch of: s begins the last alternative, which the jump before it
      // ends together with the alternation.
      if (done.kind == then_scopes::next_alternative && done.end == s && s->kind != state_kind::branch &&
          previous != nullptr && previous->kind == state_kind::jump) {
        const state* alternation_end = as<jump_state>(previous)->target.pointer;
        if (alternation_end != nullptr && is_before(s, alternation_end))
          open.push_back({alternation_end, s, then_scopes::last_alternative});
      }
    }
    if (s->kind == state_kind::branch && !is_conditional_open(previous)) {
      const state* next_alternative = as<branch_state>(s)->target.pointer;
      if (next_alternative != nullptr)
        open.push_back({next_alternative, next_alternative, then_scopes::next_alternative});
    } else if (is_look_around_open(s)) {
      open.push_back({as<jump_state>(s->next.pointer)->target.pointer, nullptr, then_scopes::none});
    } else if (s->kind == state_kind::then_verb && !open.empty()) {
      auto* verb = as<then_verb_state>(s);
      verb->scope = open.back().kind;
      verb->alternative = open.back().alternative;
    }
  }
}

}  // namespace re_detail
}  // namespace ostrel
