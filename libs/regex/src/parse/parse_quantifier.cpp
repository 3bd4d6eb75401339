// Quantifiers: * + ? and {m,n} in their greedy, lazy and possessive forms.
// A quantifier wraps what was emitted last by inserting a repeat state before
// it and a jump back after it, so no syntax tree is needed; a possessive one
// then wraps the repeat in an atomic group. Tested by tests/regex/parse/.
#include <cstdint>
#include <limits>

#include "parse/parse_messages.hpp"
#include "parse/pattern_parser.hpp"

namespace ostrel {
namespace re_detail {

namespace sk = syntax_kinds;
namespace so = syntax_options;

namespace {

// The bounds of *, + and ?, by the operator's syntax kind.
void operator_bounds(syntax_kind_type kind, std::uint64_t& min, std::uint64_t& max) {
  min = kind == sk::plus ? 1 : 0;
  max = kind == sk::question ? 1 : unbounded_repeat;
}

}  // namespace

bool pattern_parser::read_leading_repeat_operator() {
  if (cursor_ == text_start_) {
    const syntax_kind_type kind = current_kind();
    const char* message = kind == sk::star   ? parse_messages::star_starts_pattern
                          : kind == sk::plus ? parse_messages::plus_starts_pattern
                                             : parse_messages::question_starts_pattern;
    return report_error(error_codes::bad_repeat_operand, 0, message);
  }
  return read_repeat_operator();
}

bool pattern_parser::read_repeat_operator() {
  std::uint64_t min = 0;
  std::uint64_t max = 0;
  operator_bounds(current_kind(), min, max);
  ++cursor_;
  return read_quantifier(min, max);
}

bool pattern_parser::read_quantifier(std::uint64_t min, std::uint64_t max) {
  bool greedy = true;
  bool possessive = false;
  if (perl_extensions_enabled()) {
    skip_pattern_whitespace();
    if (!at_end() && current_kind() == sk::question) {
      greedy = false;
      ++cursor_;
      skip_pattern_whitespace();
    }
    if (family() == so::perl && !at_end() && current_kind() == sk::plus) {
      possessive = true;
      ++cursor_;
    }
  }
  if (last_state() == nullptr) return report_error_at_cursor(error_codes::bad_repeat_operand, parse_messages::nothing_to_repeat);
  std::size_t insertion_point = 0;
  if (!find_repeat_insertion_point(insertion_point)) return false;

  auto* r = insert_at<repeat_state>(insertion_point, state_kind::repeat);
  r->min = min;
  r->max = max;
  r->repeat_id = 0;
  r->leading = false;
  r->greedy = greedy;
  const std::size_t jump_offset = push_jump();
  set_target(jump_offset, insertion_point);
  set_target(insertion_point, program_end());
  if (possessive) return make_possessive(insertion_point);
  return true;
}

// The states that may not be repeated are those that consume nothing and are
// not groups: a repeat of them would loop without progress or break the chain.
bool pattern_parser::find_repeat_insertion_point(std::size_t& insertion_point) {
  state* last = last_state();
  if (is_position_test(last->kind)) return report_error_at_cursor(error_codes::bad_repeat_operand);
  switch (last->kind) {
    case state_kind::group_close:
      insertion_point = last_group_start_;
      return true;
    case state_kind::literal:
      insertion_point = split_last_literal_char();
      return true;
    case state_kind::group_open:
    case state_kind::jump:
    case state_kind::branch:
    case state_kind::text_end_or_final_newline:
    case state_kind::look_behind_step:
    case state_kind::case_switch:
      return report_error_at_cursor(error_codes::bad_repeat_operand);
    default:
      insertion_point = last_state_offset();
      return true;
  }
}

// A quantifier applies to the last character only: "abc*" repeats the c.
std::size_t pattern_parser::split_last_literal_char() {
  auto* lit = as<literal_state>(last_state());
  if (lit->length == 1) return last_state_offset();
  const char c = literal_chars(lit)[lit->length - 1];
  --lit->length;
  // Pushed directly: the character is already folded, and push_literal_char would extend the run.
  auto* single = static_cast<literal_state*>(push_state(state_kind::literal, sizeof(literal_state) + 1));
  single->length = 1;
  literal_chars(single)[0] = c;
  return offset_of(single);
}

bool pattern_parser::make_possessive(std::size_t insertion_point) {
  skip_pattern_whitespace_and_comments();
  if (!at_end()) {
    const syntax_kind_type kind = current_kind();
    if (kind == sk::star || kind == sk::plus || kind == sk::question || kind == sk::open_brace) {
      return report_error_at_cursor(error_codes::bad_repeat_operand);
    }
  }
  const std::size_t before = program_end();
  auto* g = insert_at<group_state>(insertion_point, state_kind::group_open);
  g->index = group_index::atomic;
  g->icase = case_mode();
  const std::size_t jump_offset = insertion_point + (program_size() - before);
  insert_at<jump_state>(jump_offset, state_kind::jump);
  set_target(jump_offset, program_end());
  push_group_state(state_kind::group_close, group_index::atomic);
  // The wrapper is the group a following quantifier would repeat.
  last_group_start_ = insertion_point;
  return true;
}

void pattern_parser::skip_pattern_whitespace() {
  if (skips_pattern_whitespace()) skip_spaces();
}

void pattern_parser::skip_pattern_whitespace_and_comments() {
  for (;;) {
    skip_pattern_whitespace();
    if (text_end_ - cursor_ < 3 || cursor_[0] != '(' || cursor_[1] != '?' || cursor_[2] != '#') return;
    cursor_ += 3;
    while (!at_end() && *cursor_ != ')') ++cursor_;
    if (!at_end()) ++cursor_;
  }
}

void pattern_parser::skip_spaces() {
  while (!at_end() && traits_.is_class_member(*cursor_, space_mask_)) ++cursor_;
}

// The cursor is just after the {. In the Perl family a { that does not start a
// valid quantifier is an ordinary character; elsewhere it is an error.
bool pattern_parser::read_brace_quantifier(bool basic_form) {
  const char* brace = cursor_ - 1;
  const bool lenient = family() == so::perl && !has_flag(so::disable_perl_extensions);
  const auto literal_brace = [&] {
    cursor_ = brace;
    return read_literal_item();
  };
  const auto not_a_quantifier = [&] {
    return lenient ? literal_brace() : report_error_at_cursor(error_codes::unmatched_brace, parse_messages::missing_close_brace);
  };

  skip_spaces();
  if (at_end()) return not_a_quantifier();
  const std::int64_t min = read_number(text_end_, 10);
  if (min < 0) return not_a_quantifier();
  skip_spaces();
  if (at_end()) return not_a_quantifier();
  std::uint64_t max = static_cast<std::uint64_t>(min);
  if (current_kind() == sk::comma) {
    ++cursor_;
    skip_spaces();
    if (at_end()) return not_a_quantifier();
    const std::int64_t read_max = read_number(text_end_, 10);
    const bool unbounded = read_max < 0 || read_max == std::numeric_limits<std::int64_t>::max();
    max = unbounded ? unbounded_repeat : static_cast<std::uint64_t>(read_max);
  }
  skip_spaces();
  if (basic_form) {
    if (at_end() || current_kind() != sk::escape) return report_error_at_cursor(error_codes::unmatched_brace, parse_messages::missing_close_brace);
    ++cursor_;
  }
  if (at_end() || current_kind() != sk::close_brace) return literal_brace();
  const char* close = cursor_;
  ++cursor_;
  if (max < static_cast<std::uint64_t>(min)) {
    const char* max_start = close;
    while (max_start != text_start_ && traits_.is_class_member(max_start[-1], word_mask_)) --max_start;
    return report_error(error_codes::bad_brace_content, offset_of_text(max_start));
  }
  return read_quantifier(static_cast<std::uint64_t>(min), max);
}

}  // namespace re_detail
}  // namespace ostrel
