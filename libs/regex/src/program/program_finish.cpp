// finish_program: turning the built chain into its final, read-only form —
// links as pointers, repeat ids, bound recursions, look-behind widths, branch
// and repeat start maps, fused repeat bodies, the whole-pattern start map,
// start kind and the leading-repeat flag. Tested by tests/regex/program/finish_program_test.cpp.
#include <cstring>
#include <vector>

#include "match/search_setup.hpp"
#include "program/pattern_error.hpp"
#include "program/program_builder.hpp"

namespace ostrel {
namespace re_detail {
namespace {

// Distances are in bytes from the start of the state that holds the link; 0 stands for no link, so
// it becomes null and not a pointer to from itself.
state* linked(state* from, std::ptrdiff_t distance) {
  return distance == 0 ? nullptr : reinterpret_cast<state*>(reinterpret_cast<char*>(from) + distance);
}

bool is_look_around(std::int32_t index) {
  return index == group_index::positive_look || index == group_index::negative_look;
}

const named_group* find_named_group(const std::vector<named_group>& groups, std::int32_t name_id) {
  for (const named_group& group : groups) {
    if (group.name_id == name_id) return &group;
  }
  return nullptr;
}

// The group_open with the index, searched from the first state.
state* find_group_open(state* first, std::int32_t index) {
  for (state* s = first; s != nullptr; s = s->next.pointer) {
    if (s->kind == state_kind::group_open && as<group_state>(s)->index == index) return s;
  }
  return nullptr;
}

}  // namespace

// The order of the steps matters: link_program must turn distances into pointers before any walk
// over next.pointer, it also finds the recursions and verbs tested after it, and the branch maps
// must be complete before prepare_fused_bodies traces paths through them.
void program_builder::finish_program(const char* text_first, const char* text_last) {
  if (pattern_.status != error_codes::ok) return;
  // Its next distance stays 0, which ends the chain here: a walk over the states does not run into
  // the fused bodies and the text copy placed behind it.
  push<state>(state_kind::program_end);
  // Reserved while the links are still distances: after linking, the buffer
  // must not move.
  reserve_fused_bodies();
  const auto length = static_cast<std::size_t>(text_last - text_first);
  const std::size_t text_offset = pattern_.storage.size();
  char* copy = static_cast<char*>(pattern_.storage.extend(length + 1));
  if (length != 0) std::memcpy(copy, text_first, length);
  copy[length] = '\0';
  // No state is added from here on, so the buffer stays where it is.
  pattern_.text = pattern_.storage.data() + text_offset;
  pattern_.text_length = length;
  pattern_.first_state = state_at(0);
  link_program();
  if (pattern_.has_then_verbs) bind_then_verbs();

  if (has_recursions_) {
    pattern_.has_recursions = true;
    bind_recursions();
    // fail_program returns when errors are reported without throwing, and a call it could not
    // resolve then holds no valid target; index_recursions reads through that pointer, so it must
    // not run.
    if (pattern_.status != error_codes::ok) return;
    index_recursions();
  } else {
    pattern_.has_recursions = false;
  }
  compute_branch_maps();
  prepare_fused_bodies();

  std::memset(pattern_.first_map, 0, sizeof pattern_.first_map);
  pattern_.can_be_empty = 0;
  repeats_visited_ = 0;
  if (has_recursions_) recursion_marks_.assign(pattern_.mark_count + 1, 0);
  collect_first_chars(pattern_.first_state, pattern_.first_map, &pattern_.can_be_empty,
                      first_map_bits::next_path | first_map_bits::target_path);
  set_start_kind();
  flag_leading_repeat();
  plan_searches(pattern_);
}

// Must run only once: each distance is read before its pointer form replaces it, and a second walk
// would read pointers as distances. A repeat falls through branch and jump, so it gets an id, a
// cleared map and a linked target.
void program_builder::link_program() {
  for (state* s = state_at(0); s != nullptr;) {
    state* next = linked(s, s->next.distance);
    switch (s->kind) {
      case state_kind::repeat:
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set:
        as<repeat_state>(s)->repeat_id = repeat_counter_++;
        [[fallthrough]];  // a repeat is also a branch
      case state_kind::branch: {
        auto* b = as<branch_state>(s);
        std::memset(b->first_map, 0, sizeof b->first_map);
        b->can_be_empty = 0;
      }
        [[fallthrough]];  // a branch is also a jump
      case state_kind::jump: {
        auto* j = as<jump_state>(s);
        j->target.pointer = linked(s, j->target.distance);
        break;
      }
      case state_kind::recurse_call:
        has_recursions_ = true;
        break;
      case state_kind::then_verb:
        pattern_.has_then_verbs = true;
        [[fallthrough]];  // a then_verb is also a cut verb
      case state_kind::cut_verb:
        pattern_.has_cut_verbs = true;
        break;
      default:
        break;
    }
    s->next.pointer = next;
    s = next;
  }
}

void program_builder::bind_recursions() {
  state* first = state_at(0);
  for (state* s = first; s != nullptr; s = s->next.pointer) {
    if (s->kind == state_kind::condition_test) {
      const std::int32_t condition = as<condition_test_state>(s)->condition;
      // A named condition is stored as the complement of its name id: with first_name_id = N, the
      // smallest id N is held as -N - 1, which is below -N and comes back as N through ~.
      if (condition < -first_name_id) {
        const named_group* group = find_named_group(pattern_.named_groups, ~condition);
        if (group == nullptr || group->group <= 0) {
          fail_program("Encountered a forward reference to a marked sub-expression that does not exist.");
        }
      }
      continue;
    }
    if (s->kind != state_kind::recurse_call) continue;
    auto* call = as<recurse_call_state>(s);
    std::int32_t index = call->target.group;
    // Values from first_name_id up are name ids and are replaced by the group's number; an unknown
    // name gives -1, which ends in the same error as a number with no group_open.
    if (index >= first_name_id) {
      const named_group* group = find_named_group(pattern_.named_groups, index);
      index = group == nullptr ? -1 : group->group;
    }
    state* target = index < 0 ? nullptr : find_group_open(first, index);
    if (target == nullptr) {
      fail_program("Encountered a forward reference to a recursive sub-expression that does not exist.");
      continue;
    }
    call->target.pointer = target;
    // Looks only inside the called group, for the first repeat with an id above 0, and links the
    // id before it: id 3 gives repeat_link 2. A group without one leaves repeat_link as it was.
    for (state* t = target->next.pointer; t != nullptr; t = t->next.pointer) {
      if (t->kind == state_kind::group_close && as<group_state>(t)->index == index) break;
      if (is_repeat_kind(t->kind) && as<repeat_state>(t)->repeat_id > 0) {
        call->repeat_link = as<repeat_state>(t)->repeat_id - 1;
        break;
      }
    }
  }
}

void program_builder::index_recursions() {
  first_recursion_.assign(pattern_.mark_count + 1, nullptr);
  for (const state* s = pattern_.first_state; s != nullptr; s = s->next.pointer) {
    if (s->kind != state_kind::recurse_call) continue;
    const auto* call = as<recurse_call_state>(s);
    const std::int32_t index = as<group_state>(call->target.pointer)->index;
    // Keeps the earliest call in the chain for each group; the range test drops negative indexes.
    if (index >= 0 && static_cast<std::size_t>(index) < first_recursion_.size() &&
        first_recursion_[static_cast<std::size_t>(index)] == nullptr) {
      first_recursion_[static_cast<std::size_t>(index)] = call;
    }
  }
}

// Works in two passes. The forward one measures look-behinds and stacks each branch and repeat
// with the case mode at its place; the second takes them from last to first, so maps later in the
// chain are filled before earlier ones.
void program_builder::compute_branch_maps() {
  struct pending {
    branch_state* s;  // a branch or repeat
    bool icase;       // the case mode in force at it
  };
  const bool saved_case_mode = case_mode_;
  fixed_width_measure widths;
  std::vector<pending> stack;
  bool icase = case_mode_;
  for (state* s = state_at(0); s != nullptr; s = s->next.pointer) {
    if (s->kind == state_kind::branch || is_repeat_kind(s->kind)) {
      stack.push_back({as<branch_state>(s), icase});
    } else if (s->kind == state_kind::case_switch) {
      icase = as<case_switch_state>(s)->icase;
    } else if (s->kind == state_kind::look_behind_step) {
      const std::int64_t width = widths.look_behind_width(s->next.pointer);
      if (width < 0) {
        fail_program("Invalid lookbehind assertion encountered in the regular expression.");
      } else {
        as<look_behind_step_state>(s)->width = static_cast<std::int32_t>(width);
      }
    }
  }
  const std::size_t marks = pattern_.mark_count + 1;
  for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
    branch_state* b = entry->s;
    map_in_progress_ = b;
    case_mode_ = entry->icase;
    // Recursion marks and visited repeats belong to one walk, so they are cleared again before the
    // target walk; exit_follows_ is cleared once per branch, because add_exit_to_next_path reads
    // it after both.
    if (has_recursions_) recursion_marks_.assign(marks, 0);
    repeats_visited_ = 0;
    path_in_progress_ = first_map_bits::next_path;
    exit_follows_ = 0;
    collect_first_chars(b->next.pointer, b->first_map, &b->can_be_empty, first_map_bits::next_path);
    if (has_recursions_) recursion_marks_.assign(marks, 0);
    repeats_visited_ = 0;
    path_in_progress_ = first_map_bits::target_path;
    collect_first_chars(b->target.pointer, b->first_map, &b->can_be_empty, first_map_bits::target_path);
    add_exit_to_next_path(b);
    // A repeat the look-behind measure already specialised keeps its kind; prepare_fused_bodies
    // later considers only those still generic.
    if (b->kind == state_kind::repeat) b->kind = specialised_repeat_kind(as<repeat_state>(b));
  }
  map_in_progress_ = nullptr;
  case_mode_ = saved_case_mode;
}

// The next path came back to b without consuming, so b's way out may follow
// it: what begins the way out begins the next path too, and where the way out
// can be empty so can the next path (as far as the walk that came back
// recorded characters and emptiness).
void program_builder::add_exit_to_next_path(branch_state* b) const {
  // The two path bits serve here as separate flags, one for the map and one for emptiness. A byte
  // whose entry holds only target_path ends with both bits; one without target_path is unchanged.
  if ((exit_follows_ & first_map_bits::next_path) != 0) {
    for (std::uint8_t& entry : b->first_map)
      if ((entry & first_map_bits::target_path) != 0) entry |= first_map_bits::next_path;
  }
  if ((exit_follows_ & first_map_bits::target_path) != 0 && (b->can_be_empty & first_map_bits::target_path) != 0)
    b->can_be_empty |= first_map_bits::next_path;
}

// Only the first state that is not a group edge decides: (^a) gets line_starts, while ^a|b begins
// with a branch and stays at any_position, since b may match elsewhere.
void program_builder::set_start_kind() {
  const state* s = pattern_.first_state;
  while (s != nullptr && (s->kind == state_kind::group_open || s->kind == state_kind::group_close)) {
    s = s->next.pointer;
  }
  std::uint32_t kind = start_kinds::any_position;
  if (s != nullptr) {
    switch (s->kind) {
      case state_kind::line_start: kind = start_kinds::line_starts; break;
      case state_kind::word_start: kind = start_kinds::word_starts; break;
      case state_kind::text_start: kind = start_kinds::text_start; break;
      case state_kind::search_continue: kind = start_kinds::search_continue; break;
      default: break;
    }
  }
  pattern_.start_kind = kind;
}

// Walks from the start to the first repeat of a specialised kind, so it needs the kinds
// compute_branch_maps set. A state that is neither passed over nor such a repeat ends the walk
// with no flag.
void program_builder::flag_leading_repeat() {
  state* s = state_at(0);
  while (s != nullptr) {
    if (s->kind == state_kind::group_close || is_position_test(s->kind)) {
      s = s->next.pointer;
      continue;
    }
    switch (s->kind) {
      case state_kind::group_open: {
        const std::int32_t index = as<group_state>(s)->index;
        if (index >= 0) {
          s = s->next.pointer;
        } else if (is_look_around(index)) {
          // Skips the look-around's body, since what it tests is not part of the match: the state
          // after group_open is a jump, and the walk resumes behind that jump's target.
          s = as<jump_state>(s->next.pointer)->target.pointer->next.pointer;
        } else if (index == group_index::atomic) {
          // Steps over the group_open and the one state after it, so a repeat that begins an
          // atomic group can still be the leading one.
          s = s->next.pointer->next.pointer;
        } else {
          return;
        }
        break;
      }
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set:
        // A cut verb ends an attempt whatever start positions the run left
        // untried, so the search must try them itself, as with back-references.
        if (!has_back_references_ && !pattern_.has_cut_verbs) {
          as<repeat_state>(s)->leading = true;
          pattern_.has_leading_repeat = true;
        }
        return;
      default:
        return;
    }
  }
}

}  // namespace re_detail
}  // namespace ostrel
