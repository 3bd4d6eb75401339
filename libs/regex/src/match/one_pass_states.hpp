// What the one-pass check, its plan and its run all ask of a program's
// states: whether a character or a set takes a character, which way a branch
// leaves open, and where a way goes past the states that change nothing.
// Private to the library; used by one_pass_check.cpp, one_pass_plan.cpp and
// one_pass.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_STATES_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_STATES_HPP

#include <cstddef>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "limits.hpp"
#include "match/line_breaks.hpp"
#include "program/class_set_test.hpp"

namespace ostrel {
namespace re_detail {
namespace one_pass_states {

// Whether the set of single characters s takes the character at p.
inline bool set_takes(const regex_pattern& pattern, const state* s, const char* p, const char* last) {
  return class_set_test(pattern, as<class_set_state>(s), p, last, false) != p;
}

// Whether a search with no flags lets the body of the single-character
// repeat s take the character at p.
inline bool body_takes(const regex_pattern& pattern, const repeat_state* s, const char* p, const char* last) {
  const state* body = s->next.pointer;
  const auto c = static_cast<unsigned char>(*p);
  switch (s->kind) {
    case state_kind::repeat_class_set: return set_takes(pattern, body, p, last);
    case state_kind::repeat_literal_char:
      return static_cast<unsigned char>(literal_chars(as<literal_state>(body))[0]) == c;
    case state_kind::repeat_byte_set: return as<byte_set_state>(body)->map[c] != 0;
    default: return !is_line_break(*p) || as<any_char_state>(body)->newline_mode != newline_modes::never;
  }
}

// The state after s when s writes nothing and consumes nothing (a
// non-capturing group's end or a jump), else null.
inline const state* passes_unchanged(const state* s) {
  if (s->kind == state_kind::jump) return as<jump_state>(s)->target.pointer;
  const bool plain_group = (s->kind == state_kind::group_open || s->kind == state_kind::group_close) &&
                           as<group_state>(s)->index == group_index::non_capturing;
  return plain_group ? s->next.pointer : nullptr;
}

// The way a branch leaves open on the character c when it leaves only one,
// else null.
inline const state* only_way_on(const branch_state* b, unsigned char c) {
  const std::uint8_t bits = b->first_map[c] & (first_map_bits::next_path | first_map_bits::target_path);
  if (bits == first_map_bits::next_path) return b->next.pointer;
  if (bits == first_map_bits::target_path) return b->target.pointer;
  return nullptr;
}

inline bool is_exit_test(state_kind kind) {
  switch (kind) {
    case state_kind::literal:
    case state_kind::byte_set:
    case state_kind::any_char:
    case state_kind::class_set:
    case state_kind::line_start:
    case state_kind::line_end: return true;
    default: return false;
  }
}

// The test a lazy single-character repeat's way out reaches through states
// that change nothing, or null.
inline const state* lazy_exit_test(const repeat_state* s) {
  const state* t = s->target.pointer;
  for (std::size_t steps = 0; t != nullptr && steps < one_pass_walk_steps; ++steps) {
    if (is_exit_test(t->kind)) return t;
    t = passes_unchanged(t);
  }
  return nullptr;
}

}  // namespace one_pass_states
}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_STATES_HPP
