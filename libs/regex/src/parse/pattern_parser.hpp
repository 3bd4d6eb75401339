// pattern_parser: reads a pattern text in one pass, left to right, and emits
// the program's states through the program builder it derives from; there is
// no syntax tree. It serves the three syntax families (Perl, POSIX basic, plain
// text) and reports every syntax error with its code, message and position.
//
// The frame (entry, item loop, groups, alternation) is in parse/pattern_parser.cpp,
// quantifiers in parse/parse_quantifier.cpp, escapes and back-references in
// parse/parse_escapes.cpp, bracket sets in parse/parse_sets.cpp, and the (? and
// (* constructs in parse/parse_extensions.cpp. The only entry point callers use
// is re_detail::compile (declared with the regex handle). Tested by
// tests/regex/parse/.
#ifndef OSTREL_LIBS_REGEX_SRC_PARSE_PATTERN_PARSER_HPP
#define OSTREL_LIBS_REGEX_SRC_PARSE_PATTERN_PARSER_HPP

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "error_codes.hpp"
#include "ostrel/regex/basic_regex_implementation.hpp"
#include "program/program_builder.hpp"
#include "program/set_description.hpp"
#include "ostrel/regex/syntax_option.hpp"

namespace ostrel {
namespace re_detail {

// The id under which a group name is stored and looked up: always at least
// first_name_id, so it can be told apart from a group number.
std::int32_t name_id(const char* first, const char* last);

class pattern_parser : public program_builder {
 public:
  // The pattern's traits must be set.
  explicit pattern_parser(regex_pattern& pattern);

  // Parses [first, last) under flags into the pattern object, then finishes the
  // program. Throws regex_error on the first error, unless report_without_throwing
  // is set, in which case the error code is left as the pattern's status.
  void parse_pattern(const char* first, const char* last, syntax_option flags);

 private:
  using item_handler = bool (pattern_parser::*)();

  // What a (? group does besides holding its body.
  enum class extension_kind {
    plain,        // (?: ... ), (?| ... ), named groups, options, recursion: the body only
    look_ahead,   // (?= ... ), (?! ... ): a jump over the body
    look_behind,  // (?<= ... ), (?<! ... ): a jump and a look_behind_step
    atomic,       // (?> ... ): a jump over the body
    conditional,  // (?( ... ) ... ): a branch that chooses between the two parts
  };

  // The per-group fields a (? group saves on entry and restores at its ).
  struct extension_frame {
    const char* open = nullptr;           // the ( that opened the group
    std::int32_t index = 0;               // the group's index
    std::size_t open_offset = 0;          // program offset of its group_open
    std::size_t span = 0;                 // 1 + its entry in group_spans; 0 for none
    bool is_define = false;               // a conditional on the DEFINE condition
    syntax_option saved_flags = 0;        // the options in force at the (
    bool saved_case_changed = false;      // the enclosing group's case-changed flag
    std::size_t saved_insert_point = 0;   // the enclosing alternative insert point
    std::int32_t saved_mark_reset = -1;   // the enclosing mark reset
    std::uint32_t saved_max_mark = 0;     // the enclosing max mark
  };

  // Frame (parse/pattern_parser.cpp).
  bool read_sequence();
  bool read_perl_item();
  bool read_basic_item();
  bool read_literal_item();
  bool read_newline_item();
  void skip_comment_line();
  bool read_group();
  std::size_t open_group_span(const char* open);
  void close_group_span(std::size_t span);
  bool begin_alternative();
  bool close_alternatives(std::ptrdiff_t group_start);
  std::size_t push_group_state(state_kind kind, std::int32_t index);
  void push_case_switch(bool icase);
  void push_simple_state(state_kind kind);
  void push_any_char();
  std::size_t push_jump();
  std::size_t insert_branch(std::size_t offset);
  void set_target(std::size_t jump_offset, std::size_t target_offset);

  // Quantifiers (parse/parse_quantifier.cpp).
  bool read_leading_repeat_operator();
  bool read_repeat_operator();
  bool read_quantifier(std::uint64_t min, std::uint64_t max);
  bool find_repeat_insertion_point(std::size_t& insertion_point);
  std::size_t split_last_literal_char();
  bool make_possessive(std::size_t insertion_point);
  void skip_pattern_whitespace();
  void skip_pattern_whitespace_and_comments();
  void skip_spaces();
  bool read_brace_quantifier(bool basic_form);

  // Escapes (parse/parse_escapes.cpp).
  bool read_escape();
  bool push_escape_state(state_kind kind);
  bool read_escaped_literal();
  bool read_class_escape(bool negate);
  bool push_class_mask_set(class_mask mask, bool negate);
  bool push_set(const set_description& set);
  bool read_property_escape(bool negate);
  bool read_group_reference();
  bool read_group_reference_target(syntax_kind_type closing);
  void skip_group_name(syntax_kind_type closing);
  bool push_numbered_back_reference(std::int64_t group);
  bool push_named_back_reference(std::int64_t id);
  bool names_capturing_group(std::int32_t id) const;
  bool read_backref_digit();
  bool read_escape_char(char& value);
  bool read_octal_escape(char& value, const char* backslash);
  bool read_hex_escape(char& value, const char* backslash);
  bool read_named_char(char& value, const char* backslash);
  bool read_quoted_run();
  bool read_line_break();
  bool read_basic_escape();
  bool read_syntax_class_set(bool negate);

  // Bracket sets (parse/parse_sets.cpp).
  bool class_names_in_sets() const;
  const char* find_terminator(const char* p, syntax_kind_type first, syntax_kind_type second) const;
  bool read_word_assertion_set();
  bool read_bracket_set();
  bool read_set_element(set_description& set, bool& nothing_added);
  void add_set_member(set_description& set, const set_element& member);
  class_mask set_class_escape_mask(const char* p, bool& negated) const;
  bool read_set_class_escape(set_description& set);
  bool read_set_member(set_element& member);
  bool read_set_range_end(set_description& set, const set_element& start);
  bool read_set_class(set_description& set);
  bool read_set_equivalence(set_description& set);
  bool read_set_collating_element(set_element& member);

  // Group extensions and verbs (parse/parse_extensions.cpp).
  bool fail_extension(const char* open, const char* message = nullptr);
  bool read_group_extension();
  void skip_comment_group();
  extension_frame open_extension(const char* open, std::int32_t index, bool branch_reset);
  bool read_extension_body(const extension_frame& frame, extension_kind kind);
  bool close_extension(const extension_frame& frame, extension_kind kind, std::size_t jump_offset);
  bool read_named_group(const char* open, char terminator);
  void add_named_group(std::int32_t index, std::int32_t id);
  void sort_named_groups();
  bool read_conditional(const char* open);
  bool read_condition(const char* open, std::int32_t& condition);
  bool close_conditional(const extension_frame& frame);
  bool read_recursion(const char* open);
  bool read_options(const char* open);
  void apply_options(syntax_option flags, bool case_change);
  bool read_verb();

  // Errors: record the code (the first one only), move the cursor to the end
  // and throw; with report_without_throwing, return false instead.
  bool report_error(std::int32_t code, std::int64_t position, const char* message = nullptr);
  bool report_error_at_cursor(std::int32_t code, const char* message = nullptr);

  // Small queries.
  bool at_end() const { return cursor_ == text_end_; }
  syntax_kind_type kind_at(const char* p) const { return traits_.syntax_kind(*p); }
  syntax_kind_type current_kind() const { return kind_at(cursor_); }
  syntax_option family() const { return pattern_.flags & syntax_options::family_mask; }
  bool has_flag(syntax_option flag) const { return (pattern_.flags & flag) != 0; }
  bool perl_extensions_enabled() const;
  bool skips_pattern_whitespace() const;
  bool empty_alternatives_forbidden() const;
  std::int64_t offset_of_text(const char* p) const { return p - text_start_; }
  std::size_t program_end() const;
  std::int64_t read_number(const char* limit, int radix);
  bool last_state_is(state_kind kind);
  void set_flags(syntax_option flags);

  item_handler read_item_ = nullptr;         // the family's item handler
  const char* text_start_ = nullptr;         // start of the text being read
  const char* text_end_ = nullptr;           // its end
  const char* cursor_ = nullptr;             // next character to read
  std::uint32_t mark_count_ = 0;             // capturing groups opened so far
  std::int32_t mark_reset_ = -1;             // mark count to return to at each | of a branch reset; -1 outside
  std::uint32_t max_mark_ = 0;               // largest mark count over a branch reset's alternatives
  std::size_t last_group_start_ = 0;         // program offset of the group_open of the group closed last
  std::size_t alternative_insert_point_ = 0;  // where a branch goes when a | is met
  bool case_changed_ = false;                // an option changed case mode inside the current group
  std::uint32_t nesting_depth_ = 0;          // current depth of read_sequence calls
  std::uint32_t max_back_reference_ = 0;     // largest group number of a numbered back-reference
  std::vector<std::size_t> alternative_jumps_;  // offsets of the jumps of unfinished alternations
  std::unordered_set<std::int32_t> capturing_names_;  // name ids of the named groups with a number, so far
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PARSE_PATTERN_PARSER_HPP
