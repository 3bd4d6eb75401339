// program_builder: appends and inserts the states of a program while the
// pattern is parsed, and finish_program turns the chain into its final form
// (pointers, repeat ids, recursions bound, look-behind widths, specialised
// single-character repeats, first maps, fused repeat bodies, start kind,
// leading flag, the scope of each (*THEN)). The parser derives from it.
// Defined in program_builder.cpp, program_finish.cpp, fixed_width.cpp,
// first_chars.cpp, fused_repeat.cpp and then_scopes.cpp beside it; tested by
// tests/regex/program/.
#ifndef OSTREL_LIBS_REGEX_SRC_PROGRAM_PROGRAM_BUILDER_HPP
#define OSTREL_LIBS_REGEX_SRC_PROGRAM_PROGRAM_BUILDER_HPP

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "program/set_description.hpp"
#include "ostrel/regex/detail/program/state.hpp"

namespace ostrel {
namespace re_detail {

class program_builder {
 public:
  static constexpr std::size_t no_state = ~std::size_t{0};

  // The pattern's traits must be set.
  explicit program_builder(regex_pattern& pattern);
  program_builder(const program_builder&) = delete;
  program_builder& operator=(const program_builder&) = delete;

  // Appends a state of size bytes (its record type's sizeof) and links the last state to it.
  state* push_state(state_kind kind, std::size_t size);
  template <class State>
  State* push(state_kind kind) {
    return static_cast<State*>(push_state(kind, sizeof(State)));
  }
  // Inserts a state at offset, linked to the state that was there; only valid
  // before every state whose links cross the offset.
  state* insert_state_at(std::size_t offset, state_kind kind, std::size_t size);
  template <class State>
  State* insert_at(std::size_t offset, state_kind kind) {
    return static_cast<State*>(insert_state_at(offset, kind, sizeof(State)));
  }
  // Extends the last literal by c, or pushes a new one-character literal.
  void push_literal_char(char c);
  // A byte_set for a set without two-character elements; null when a range or
  // an equivalence class is invalid (the parser reports error 4).
  byte_set_state* push_byte_set(const set_description& set);
  // A class_set with its data; null when a range or an equivalence class is invalid.
  class_set_state* push_class_set(const set_description& set);
  // Ends the program: program_end, the text copy, linking and start maps.
  // Does nothing when the pattern already holds an error.
  void finish_program(const char* text_first, const char* text_last);

  // Offsets and addresses in the program buffer (the buffer may move on every push).
  state* state_at(std::size_t offset) { return static_cast<state*>(pattern_.storage.at(offset)); }
  std::size_t offset_of(const state* s) const { return pattern_.storage.offset_of(s); }
  std::size_t program_size() const { return pattern_.storage.size(); }
  state* last_state() { return last_state_ == no_state ? nullptr : state_at(last_state_); }
  std::size_t last_state_offset() const { return last_state_; }

  bool case_mode() const { return case_mode_; }
  void set_case_mode(bool icase) { case_mode_ = icase; }

 protected:
  regex_pattern& pattern_;        // the pattern being built
  const pattern_traits& traits_;  // its traits
  std::size_t last_state_ = no_state;  // offset of the state added most recently
  bool case_mode_ = false;        // current case-insensitivity
  std::int32_t repeat_counter_ = 0;   // next repeat_id
  bool has_back_references_ = false;  // a back_reference was added
  std::uint64_t repeats_visited_ = 0;  // repeat ids met during one first-map computation
  bool has_recursions_ = false;       // a recurse_call was found when linking
  std::vector<std::uint8_t> recursion_marks_;  // per group, during first maps: 1 recursing, 2 continuation explored
  const branch_state* map_in_progress_ = nullptr;  // the branch or repeat whose map compute_branch_maps fills
  std::uint8_t path_in_progress_ = 0;               // the path of it being collected (first_map_bits)
  std::uint8_t exit_follows_ = 0;  // its way out may follow its next path: 1 in its map, 2 in can-be-empty
  class_mask word_mask_ = 0;          // "w"
  class_mask space_mask_ = 0;         // "s"
  class_mask lower_mask_ = 0;         // "lower"
  class_mask upper_mask_ = 0;         // "upper"
  class_mask alpha_mask_ = 0;         // "alpha"
  std::vector<const recurse_call_state*> first_recursion_;  // per group, the first recurse_call into it
  std::size_t fused_area_ = 0;   // offset of the fused bodies reserved by finish_program
  std::size_t fused_slots_ = 0;  // how many were reserved

  // Records error 2 with a plain message and throws it unless errors are
  // reported without throwing.
  void fail_program(const char* message);

 private:
  class first_chars_walk;
  friend class first_chars_walk;

  void link_program();
  void bind_recursions();
  void bind_then_verbs();
  void compute_branch_maps();
  void add_exit_to_next_path(branch_state* b) const;
  void collect_first_chars(const state* from, std::uint8_t* map, std::uint32_t* can_be_empty, std::uint8_t mask);
  void index_recursions();
  void set_start_kind();
  void flag_leading_repeat();
  void reserve_fused_bodies();
  void prepare_fused_bodies();
  class_mask widen_for_case(class_mask mask) const;
  std::uint8_t* append_bytes(std::size_t size);
};

// Whether a generic repeat's body is a single state, and the specialised kind
// for it (repeat when none applies).
state_kind specialised_repeat_kind(const repeat_state* r);

// Measures the bodies of a program's look-behinds. Specialises the
// single-state repeats it meets.
class fixed_width_measure {
 public:
  // The number of characters every match of the chain from body to the end of
  // the enclosing look-behind consumes, or -1 when it is not fixed.
  std::int64_t look_behind_width(state* body);

 private:
  // Where a linear walk from one state ended: at a final width, or at a branch
  // whose two alternatives must be measured.
  struct walk_end {
    std::int64_t width;    // the width summed (up to the branch, when one was reached), or -1
    branch_state* branch;  // the branch reached, or null
  };

  walk_end walk_linear(state* s, std::size_t max_steps, std::int32_t stop_group);
  std::int64_t chain_width(state* start, std::int32_t stop_group);
  std::int64_t called_width(const recurse_call_state* call);

  std::unordered_map<std::int32_t, std::int64_t> group_widths_;  // per called group; -1 while measured
  std::uint32_t call_depth_ = 0;                                 // calls being measured, one inside another
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PROGRAM_PROGRAM_BUILDER_HPP
