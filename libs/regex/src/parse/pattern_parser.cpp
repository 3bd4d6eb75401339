// The pattern parser's frame: compile, parse_pattern, the item loop with its
// nesting bound, the three item handlers, groups, alternation and error
// reporting. Quantifiers, escapes, sets and (? constructs live in the sibling
// regex_parse_*.cpp files. Tested by tests/regex/parse/.
#include <algorithm>
#include <locale>
#include <memory>
#include <string>
#include <utility>

#include "limits.hpp"
#include "parse/parse_messages.hpp"
#include "parse/pattern_parser.hpp"
#include "program/pattern_error.hpp"
#include "traits/traits_cache.hpp"
#include "ostrel/regex/pattern_handle.hpp"

namespace ostrel {
namespace re_detail {

namespace sk = syntax_kinds;
namespace so = syntax_options;

// Parses into a fresh regex_pattern and gives it to the handle only at the end, so a parse that
// throws leaves the handle with its earlier pattern. With errors reported by status instead, the
// failed pattern is installed and its status tells. Recompiling keeps the traits the handle
// already had; only a handle without a pattern takes them from the current global locale.
void compile(regex& handle, const char* first, const char* last, syntax_option flags) {
  auto pattern = std::make_shared<regex_pattern>();
  if (handle.pattern_) {
    pattern->traits = handle.pattern_->traits;
  } else {
    pattern->traits = std::make_shared<const pattern_traits>(acquire_traits(std::locale()));
  }
  {
    pattern_parser parser(*pattern);
    parser.parse_pattern(first, last, flags);
  }
  handle.pattern_ = std::move(pattern);
}

// Folds a group name into a number by hashing. The remainder is below 2^31 - 1 and the OR then
// sets the bits of first_name_id, so an empty name yields first_name_id itself. Going through
// signed char gives bytes above 127 the same id whether plain char is signed or not. Two names can
// share an id.
std::int32_t name_id(const char* first, const char* last) {
  std::uint64_t h = 0;
  for (const char* p = first; p != last; ++p) {
    // The character is taken as a signed byte, then offset by the golden-ratio constant modulo 2^32.
    const std::uint32_t a = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p))) -
                            0x61C88647u;
    h ^= (h << 6) + (h >> 2) + a;
  }
  return static_cast<std::int32_t>((h % 2147483647u) | static_cast<std::uint64_t>(first_name_id));
}

pattern_parser::pattern_parser(regex_pattern& pattern) : program_builder(pattern) {
  pattern_.word_class_mask = word_mask_;
}

// Chooses the item reader for the syntax family, runs it over the text, then resolves the
// remaining alternation jumps and checks what can only be known at the end. The flags and text
// bounds are stored first because report_error reads them.
void pattern_parser::parse_pattern(const char* first, const char* last, syntax_option flags) {
  set_flags(flags);
  text_start_ = first;
  text_end_ = last;
  cursor_ = first;
  const syntax_option family_bits = flags & so::family_mask;
  // An empty pattern is accepted only in the Perl family, and there only while empty alternatives
  // are allowed.
  if (first == last && (family_bits != so::perl || (flags & so::forbid_empty_alternatives) != 0)) {
    report_error(error_codes::empty_pattern, 0);
    return;
  }
  switch (family_bits) {
    case so::perl:
      read_item_ = &pattern_parser::read_perl_item;
      // The whole pattern is group 0: top-level alternatives go inside it, so
      // that it stays the first state and (?R) enters all of them.
      push_group_state(state_kind::group_open, group_index::non_capturing);
      alternative_insert_point_ = program_end();
      break;
    case so::basic:
      read_item_ = &pattern_parser::read_basic_item;
      break;
    case so::literal:
      read_item_ = &pattern_parser::read_literal_item;
      break;
    default:
      report_error(error_codes::unknown, 0, parse_messages::invalid_family);
      return;
  }
  const bool reached_end = read_sequence();
  // No state offset is as low as -1, so this takes every jump still waiting at top level. A
  // failure needs no test here: it has either thrown or set the status checked below.
  close_alternatives(-1);
  // Option changes made at top level have no enclosing group to undo them, so the caller's flags
  // are put back before the program is finished.
  set_flags(flags);
  sort_named_groups();
  // A false result means a stray closing parenthesis or an error already reported. In the second
  // case report_error keeps the earlier status.
  if (!reached_end) report_error_at_cursor(error_codes::unmatched_paren, parse_messages::unmatched_close);
  if (pattern_.status != error_codes::ok) return;
  // The whole match counts as one more mark: a pattern with two capturing groups stores 3.
  pattern_.mark_count = std::uint64_t{mark_count_} + 1;
  // A reference may stand before the group it names, so the check waits until all groups are
  // counted.
  if (max_back_reference_ > mark_count_) {
    report_error_at_cursor(error_codes::bad_back_reference, parse_messages::missing_group);
    return;
  }
  finish_program(first, last);
}

// Each nesting level costs a few native stack frames (sequence, item, group),
// so the depth is bounded here rather than by the stack.
bool pattern_parser::read_sequence() {
  // Tested before the increment, so the early return leaves the depth balanced. The top-level
  // sequence uses one level itself.
  if (nesting_depth_ + 1 > max_nesting_depth) {
    return report_error_at_cursor(error_codes::complexity, parse_messages::nesting_too_deep);
  }
  ++nesting_depth_;
  bool more = true;
  while (more && !at_end()) more = (this->*read_item_)();
  --nesting_depth_;
  return more;
}

bool pattern_parser::read_perl_item() {
  switch (current_kind()) {
    case sk::open_mark:
      return read_group();
    // The cursor stays on the parenthesis: read_group checks for it and steps over it, and
    // parse_pattern takes the false result as an unmatched one.
    case sk::close_mark:
      return false;
    case sk::dollar:
      ++cursor_;
      push_simple_state(has_flag(so::anchors_match_text_ends) ? state_kind::text_end : state_kind::line_end);
      return true;
    case sk::caret:
      ++cursor_;
      push_simple_state(has_flag(so::anchors_match_text_ends) ? state_kind::text_start : state_kind::line_start);
      return true;
    case sk::dot:
      ++cursor_;
      push_any_char();
      return true;
    case sk::star:
    case sk::plus:
    case sk::question:
      return read_leading_repeat_operator();
    case sk::open_brace:
      ++cursor_;
      return read_brace_quantifier(false);
    case sk::close_brace:
      if (has_flag(so::disable_perl_extensions)) {
        return report_error_at_cursor(error_codes::unmatched_brace, parse_messages::stray_close_brace);
      }
      return read_literal_item();
    case sk::open_set:
      return read_bracket_set();
    case sk::alternation:
      return begin_alternative();
    case sk::escape:
      return read_escape();
    case sk::hash:
      if (!skips_pattern_whitespace()) return read_literal_item();
      skip_comment_line();
      return true;
    case sk::newline:
      return read_newline_item();
    default:
      return read_literal_item();
  }
}

bool pattern_parser::read_basic_item() {
  switch (current_kind()) {
    case sk::dollar:
      ++cursor_;
      push_simple_state(state_kind::line_end);
      return true;
    case sk::caret:
      ++cursor_;
      push_simple_state(state_kind::line_start);
      return true;
    case sk::dot:
      ++cursor_;
      push_any_char();
      return true;
    case sk::star:
      // At the very start, or just after a line-start anchor, there is nothing to repeat and the
      // star is an ordinary character, as in "^*a".
      if (last_state() != nullptr && !last_state_is(state_kind::line_start)) return read_repeat_operator();
      return read_literal_item();
    case sk::plus:
    case sk::question:
      // In this family + and ? are operators only under dot_matches_newline, the same flag that
      // perl_extensions_enabled tests for it.
      if (has_flag(so::dot_matches_newline) && last_state() != nullptr && !last_state_is(state_kind::line_start)) {
        return read_repeat_operator();
      }
      return read_literal_item();
    case sk::open_set:
      return read_bracket_set();
    case sk::escape:
      return read_basic_escape();
    case sk::newline:
      return read_newline_item();
    default:
      return read_literal_item();
  }
}

// Needs a character at the cursor. Skipped whitespace emits no state, so in that mode the star in
// "a *" still finds the a as the last state and repeats it.
bool pattern_parser::read_literal_item() {
  if (skips_pattern_whitespace() && traits_.is_class_member(*cursor_, space_mask_)) {
    ++cursor_;
    return true;
  }
  push_literal_char(*cursor_);
  ++cursor_;
  return true;
}

// Both families may treat a line feed as "|", as grep and egrep do with a
// list of patterns.
bool pattern_parser::read_newline_item() {
  if (has_flag(so::newline_is_alternation)) return begin_alternative();
  return read_literal_item();
}

void pattern_parser::skip_comment_line() {
  while (!at_end()) {
    const char c = *cursor_++;
    if (c == '\n' || c == '\f' || c == '\r') return;
  }
}

// Reads a group with the cursor on its opening parenthesis. The settings that belong to the
// enclosing group are kept in locals, so nesting follows the native call stack, and they are put
// back once the contents are read.
bool pattern_parser::read_group() {
  const char* open = cursor_;
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::unmatched_paren);
  if (perl_extensions_enabled()) {
    if (current_kind() == sk::question) return read_group_extension();
    if (current_kind() == sk::star) return read_verb();
  }
  std::int32_t index = group_index::non_capturing;
  std::size_t span = 0;
  if (!has_flag(so::groups_do_not_capture)) {
    // Numbers are given at the opening parenthesis, before the contents are read: in "(a(b))" the
    // outer group is 1 and the inner one 2.
    index = static_cast<std::int32_t>(++mark_count_);
    span = open_group_span(open);
  }
  const std::size_t open_offset = push_group_state(state_kind::group_open, index);
  const bool saved_case_changed = case_changed_;
  const std::int32_t saved_mark_reset = mark_reset_;
  const std::size_t saved_insert_point = alternative_insert_point_;
  const syntax_option saved_flags = pattern_.flags;
  // Branches for this group's alternatives go right after its opening state. Insertions therefore
  // happen behind open_offset, which keeps both it and the saved outer insertion point valid.
  alternative_insert_point_ = program_end();
  case_changed_ = false;
  mark_reset_ = -1;

  // The result is not needed: after an error the cursor is at the end of the text, and otherwise
  // it should be on the closing parenthesis. Both are tested below.
  read_sequence();
  if (!close_alternatives(static_cast<std::ptrdiff_t>(open_offset))) return false;
  // Emitted after the alternatives' jumps were aimed at this spot, so each alternative passes
  // through the switch on leaving the group.
  if (case_changed_) push_case_switch((saved_flags & so::ignore_case) != 0);
  set_flags(saved_flags);
  case_changed_ = saved_case_changed;
  mark_reset_ = saved_mark_reset;
  if (at_end()) return report_error_at_cursor(error_codes::unmatched_paren);
  if (current_kind() != sk::close_mark) return false;
  // Must come before the cursor moves, since the span records the position of the closing
  // parenthesis.
  if (index > 0) close_group_span(span);
  ++cursor_;
  push_group_state(state_kind::group_close, index);
  // A following quantifier inserts its repeat here, so "(ab)*" repeats the whole group. It is set
  // last because nested groups overwrite it.
  last_group_start_ = open_offset;
  alternative_insert_point_ = saved_insert_point;
  return true;
}

// Returns the span's position plus one, with 0 meaning that none is recorded. A position stays
// usable when nested groups append their own spans.
std::size_t pattern_parser::open_group_span(const char* open) {
  if (!has_flag(so::record_group_spans)) return 0;
  pattern_.group_spans.push_back({static_cast<std::uint64_t>(offset_of_text(open)), 0});
  return pattern_.group_spans.size();
}

void pattern_parser::close_group_span(std::size_t span) {
  if (span != 0) pattern_.group_spans[span - 1].close = static_cast<std::uint64_t>(offset_of_text(cursor_));
}

// Ends the current alternative with a jump and puts a branch in front of it that leads to the next
// one. "a|b|c" becomes branch, a, jump, branch, b, jump, c: the insertion point moves on each
// time, so the second branch sits where the first one leads.
bool pattern_parser::begin_alternative() {
  if ((last_state() == nullptr || last_state_is(state_kind::group_open)) && empty_alternatives_forbidden()) {
    return report_error_at_cursor(error_codes::empty_pattern, parse_messages::leading_alternation);
  }
  // With mark_reset_ at 2, an alternative holding two groups raises the count to 4; max_mark_
  // keeps the 4, and the next alternative numbers its first group 3 again.
  max_mark_ = std::max(max_mark_, mark_count_);
  if (mark_reset_ >= 0) mark_count_ = static_cast<std::uint32_t>(mark_reset_);
  ++cursor_;
  const std::size_t jump_offset = push_jump();
  // The insertion moves the jump just pushed, hence the shift added when it is stored. Jumps
  // stored earlier lie before the insertion point and stay put.
  const std::size_t shift = insert_branch(alternative_insert_point_);
  alternative_insert_point_ = program_end();
  // The branch skips any case switch inside the earlier alternative, so the mode in force is
  // stated again where the next one begins.
  if (case_changed_) push_case_switch(case_mode());
  alternative_jumps_.push_back(jump_offset + shift);
  return true;
}

// Aims the waiting jumps of one group at the current end of the program. Offsets above group_start
// belong to that group; those of enclosing groups are lower and stay on the stack for their own
// call.
bool pattern_parser::close_alternatives(std::ptrdiff_t group_start) {
  const auto belongs_to_group = [&] {
    return !alternative_jumps_.empty() && static_cast<std::ptrdiff_t>(alternative_jumps_.back()) > group_start;
  };
  // Nothing was emitted since the last alternation sign. The test for a waiting jump keeps a plain
  // empty group from being refused here.
  if (alternative_insert_point_ == program_end() && belongs_to_group() && empty_alternatives_forbidden()) {
    return report_error_at_cursor(error_codes::empty_pattern, parse_messages::trailing_alternation);
  }
  while (belongs_to_group()) {
    const std::size_t offset = alternative_jumps_.back();
    alternative_jumps_.pop_back();
    state* s = state_at(offset);
    if (s->kind != state_kind::jump) return report_error_at_cursor(error_codes::unknown, parse_messages::internal_logic);
    set_target(offset, program_end());
  }
  return true;
}

// Records only the first error, and moves the cursor to the end so that the reading loops stop. It
// either throws or returns false, which lets callers return its result directly.
bool pattern_parser::report_error(std::int32_t code, std::int64_t position, const char* message) {
  if (pattern_.status == error_codes::ok) pattern_.status = code;
  cursor_ = text_end_;
  if (has_flag(so::report_without_throwing)) return false;
  const std::string text = message != nullptr ? std::string(message) : traits_.error_text(code);
  throw_pattern_error(pattern_error_message(text, text_start_, text_end_, position, code), code, position);
}

bool pattern_parser::report_error_at_cursor(std::int32_t code, const char* message) {
  // The offset is computed before report_error moves the cursor, so it still marks the place of
  // the error.
  return report_error(code, offset_of_text(cursor_), message);
}

// State helpers. Links are byte distances while the program is built.

std::size_t pattern_parser::push_group_state(state_kind kind, std::int32_t index) {
  auto* g = push<group_state>(kind);
  g->index = index;
  g->icase = case_mode();
  return offset_of(g);
}

void pattern_parser::push_case_switch(bool icase) { push<case_switch_state>(state_kind::case_switch)->icase = icase; }

void pattern_parser::push_simple_state(state_kind kind) { push<state>(kind); }

void pattern_parser::push_any_char() {
  std::uint8_t mode = newline_modes::unless_excluded;
  // When both newline flags are set, exclusion wins.
  if (has_flag(so::dot_excludes_newline)) {
    mode = newline_modes::never;
  } else if (has_flag(so::dot_matches_newline)) {
    mode = newline_modes::always;
  }
  push<any_char_state>(state_kind::any_char)->newline_mode = mode;
}

std::size_t pattern_parser::push_jump() {
  auto* j = push<jump_state>(state_kind::jump);
  j->target.distance = 0;
  return offset_of(j);
}

std::size_t pattern_parser::insert_branch(std::size_t offset) {
  const std::size_t before = program_end();
  insert_at<branch_state>(offset, state_kind::branch);
  // Measured from the aligned end, so padding is not counted as movement. With an alignment of 8,
  // a program of 33 bytes counts as 40; growing to 56 gives a shift of 16.
  const std::size_t shift = program_size() - before;
  set_target(offset, program_end());
  return shift;
}

// The distance is signed and relative to the jump itself: from 48 back to 16 it is -32. It
// survives an insertion that moves both ends, but not one between them. Branch and repeat states
// are set through here too, so they must be accessible as a jump_state.
void pattern_parser::set_target(std::size_t jump_offset, std::size_t target_offset) {
  as<jump_state>(state_at(jump_offset))->target.distance =
      static_cast<std::ptrdiff_t>(target_offset) - static_cast<std::ptrdiff_t>(jump_offset);
}

namespace {

bool can_continue_number(char c, int radix) {
  if (radix == 16) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  if (radix == 8) return c >= '0' && c <= '7';
  return c >= '0' && c <= '9';
}

}  // namespace

// The number reader's stream stops at the first character that cannot continue
// the number, but the reader scans its whole range first; handing it only that
// run keeps each call proportional to the number, not to the rest of the pattern.
std::int64_t pattern_parser::read_number(const char* limit, int radix) {
  const char* run = cursor_;
  // The x is no hexadecimal digit, so without this step the run for "0x1F" would end after the 0.
  if (radix == 16 && limit - run >= 2 && run[0] == '0' && (run[1] == 'x' || run[1] == 'X')) run += 2;
  while (run != limit && can_continue_number(*run, radix)) ++run;
  return traits_.read_number(cursor_, run, radix);
}

// Rounds the size up to where the next state can start: with an alignment of 8, 33 gives 40 and 40
// stays 40.
std::size_t pattern_parser::program_end() const {
  return (program_size() + state_alignment - 1) / state_alignment * state_alignment;
}

bool pattern_parser::last_state_is(state_kind kind) {
  const state* s = last_state();
  return s != nullptr && s->kind == kind;
}

// Sets the flags and the builder's case mode together; changing the flags alone would leave
// case_mode() out of step with them.
void pattern_parser::set_flags(syntax_option flags) {
  pattern_.flags = flags;
  set_case_mode((flags & so::ignore_case) != 0);
}

bool pattern_parser::perl_extensions_enabled() const {
  return (family() == so::perl && !has_flag(so::disable_perl_extensions)) ||
         (family() == so::basic && has_flag(so::dot_matches_newline));
}

bool pattern_parser::skips_pattern_whitespace() const {
  return family() == so::perl && has_flag(so::ignore_pattern_whitespace) &&
         !has_flag(so::disable_perl_extensions);
}

bool pattern_parser::empty_alternatives_forbidden() const {
  return family() != so::perl || has_flag(so::forbid_empty_alternatives);
}

}  // namespace re_detail
}  // namespace ostrel
