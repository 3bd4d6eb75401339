// basic_regex_implementation: the compiled pattern object a regex handle
// shares. The parser and the program builder fill it during compilation; from
// then on it is immutable and read by any number of searches at once.
// Tested by tests/regex/program/.
#ifndef OSTREL_REGEX_BASIC_REGEX_IMPLEMENTATION_HPP
#define OSTREL_REGEX_BASIC_REGEX_IMPLEMENTATION_HPP

#include <cstdint>
#include <memory>
#include <vector>

#include "ostrel/regex/detail/match/search_plan.hpp"
#include "ostrel/regex/detail/program/program_storage.hpp"
#include "ostrel/regex/detail/program/state.hpp"
#include "ostrel/regex/detail/traits/class_mask.hpp"
#include "ostrel/regex/regex_traits.hpp"
#include "ostrel/regex/syntax_option.hpp"

namespace ostrel {
namespace re_detail {

// start_kind values: where a search may begin.
namespace start_kinds {
constexpr std::uint32_t any_position = 0;
constexpr std::uint32_t word_starts = 1;
constexpr std::uint32_t line_starts = 2;
constexpr std::uint32_t text_start = 3;
constexpr std::uint32_t search_continue = 4;
}  // namespace start_kinds

struct named_group {
  std::int32_t group;    // group number (0 with groups_do_not_capture)
  std::int32_t name_id;  // the name's id (>= first_name_id)
};

struct group_span {
  std::uint64_t open;   // offset of the group's ( in the pattern text
  std::uint64_t close;  // offset of its )
};

template <class CharT, class Traits>
struct basic_regex_implementation {
  using traits_type = regex_traits_wrapper<Traits>;

  std::vector<named_group> named_groups;   // one per named group, sorted by name id (stable)
  std::shared_ptr<const traits_type> traits;  // character traits
  syntax_option flags = 0;                 // options compiled with (changed while parsing, restored)
  std::int32_t status = 0;                 // 0 usable, else the first recorded error code
  const CharT* text = nullptr;             // copy of the pattern text in program_storage; null after a builder error
  std::uint64_t text_length = 0;           // its length; 0 after a builder error
  std::uint64_t mark_count = 0;            // capturing groups + 1
  const state* first_state = nullptr;      // the program's first state
  std::uint32_t start_kind = start_kinds::any_position;  // a start_kinds value
  std::uint8_t first_map[256] = {};        // characters that can begin a match (first_map_bits)
  std::uint32_t can_be_empty = 0;          // non-zero when the pattern can match the empty string
  program_storage storage;                 // the states and the text copy
  class_mask word_class_mask = 0;          // mask of the class name "w", for word assertions
  std::vector<group_span> group_spans;     // per capturing group, with record_group_spans only
  bool has_recursions = false;             // the program contains recurse_call states
  bool has_cut_verbs = false;              // the program contains cut_verb or then_verb states
  bool has_then_verbs = false;             // the program contains then_verb states
  bool has_leading_repeat = false;         // flag_leading_repeat marked a repeat
  search_plan plan;                        // how searches start, set when the program is finished
};

// The one pattern type the engine is instantiated with.
using regex_pattern = basic_regex_implementation<char, regex_traits<char, cpp_regex_traits<char>>>;

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_BASIC_REGEX_IMPLEMENTATION_HPP
