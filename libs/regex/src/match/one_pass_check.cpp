// The one-pass check's rules (see one_pass_check.hpp) and the state set its
// walks and the plan mark states in. Tested through the one-pass run by
// tests/regex/match/one_pass_test.cpp.
#include "match/one_pass_check.hpp"

#include <algorithm>
#include <cstring>

#include "limits.hpp"
#include "match/one_pass_states.hpp"

namespace ostrel {
namespace re_detail {

namespace {

using one_pass_states::body_takes;
using one_pass_states::lazy_exit_test;
using one_pass_states::only_way_on;
using one_pass_states::passes_unchanged;
using one_pass_states::set_takes;

constexpr std::uint8_t both_paths = first_map_bits::next_path | first_map_bits::target_path;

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
  for (std::size_t steps = 0; s != nullptr && steps < one_pass_walk_steps; ++steps) {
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

bool literals_exclude_each_other(const state* a, const state* b) {
  if (a == nullptr || b == nullptr || a->kind != state_kind::literal || b->kind != state_kind::literal) return false;
  const auto* x = as<literal_state>(a);
  const auto* y = as<literal_state>(b);
  const std::uint32_t shorter = std::min(x->length, y->length);
  return std::memcmp(literal_chars(x), literal_chars(y), shorter) != 0;
}

// Puts on pending the states a walk goes on at after s: a single-character
// repeat's way out (its body is tested in place), a jump's target, both ways
// of a branch or generic repeat, the next state of any other but the end.
void push_successors(const state* s, std::vector<const state*>& pending) {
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

}  // namespace

bool is_single_repeat(state_kind kind) {
  return kind == state_kind::repeat_any_char || kind == state_kind::repeat_literal_char ||
         kind == state_kind::repeat_byte_set || kind == state_kind::repeat_class_set;
}

state_set::state_set(const regex_pattern& pattern)
    : program_(pattern.storage.data()), bits_(pattern.storage.size() / state_alignment / 64 + 1, 0) {}

std::size_t state_set::place_of(const state* s) const {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(s) - program_) / state_alignment;
}

bool state_set::insert(const state* s) {
  const std::size_t place = place_of(s);
  std::uint64_t& word = bits_[place / 64];
  const std::uint64_t bit = std::uint64_t{1} << (place % 64);
  if ((word & bit) != 0) return false;
  word |= bit;
  return true;
}

void state_set::erase(const state* s) {
  const std::size_t place = place_of(s);
  bits_[place / 64] &= ~(std::uint64_t{1} << (place % 64));
}

bool state_set::contains(const state* s) const {
  const std::size_t place = place_of(s);
  return (bits_[place / 64] >> (place % 64) & 1) != 0;
}

void state_set::number_members() {
  before_.resize(bits_.size());
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < bits_.size(); ++i) {
    before_[i] = count;
    count += static_cast<std::uint32_t>(__builtin_popcountll(bits_[i]));
  }
}

std::size_t state_set::number_of(const state* s) const {
  const std::size_t place = place_of(s);
  const std::uint64_t below = (std::uint64_t{1} << (place % 64)) - 1;
  return before_[place / 64] + static_cast<std::size_t>(__builtin_popcountll(bits_[place / 64] & below));
}

std::vector<const state*> state_set::members() const {
  std::vector<const state*> found;
  for (std::size_t i = 0; i < bits_.size(); ++i) {
    for (std::uint64_t word = bits_[i]; word != 0; word &= word - 1) {
      const auto place = i * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
      found.push_back(reinterpret_cast<const state*>(program_ + place * state_alignment));
    }
  }
  return found;
}

void collect_reachable_states(const regex_pattern& pattern, state_set& found) {
  std::vector<const state*> pending{pattern.first_state};
  while (!pending.empty()) {
    const state* s = pending.back();
    pending.pop_back();
    if (s != nullptr && found.insert(s)) push_successors(s, pending);
  }
}

bool one_pass_check::qualifies(const state* s) {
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

void one_pass_check::mark_dead_body(const repeat_state* s, std::uint8_t* dead) const {
  for (unsigned c = 0; c < 256; ++c) {
    std::size_t steps = one_pass_dead_way_budget;
    if ((s->first_map[c] & first_map_bits::next_path) != 0)
      dead[c] = fails_at_once(s->next.pointer, static_cast<char>(c), steps) ? one_pass_dead_body : 0;
  }
}

// Where a character lets both ways of the branch on, the matcher takes the
// first and keeps the second for later. The first must reach a test that
// consumes without writing anything, so that failing there leaves nothing
// behind; and one of the two must be dead on the character, or both begin
// with literals that no text passes both of, so that only one of them can
// get past its first test.
bool one_pass_check::branch_qualifies(const branch_state* s) {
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
const state* one_pass_check::clean_first_test(const state* s, char c) {
  const auto byte = static_cast<unsigned char>(c);
  for (std::uint64_t steps = 1; s != nullptr && steps <= one_pass_dead_way_budget; ++steps) {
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

// A character the repeat gives back is one its body took: the way out must
// be ruled out on it by the repeat's first map (the matcher does not try
// it) or be dead on it (the matcher tries it and turns back).
bool one_pass_check::single_repeat_qualifies(const repeat_state* s) {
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
bool one_pass_check::lazy_single_qualifies(const repeat_state* s) {
  if (s->kind == state_kind::repeat_class_set && !as<class_set_state>(s->next.pointer)->singles_only) return false;
  const state* test = lazy_exit_test(s);
  if (test == nullptr || !bound_to_succeed(test->next.pointer)) return false;
  std::uint64_t steps = 1;
  for (const state* t = s->target.pointer; t != test; t = passes_unchanged(t)) ++steps;
  longest_dead_way_ = std::max(longest_dead_way_, steps + 1);
  return true;
}

bool one_pass_check::generic_repeat_qualifies(const repeat_state* s) {
  if ((s->can_be_empty & first_map_bits::next_path) != 0 && body_can_match_empty(s)) return false;
  bool captures = false;
  if (!body_is_plain(s, captures)) return false;
  if (ways_are_disjoint(s)) return true;
  return bound_to_succeed(s->target.pointer) && !captures;
}

// Walks the body of the generic repeat s, each state once, back to s: false
// when it holds another generic repeat; captures tells whether it opens or
// closes a capture.
bool one_pass_check::body_is_plain(const repeat_state* s, bool& captures) {
  bool plain = true;
  std::vector<const state*> pending{s->next.pointer};
  while (!pending.empty() && plain) {
    const state* t = pending.back();
    pending.pop_back();
    if (t == nullptr || t == s || !seen_.insert(t)) continue;
    seen_list_.push_back(t);
    captures = captures || is_capturing_group(t);
    if (t->kind == state_kind::repeat)
      plain = false;
    else
      push_successors(t, pending);
  }
  forget_seen();
  return plain;
}

// Whether some way through the body of the generic repeat s gets back to s
// without consuming a character. The first map's can-be-empty mark may say so
// where no way does; this walk follows every way, each state once.
bool one_pass_check::body_can_match_empty(const repeat_state* s) {
  bool empty = false;
  std::vector<const state*> pending{s->next.pointer};
  while (!pending.empty() && !empty) {
    const state* t = pending.back();
    pending.pop_back();
    if (t == s) {
      empty = true;
      break;
    }
    if (t == nullptr || !seen_.insert(t)) continue;
    seen_list_.push_back(t);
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
          empty = true;
        }
        break;
    }
  }
  forget_seen();
  return empty;
}

// Clears the marks of the last walk, so that the next one starts afresh at
// the cost of the states this one saw.
void one_pass_check::forget_seen() {
  for (const state* t : seen_list_) seen_.erase(t);
  seen_list_.clear();
}

bool one_pass_check::is_dead_way(const state* s, char c) {
  std::size_t steps = one_pass_dead_way_budget;
  if (!fails_at_once(s, c, steps)) return false;
  longest_dead_way_ = std::max<std::uint64_t>(longest_dead_way_, one_pass_dead_way_budget - steps);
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
bool one_pass_check::fails_at_once(const state* s, char c, std::size_t& steps) const {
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

}  // namespace re_detail
}  // namespace ostrel
