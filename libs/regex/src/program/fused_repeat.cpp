// Fused repeat bodies: where the path an iteration of a generic repeat takes
// is decided by its first character and only tests characters and moves on
// (non-capturing groups, alternations, jumps, byte sets, literals, dots),
// the matcher can run whole iterations without the state loop as long as the
// loop would push no record for them. Each path records the states the loop
// would visit, so the complexity count stays the same. finish_program
// reserves the bodies before linking (the buffer must not move afterwards)
// and fills them once the branch maps are known. Tested by
// tests/regex/program/fused_repeat_test.cpp and
// tests/regex/match/fused_repeat_search_test.cpp.
#include <cstring>

#include "program/program_builder.hpp"

namespace ostrel {
namespace re_detail {
namespace {

// Longest path, in states, that is followed for fusing.
constexpr std::size_t max_fused_path_states = 64;

// A body of one character test and the loop jump becomes a single-character
// repeat instead.
bool is_single_character_test(const state* s) {
  switch (s->kind) {
    case state_kind::literal:
      return as<literal_state>(s)->length == 1;
    case state_kind::any_char:
    case state_kind::byte_set:
      return true;
    case state_kind::class_set:
      return as<class_set_state>(s)->singles_only;
    default:
      return false;
  }
}

// Whether a repeat whose body starts at first, with its loop past the body
// ending at end, stays a generic repeat; next_of follows a state's next link
// in whichever form the links are in.
template <class NextOf>
bool stays_generic(const state* first, const state* end, NextOf next_of) {
  if (first == nullptr || !is_single_character_test(first)) return true;
  const state* loop = next_of(first);
  return loop == nullptr || loop->kind != state_kind::jump || next_of(loop) != end;
}

// The branches one trace of a path met.
struct passed_branches {
  const branch_state* branches[max_fused_path_states + 1];  // in the order met
  std::size_t count = 0;                                    // entries used
};

// Follows one path from the body's start for an iteration that begins with
// c; false when a branch on it would push a record or has no way for c, when
// it tests more characters than an item holds, reaches a branch after a
// character was consumed, or passes a state that is more than a test or a
// move. group_icase collects the case mode its group states set (-1 none
// yet); a path that would change it is not taken. passed receives the
// branches met.

bool trace_path(const repeat_state* r, unsigned char c, fused_item& item, std::int32_t& group_icase,
                passed_branches& passed) {
  const state* s = r->next.pointer;
  bool consumed = false;
  std::int32_t icase = group_icase;
  for (std::size_t step = 0; step <= max_fused_path_states && s != nullptr; ++step) {
    if (s == r) {
      if (item.test_count == 0) return false;
      group_icase = icase;
      return true;
    }
    ++item.states;
    switch (s->kind) {
      case state_kind::branch: {
        if (consumed) return false;
        passed.branches[passed.count++] = as<branch_state>(s);
        const std::uint8_t bits = as<branch_state>(s)->first_map[c];
        const bool next = (bits & first_map_bits::next_path) != 0;
        const bool target = (bits & first_map_bits::target_path) != 0;
        if (next == target) return false;
        s = next ? s->next.pointer : as<jump_state>(s)->target.pointer;
        continue;
      }
      case state_kind::jump:
        s = as<jump_state>(s)->target.pointer;
        continue;
      case state_kind::group_open:
      case state_kind::group_close: {
        const auto* g = as<group_state>(s);
        const std::int32_t mode = g->icase ? 1 : 0;
        if (g->index != group_index::non_capturing || (icase >= 0 && icase != mode)) return false;
        icase = mode;
        break;
      }
      case state_kind::byte_set:
      case state_kind::literal:
      case state_kind::any_char:
        if (item.test_count == max_fused_tests) return false;
        item.tests[item.test_count++] = s;
        consumed = true;
        break;
      default:
        return false;
    }
    s = s->next.pointer;
  }
  return false;
}

bool same_item(const fused_item& a, const fused_item& b) {
  if (a.states != b.states || a.test_count != b.test_count) return false;
  for (std::uint32_t i = 0; i < a.test_count; ++i) {
    if (a.tests[i] != b.tests[i]) return false;
  }
  return true;
}

// The index of the item in the body, added when new; -1 when the body is full.
int item_index(fused_body& body, const fused_item& item) {
  for (std::uint32_t i = 0; i < body.item_count; ++i) {
    if (same_item(body.items[i], item)) return static_cast<int>(i);
  }
  if (body.item_count == max_fused_items) return -1;
  body.items[body.item_count] = item;
  return static_cast<int>(body.item_count++);
}

// Whether the path is one test of one character that c passes without case
// folding (a dot's test depends on the search's flags, so it never is).
bool passes_as_is(const fused_item& item, unsigned char c) {
  if (item.test_count != 1) return false;
  const state* test = item.tests[0];
  switch (test->kind) {
    case state_kind::byte_set:
      return as<byte_set_state>(test)->map[c] != 0;
    case state_kind::literal: {
      const auto* literal = as<literal_state>(test);
      return literal->length == 1 && static_cast<unsigned char>(literal_chars(literal)[0]) == c;
    }
    default:
      return false;
  }
}

// Whether every branch a trace passed decides the same way for a and b: the
// traces of a and b then follow the same path, since nothing else on a path
// depends on its first character.
bool decide_alike(const passed_branches& passed, unsigned a, unsigned b) {
  constexpr std::uint8_t paths = first_map_bits::next_path | first_map_bits::target_path;
  for (std::size_t i = 0; i < passed.count; ++i) {
    if ((passed.branches[i]->first_map[a] & paths) != (passed.branches[i]->first_map[b] & paths))
      return false;
  }
  return true;
}

bool build_fused_body(const repeat_state* r, fused_body& body) {
  std::memset(&body, 0, sizeof body);
  body.group_icase = -1;
  passed_branches passed;
  unsigned traced = 0;  // the character of the last trace
  int index = -1;       // its path, -1 for none
  for (unsigned c = 0; c < 256; ++c) {
    if (c == 0 || !decide_alike(passed, c, traced)) {
      fused_item item{};
      std::int32_t icase = body.group_icase;
      passed.count = 0;
      traced = c;
      index = trace_path(r, static_cast<unsigned char>(c), item, icase, passed) ? item_index(body, item) : -1;
      if (index >= 0) body.group_icase = icase;
    }
    if (index < 0) continue;
    body.item_of[c] = static_cast<std::uint8_t>(index + 1);
    const fused_item& path = body.items[index];
    if (!passes_as_is(path, static_cast<unsigned char>(c))) continue;
    body.item_of[c] |= fused_entry::passes_as_is;
    if ((r->first_map[c] & (first_map_bits::next_path | first_map_bits::target_path)) ==
        first_map_bits::next_path)
      body.steady_states[c] = static_cast<std::uint8_t>(path.states + 1);
  }
  return body.item_count != 0;
}

}  // namespace

void program_builder::reserve_fused_bodies() {
  auto next_of = [this](const state* s) -> const state* {
    return s->next.distance == 0 ? nullptr
                                 : state_at(offset_of(s) + static_cast<std::size_t>(s->next.distance));
  };
  std::size_t count = 0;
  for (const state* s = state_at(0); s != nullptr; s = next_of(s)) {
    if (s->kind != state_kind::repeat) continue;
    const auto* r = as<repeat_state>(s);
    const state* end = state_at(offset_of(s) + static_cast<std::size_t>(r->target.distance));
    if (stays_generic(next_of(s), end, next_of) && ++count == max_fused_repeats) break;
  }
  fused_slots_ = count;
  if (count == 0) return;
  pattern_.storage.align();
  fused_area_ = pattern_.storage.size();
  std::memset(pattern_.storage.extend(count * sizeof(fused_body)), 0, count * sizeof(fused_body));
}

void program_builder::prepare_fused_bodies() {
  auto* slots = static_cast<fused_body*>(pattern_.storage.at(fused_area_));
  std::size_t used = 0;
  for (state* s = state_at(0); s != nullptr && used < fused_slots_; s = s->next.pointer) {
    if (s->kind != state_kind::repeat) continue;
    auto* r = as<repeat_state>(s);
    if (build_fused_body(r, slots[used])) r->fused = &slots[used++];
  }
}

}  // namespace re_detail
}  // namespace ostrel
