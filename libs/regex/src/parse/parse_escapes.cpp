// Backslash escapes outside sets: assertions and class escapes of the Perl
// family, character escapes (also used inside sets), numbered and named
// back-references, \Q...\E runs, \R, and the POSIX basic family's escapes.
// Tested by tests/regex/parse/.
#include <algorithm>
#include <cstdint>
#include <string>

#include "limits.hpp"
#include "parse/parse_messages.hpp"
#include "parse/pattern_parser.hpp"
#include "program/pattern_error.hpp"

namespace ostrel {
namespace re_detail {

namespace sk = syntax_kinds;
namespace so = syntax_options;

namespace {

// \R: a line break, parsed in place of the escape. It is atomic so that a
// CR LF pair is never split by backtracking, and it clears x so that its own
// characters are never skipped as white space.
constexpr char line_break_pattern[] = "(?-x:(?>\r\n?|[\n\v\f\x85]))";
// The minus one drops the terminating NUL that sizeof counts; with it, the parser would take the
// NUL as one more character of the pattern.
constexpr std::size_t line_break_length = sizeof line_break_pattern - 1;

// read_sequence levels that parsing line_break_pattern adds: its own, and one per group.
constexpr std::uint32_t line_break_depth = 3;

}  // namespace

// Dispatches on the kind of the character after the backslash. The cursor comes in on the
// backslash and is on the letter when a handler starts, so each handler must step over the letter
// itself. On success the cursor is left just past the whole escape.
bool pattern_parser::read_escape() {
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::incomplete_escape);
  // Four escapes change meaning with this flag. With extensions off, the kinds group_reference,
  // match_start_reset and line_ending are tried as class letters, and escape_vertical drops to the
  // plain character escape.
  const bool extensions = !has_flag(so::disable_perl_extensions);
  switch (current_kind()) {
    case sk::digit:
      return read_backref_digit();
    case sk::word_boundary:
      return push_escape_state(state_kind::word_boundary);
    case sk::not_word_boundary:
      return push_escape_state(state_kind::not_word_boundary);
    case sk::word_start:
      return push_escape_state(state_kind::word_start);
    case sk::word_end:
      return push_escape_state(state_kind::word_end);
    case sk::text_start:
      return push_escape_state(state_kind::text_start);
    case sk::text_end:
      return push_escape_state(state_kind::text_end);
    case sk::text_end_or_newline:
      return push_escape_state(state_kind::text_end_or_final_newline);
    case sk::search_continue:
      return push_escape_state(state_kind::search_continue);
    case sk::grapheme:
      return push_escape_state(state_kind::grapheme);
    case sk::single_byte:
      ++cursor_;
      push_any_char();
      return true;
    case sk::quote_start:
      return read_quoted_run();
    case sk::class_letter:
      return read_class_escape(false);
    case sk::not_class_letter:
      return read_class_escape(true);
    case sk::escape_vertical:
      // With extensions the letter is first looked up as a class. If the traits know no such
      // class, read_class_escape falls back to the same literal that the break leads to, a
      // vertical tab.
      if (extensions) return read_class_escape(false);
      break;
    case sk::property:
      return read_property_escape(false);
    case sk::not_property:
      return read_property_escape(true);
    case sk::group_reference:
      if (extensions) return read_group_reference();
      return read_class_escape(false);
    case sk::match_start_reset:
      if (!extensions) return read_class_escape(true);
      ++cursor_;
      // Only an opening state is pushed, with a reserved index in place of a group number; no
      // group_close follows, as there is no group body to end.
      push_group_state(state_kind::group_open, group_index::match_start_reset);
      return true;
    case sk::line_ending:
      if (extensions) return read_line_break();
      return read_class_escape(true);
    default:
      break;
  }
  // Reached by the kinds without a case and by those that broke out above. The cursor is still on
  // the letter, as read_escape_char requires.
  return read_escaped_literal();
}

bool pattern_parser::push_escape_state(state_kind kind) {
  ++cursor_;
  push_simple_state(kind);
  return true;
}

// The state is pushed only after the value has been read, so a malformed escape adds no literal to
// the program.
bool pattern_parser::read_escaped_literal() {
  char value = 0;
  if (!read_escape_char(value)) return false;
  push_literal_char(value);
  return true;
}

// The cursor is on the letter. A letter that names no class is an ordinary escape (\q is q).
bool pattern_parser::read_class_escape(bool negate) {
  // The class name is the single letter under the cursor. The cursor moves only once the lookup
  // succeeds, because read_escaped_literal has to find it still on the letter.
  const class_mask mask = traits_.lookup_class_name(cursor_, cursor_ + 1);
  if (mask == 0) return read_escaped_literal();
  ++cursor_;
  return push_class_mask_set(mask, negate);
}

// Negation is expressed by which mask gets filled, not by set.negate: \W stores the word mask in
// negated_mask. read_syntax_class_set does it the other way and negates the set as a whole.
bool pattern_parser::push_class_mask_set(class_mask mask, bool negate) {
  set_description set;
  (negate ? set.negated_mask : set.mask) = mask;
  return push_set(set);
}

// A set with a digraph goes to the class set builder, any other to the byte set builder. Null from
// either becomes bad_range, reported at the cursor, which the callers here have already moved past
// the escape.
bool pattern_parser::push_set(const set_description& set) {
  const bool built = set.has_digraph ? push_class_set(set) != nullptr : push_byte_set(set) != nullptr;
  if (!built) return report_error_at_cursor(error_codes::bad_range);
  return true;
}

// The cursor is on the p or P.
bool pattern_parser::read_property_escape(bool negate) {
  // The name is either one character or everything between braces: \pL looks up "L" and \p{alpha}
  // looks up "alpha". Both forms leave the cursor past the name before the lookup, so an unknown
  // property is reported after it.
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::property_at_end);
  const char* name = cursor_;
  const char* name_end = cursor_ + 1;
  if (current_kind() == sk::open_brace) {
    name = ++cursor_;
    while (!at_end() && current_kind() != sk::close_brace) ++cursor_;
    if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::property_brace_missing);
    name_end = cursor_;
    ++cursor_;
  } else {
    ++cursor_;
  }
  const class_mask mask = traits_.lookup_class_name(name, name_end);
  if (mask == 0) return report_error_at_cursor(error_codes::bad_range, parse_messages::unknown_property);
  return push_class_mask_set(mask, negate);
}

// \g and \k, the cursor on the letter: \gN, \g{N}, \g-N, \g{-N}, \g{name},
// \k<name>, \k'name' and the undelimited \gname.
bool pattern_parser::read_group_reference() {
  // The variable closing doubles as a flag: sk::ordinary means no opening delimiter was seen, and
  // then nothing is required after the target.
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::incomplete_group_reference);
  syntax_kind_type closing = sk::ordinary;
  switch (current_kind()) {
    case sk::open_brace:
      closing = sk::close_brace;
      break;
    // Characters are classified by what they mean after a backslash, so < arrives as word_start, >
    // as word_end and the single quote as text_end. The quote therefore closes itself.
    case sk::word_start:
      closing = sk::word_end;
      break;
    case sk::text_end:
      closing = sk::text_end;
      break;
    default:
      break;
  }
  const bool delimited = closing != sk::ordinary;
  if (delimited) {
    ++cursor_;
    // read_group_reference_target looks at the current character without testing for the end, so
    // this check must come first.
    if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::incomplete_group_reference);
  }
  if (!read_group_reference_target(closing)) return false;
  if (delimited) {
    // Catches a missing delimiter and also leftovers after a number: in \g{2x} the number ends
    // before the x, which is not the closing brace.
    if (at_end() || current_kind() != closing) {
      return report_error_at_cursor(error_codes::bad_escape, parse_messages::incomplete_group_reference);
    }
    ++cursor_;
  }
  return true;
}

// Tries the forms in order: a relative number after a minus sign, an absolute number, then a name.
// The cursor must be on a character, and it ends on the closing delimiter, which the caller checks
// and consumes.
bool pattern_parser::read_group_reference_target(syntax_kind_type closing) {
  if (current_kind() == sk::dash) {
    ++cursor_;
    if (at_end()) return report_error_at_cursor(error_codes::bad_escape, parse_messages::incomplete_group_reference);
    const std::int64_t n = read_number(text_end_, 10);
    if (n < 0) {
      // A name after the minus sign gives no valid group.
      skip_group_name(closing);
      return report_error_at_cursor(error_codes::bad_back_reference);
    }
    // Signed: a distance larger than the groups opened so far must not wrap to a valid-looking group.
    const std::int64_t group = std::int64_t{mark_count_} + 1 - n;
    // With three groups opened so far, \g{-1} gives 3 + 1 - 1 = 3, the latest one, while \g{-4}
    // gives 0 and is refused.
    if (group < 1) return report_error_at_cursor(error_codes::bad_back_reference);
    return push_numbered_back_reference(group);
  }
  const std::int64_t n = read_number(text_end_, 10);
  if (n == 0) return report_error_at_cursor(error_codes::bad_back_reference);
  // Group numbers and name ids share one index field, split at first_name_id: smaller values are
  // group numbers, the rest are ids of names. A negative result means no number was there, so the
  // text is read as a name.
  if (n > 0 && n < first_name_id) return push_numbered_back_reference(n);
  if (n > 0) return push_named_back_reference(n);
  const char* name = cursor_;
  skip_group_name(closing);
  return push_named_back_reference(name_id(name, cursor_));
}

void pattern_parser::skip_group_name(syntax_kind_type closing) {
  while (!at_end() && current_kind() != closing) ++cursor_;
}

// Callers pass a group of at least 1, so the unsigned cast below cannot wrap. Whether the group
// exists is not tested here; the largest number asked for is kept in max_back_reference_.
bool pattern_parser::push_numbered_back_reference(std::int64_t group) {
  auto* b = push<back_reference_state>(state_kind::back_reference);
  b->index = static_cast<std::int32_t>(group);
  b->icase = case_mode();
  max_back_reference_ = std::max(max_back_reference_, static_cast<std::uint32_t>(group));
  return true;
}

bool pattern_parser::push_named_back_reference(std::int64_t id) {
  // The size test comes first so that the narrowing cast cannot turn an oversized id into a known
  // one. Unlike a numbered reference, a named one must already be in capturing_names_. It leaves
  // max_back_reference_ alone, since an id is not a group number.
  if (id > INT32_MAX || !names_capturing_group(static_cast<std::int32_t>(id))) return report_error_at_cursor(error_codes::bad_back_reference);
  auto* b = push<back_reference_state>(state_kind::back_reference);
  b->index = static_cast<std::int32_t>(id);
  b->icase = case_mode();
  return true;
}

bool pattern_parser::names_capturing_group(std::int32_t id) const { return capturing_names_.count(id) != 0; }

// The cursor is on the digit: \1 to \9 are back-references, \0 starts an octal escape.
bool pattern_parser::read_backref_digit() {
  // Just one digit is read, so \12 is a reference to group 1 followed by a literal 2. The number
  // is read through the copy p, which keeps the cursor on the digit for read_escaped_literal.
  const char* digit_end = cursor_ + 1;
  const char* p = cursor_;
  const std::int64_t d = traits_.read_number(p, digit_end, 10);
  // With no_numbered_backrefs, \1 in the Perl family goes on to read_octal_escape, which rejects
  // it because its first digit is not 0. In other families the flag has no effect here.
  if (d <= 0 || (family() == so::perl && has_flag(so::no_numbered_backrefs))) return read_escaped_literal();
  ++cursor_;
  return push_numbered_back_reference(d);
}

// The value of the character escape whose letter is at the cursor (the
// backslash just before it); the cursor ends after the escape. Errors are
// reported at the backslash.
bool pattern_parser::read_escape_char(char& value) {
  // Kept because the cursor moves on while the longer escapes are read, yet their errors must
  // point at the start of the escape.
  const char* backslash = cursor_ - 1;
  if (at_end()) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::escape_at_end);
  switch (current_kind()) {
    case sk::escape_bell:
      value = '\a';
      break;
    // Outside sets read_escape takes this kind as an assertion before it can get here, so the
    // backspace meaning serves the other callers, such as sets.
    case sk::word_boundary:
      value = '\b';
      break;
    case sk::escape_escape:
      value = 27;
      break;
    case sk::escape_form_feed:
      value = '\f';
      break;
    case sk::escape_newline:
      value = '\n';
      break;
    case sk::escape_return:
      value = '\r';
      break;
    case sk::escape_tab:
      value = '\t';
      break;
    case sk::escape_vertical:
      value = '\v';
      break;
    case sk::digit:
      // The octal, hex and named readers move the cursor past their own text, so they return
      // directly and must not reach the shared step at the end of the switch.
      return read_octal_escape(value, backslash);
    case sk::escape_hex:
      return read_hex_escape(value, backslash);
    case sk::escape_control:
      // Steps to the character being controlled: \cA gives 65 % 32 = 1 and \c[ gives 91 % 32 = 27.
      // The step after the switch then passes that character.
      ++cursor_;
      if (at_end()) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::control_at_end);
      // A truncating remainder of the signed byte, as the escape has always been read.
      value = static_cast<char>(static_cast<signed char>(*cursor_) % 32);
      break;
    case sk::named_char:
      return read_named_char(value, backslash);
    default:
      value = *cursor_;
      break;
  }
  ++cursor_;
  return true;
}

bool pattern_parser::read_octal_escape(char& value, const char* backslash) {
  const char* p = cursor_;
  // The first digit alone must be 0; \1 to \7 are never read as octal.
  if (traits_.read_number(p, cursor_ + 1, 10) != 0) {
    return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::octal_not_allowed);
  }
  // The window is the leading 0 and up to three more digits, cut at the end of the text. \0101
  // gives 65, the letter A, while \0777 would be 511 and is refused as above 127.
  const std::int64_t v = read_number(std::min(cursor_ + 4, text_end_), 8);
  if (v < 0 || v > 127) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::bad_octal_value);
  value = static_cast<char>(v);
  return true;
}

bool pattern_parser::read_hex_escape(char& value, const char* backslash) {
  ++cursor_;
  if (at_end()) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::hex_at_end);
  if (current_kind() == sk::open_brace) {
    ++cursor_;
    if (at_end()) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::hex_brace_at_end);
    const std::int64_t v = read_number(text_end_, 16);
    // The closing brace must follow the digits at once. \x{41} gives 65; \x{}, \x{4g} and \x{80},
    // which is 128, are all errors.
    if (v < 0 || v > 127 || at_end() || current_kind() != sk::close_brace) {
      return report_error(error_codes::bad_brace_content, offset_of_text(backslash), parse_messages::bad_braced_hex);
    }
    ++cursor_;
    value = static_cast<char>(v);
    return true;
  }
  // At most two digits are taken, so \x414 is the letter A followed by a literal 4. Two digits
  // cannot exceed 255, which leaves the absence of a digit as the one failure to test for.
  const std::int64_t v = read_number(std::min(cursor_ + 2, text_end_), 16);
  if (v < 0) return report_error(error_codes::bad_escape, offset_of_text(backslash), parse_messages::bad_hex_value);
  value = static_cast<char>(v);
  return true;
}

// \N{name}: a collating element of one character.
bool pattern_parser::read_named_char(char& value, const char* backslash) {
  ++cursor_;
  if (at_end() || current_kind() != sk::open_brace) return report_error(error_codes::bad_escape, offset_of_text(backslash));
  const char* name = ++cursor_;
  while (!at_end() && current_kind() != sk::close_brace) ++cursor_;
  if (at_end()) return report_error(error_codes::bad_escape, offset_of_text(backslash));
  const std::string element = traits_.lookup_collating_name(name, cursor_);
  if (element.empty()) return report_error(error_codes::bad_collating_element, offset_of_text(backslash));
  // A name may stand for an element of several characters, but value holds one. Such an element
  // gets a different error from a name that is unknown.
  if (element.size() != 1) return report_error(error_codes::bad_escape, offset_of_text(backslash));
  ++cursor_;
  value = element[0];
  return true;
}

// \Q...\E, the cursor on the Q. The end of the text ends the run too.
bool pattern_parser::read_quoted_run() {
  ++cursor_;
  while (!at_end()) {
    if (current_kind() == sk::escape) {
      // A backslash as the very last character is an error, although a run may otherwise end with
      // the text. The test also keeps kind_at from looking past the end.
      if (cursor_ + 1 == text_end_) return report_error_at_cursor(error_codes::bad_escape, parse_messages::unterminated_quote);
      if (kind_at(cursor_ + 1) == sk::quote_end) {
        cursor_ += 2;
        return true;
      }
    }
    // A backslash not followed by the quote end is itself a literal, and the next character is
    // judged afresh. In \Qa\\E the first backslash after the a is pushed and the second one, with
    // the E, ends the run.
    push_literal_char(*cursor_);
    ++cursor_;
  }
  return true;
}

// The cursor is on the R. The fixed text is parsed as if it stood here, with
// newline_is_alternation off: its own line feeds are characters, not alternations.
bool pattern_parser::read_line_break() {
  // Checked before anything is swapped, so this error is reported against the user's pattern and
  // with the parser's state untouched.
  if (nesting_depth_ + line_break_depth > max_nesting_depth) {
    return report_error_at_cursor(error_codes::complexity, parse_messages::nesting_too_deep);
  }
  const char* saved_start = text_start_;
  const char* saved_end = text_end_;
  const char* resume = cursor_ + 1;
  // The whole flags word is saved, so putting it back also undoes any change made while the fixed
  // text is parsed.
  const syntax_option saved_flags = pattern_.flags;
  pattern_.flags &= ~so::newline_is_alternation;
  // The bounds and the cursor must point into the same text while read_sequence runs. They are
  // swapped together and restored together, with the cursor resuming just after the R.
  text_start_ = line_break_pattern;
  text_end_ = line_break_pattern + line_break_length;
  cursor_ = text_start_;
  read_sequence();
  pattern_.flags = saved_flags;
  text_start_ = saved_start;
  text_end_ = saved_end;
  cursor_ = resume;
  return true;
}

// POSIX basic escapes, the cursor on the backslash. Without dot_matches_newline
// most letters stand for themselves.
bool pattern_parser::read_basic_escape() {
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::unmatched_paren);
  // In this family the flag switches on the word and text assertions, \w, \W and the \s classes.
  // Without it those escapes break out of the switch and become literals.
  const bool gnu = has_flag(so::dot_matches_newline);
  const char c = *cursor_;
  switch (current_kind()) {
    case sk::open_mark:
      return read_group();
    case sk::close_mark:
      // False here comes without a reported error and with the cursor still on the mark, so a
      // caller cannot take every false as a failure.
      return false;
    case sk::plus:
    case sk::question:
      // Each operator has its own flag in this family: anchors_match_text_ends for \+ and \?,
      // ignore_pattern_whitespace for \|. Without the flag the escape is the literal character.
      if (has_flag(so::anchors_match_text_ends)) return read_repeat_operator();
      break;
    case sk::alternation:
      if (has_flag(so::ignore_pattern_whitespace)) return begin_alternative();
      break;
    case sk::open_brace:
      // With Perl extensions disabled, \{ and \} are literal braces; otherwise \{ starts a
      // quantifier, whose reader expects the cursor past the brace.
      if (has_flag(so::disable_perl_extensions)) break;
      ++cursor_;
      return read_brace_quantifier(true);
    case sk::close_brace:
      if (has_flag(so::disable_perl_extensions)) break;
      return report_error_at_cursor(error_codes::unmatched_brace, parse_messages::stray_close_brace);
    case sk::digit:
      return read_backref_digit();
    case sk::word_boundary:
      if (gnu) return push_escape_state(state_kind::word_boundary);
      break;
    case sk::not_word_boundary:
      if (gnu) return push_escape_state(state_kind::not_word_boundary);
      break;
    case sk::word_start:
      if (gnu) return push_escape_state(state_kind::word_start);
      break;
    case sk::word_end:
      if (gnu) return push_escape_state(state_kind::word_end);
      break;
    case sk::text_start:
      if (gnu) return push_escape_state(state_kind::text_start);
      break;
    case sk::text_end:
      if (gnu) return push_escape_state(state_kind::text_end);
      break;
    case sk::escape_control:
    case sk::single_byte:
      if (gnu) return report_error_at_cursor(error_codes::bad_escape, parse_messages::basic_control_escape);
      break;
    default:
      // These letters are told apart by character, not by kind. \w is complete in itself, while \s
      // needs a second character, which read_syntax_class_set consumes.
      if (gnu && (c == 'w' || c == 'W')) {
        ++cursor_;
        return push_class_mask_set(word_mask_, c == 'W');
      }
      if (gnu && (c == 's' || c == 'S')) return read_syntax_class_set(c == 'S');
      break;
  }
  // The character itself is pushed, not the value of a character escape: \n is the letter n here,
  // where read_escaped_literal would give a line feed.
  push_literal_char(c);
  ++cursor_;
  return true;
}

// \s or \S and one class character, the cursor on the s.
bool pattern_parser::read_syntax_class_set(bool negate) {
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::bad_range);
  set_description set;
  // Negation covers the whole set, whether it is filled by a mask or by members: \s( takes any of
  // ( [ { and \S( takes what those leave.
  set.negate = negate;
  const auto add_members = [&set](const char* members) {
    // Each character becomes a separate member, so the minus in "$&*+-_<>" is a plain character
    // and not a range. The NUL ends the list and can never be a member.
    for (const char* m = members; *m != '\0'; ++m) set.members.insert(set_element{*m});
  };
  switch (*cursor_) {
    case ' ':
    case 's':
      set.mask = space_mask_;
      break;
    case 'w':
      set.mask = word_mask_;
      break;
    case '.':
      set.mask = class_masks::punct;
      break;
    case '"':
      add_members("\"'`");
      break;
    case '\'':
      add_members("',#");
      break;
    case '(':
      add_members("([{");
      break;
    case ')':
      add_members(")]}");
      break;
    case '<':
      add_members(";");
      break;
    case '>':
      add_members("\n\f");
      break;
    case '_':
      add_members("$&*+-_<>");
      break;
    default:
      // The cursor has not moved yet, so the error points at the unknown class character.
      return report_error_at_cursor(error_codes::bad_range);
  }
  ++cursor_;
  return push_set(set);
}

}  // namespace re_detail
}  // namespace ostrel
