// Bracket sets, [...] and [^...], shared by the Perl and basic families:
// members, ranges, [:class:], [=equivalence=], [.collating element.] and
// class escapes, collected into a set_description that the builder turns into
// a byte_set (single characters only) or a class_set. Tested by tests/regex/parse/.
#include <cstring>
#include <string>

#include "parse/parse_messages.hpp"
#include "parse/pattern_parser.hpp"

namespace ostrel {
namespace re_detail {

namespace sk = syntax_kinds;
namespace so = syntax_options;

namespace {

// A set made of nothing but one of these is a word assertion, not a class.
constexpr char word_start_set[] = "[[:<:]]";
constexpr char word_end_set[] = "[[:>:]]";
constexpr std::size_t word_assertion_set_length = sizeof word_start_set - 1;

set_element element_of(const std::string& text) {
  return set_element{text[0], text.size() == 2 ? text[1] : '\0'};
}

}  // namespace

bool pattern_parser::class_names_in_sets() const {
  return !(family() == so::basic && has_flag(so::no_numbered_backrefs));
}

// Finds the two-character terminator (first, second kinds) from p on; null when absent.
const char* pattern_parser::find_terminator(const char* p, syntax_kind_type first, syntax_kind_type second) const {
  for (; p != text_end_ && p + 1 != text_end_; ++p) {
    if (kind_at(p) == first && kind_at(p + 1) == second) return p;
  }
  return nullptr;
}

bool pattern_parser::read_word_assertion_set() {
  if (!class_names_in_sets() || static_cast<std::size_t>(text_end_ - cursor_) < word_assertion_set_length) {
    return false;
  }
  state_kind kind = state_kind::word_start;
  if (std::memcmp(cursor_, word_end_set, word_assertion_set_length) == 0) {
    kind = state_kind::word_end;
  } else if (std::memcmp(cursor_, word_start_set, word_assertion_set_length) != 0) {
    return false;
  }
  cursor_ += word_assertion_set_length;
  push_simple_state(kind);
  return true;
}

bool pattern_parser::read_bracket_set() {
  if (read_word_assertion_set()) return true;
  ++cursor_;
  if (at_end()) return report_error_at_cursor(error_codes::unmatched_bracket, parse_messages::set_open_at_end);
  set_description set;
  if (current_kind() == sk::caret) {
    set.negate = true;
    ++cursor_;
  }
  bool nothing_added = true;
  bool first_position = true;
  for (;;) {
    if (at_end()) return report_error_at_cursor(error_codes::unmatched_bracket);
    if (current_kind() == sk::close_set && !first_position) break;
    if (!read_set_element(set, nothing_added)) return false;
    first_position = false;
  }
  ++cursor_;
  return push_set(set);
}

bool pattern_parser::read_set_element(set_description& set, bool& nothing_added) {
  const syntax_kind_type kind = current_kind();
  if (kind == sk::open_set && cursor_ + 1 != text_end_) {
    const syntax_kind_type next = kind_at(cursor_ + 1);
    if (next == sk::colon && class_names_in_sets()) {
      nothing_added = false;
      return read_set_class(set);
    }
    if (next == sk::equals) {
      nothing_added = false;
      return read_set_equivalence(set);
    }
  }
  if (kind == sk::dash && !nothing_added) {
    // A - that does not follow a member as a range operator must close the set.
    ++cursor_;
    if (at_end()) return report_error_at_cursor(error_codes::unmatched_bracket);
    if (current_kind() != sk::close_set) return report_error_at_cursor(error_codes::bad_range_end);
    set.members.insert(set_element{'-'});
    return true;
  }
  if (kind == sk::escape && read_set_class_escape(set)) {
    nothing_added = false;
    return true;
  }
  set_element member;
  if (!read_set_member(member)) return false;
  nothing_added = false;
  if (at_end()) return report_error_at_cursor(error_codes::unmatched_bracket);
  if (current_kind() == sk::dash && cursor_ + 1 != text_end_ && kind_at(cursor_ + 1) != sk::close_set) {
    ++cursor_;
    return read_set_range_end(set, member);
  }
  add_set_member(set, member);
  return true;
}

void pattern_parser::add_set_member(set_description& set, const set_element& member) {
  set.members.insert(member);
  if (member.is_digraph()) set.has_digraph = true;
}

// The class a backslash at p names inside a set (\d, \W, ...), whatever the
// options; 0 when it names none. Negated classes have the letter's upper-case kind.
class_mask pattern_parser::set_class_escape_mask(const char* p, bool& negated) const {
  if (p + 1 == text_end_) return 0;
  const syntax_kind_type letter_kind = kind_at(p + 1);
  if (letter_kind != sk::class_letter && letter_kind != sk::not_class_letter) return 0;
  negated = letter_kind == sk::not_class_letter;
  return traits_.lookup_class_name(p + 1, p + 2);
}

bool pattern_parser::read_set_class_escape(set_description& set) {
  bool negated = false;
  const class_mask mask = set_class_escape_mask(cursor_, negated);
  if (mask == 0) return false;
  (negated ? set.negated_mask : set.mask) |= mask;
  cursor_ += 2;
  return true;
}

// One member or range end: a character, an escape or a [.collating element.].
bool pattern_parser::read_set_member(set_element& member) {
  const syntax_kind_type kind = current_kind();
  if (kind == sk::open_set && cursor_ + 1 != text_end_ && kind_at(cursor_ + 1) == sk::dot) {
    return read_set_collating_element(member);
  }
  if (kind == sk::escape && !has_flag(so::backslash_literal_in_sets)) {
    ++cursor_;
    char value = 0;
    if (!read_escape_char(value)) return false;
    member = set_element{value};
    return true;
  }
  member = set_element{*cursor_};
  ++cursor_;
  return true;
}

// The cursor is just after the - of a range.
bool pattern_parser::read_set_range_end(set_description& set, const set_element& start) {
  const syntax_kind_type kind = current_kind();
  const bool names_class = kind == sk::open_set && cursor_ + 1 != text_end_ &&
                           (kind_at(cursor_ + 1) == sk::equals ||
                            (kind_at(cursor_ + 1) == sk::colon && class_names_in_sets()));
  bool negated = false;
  if (names_class || (kind == sk::escape && set_class_escape_mask(cursor_, negated) != 0)) {
    return report_error_at_cursor(error_codes::bad_range_end);
  }
  set_element end;
  if (!read_set_member(end)) return false;
  set.ranges.emplace_back(start, end);
  if (start.is_digraph() || end.is_digraph()) set.has_digraph = true;
  if (end.is_digraph()) {
    set.members.insert(end);
    if (start.is_digraph()) set.members.insert(start);
  }
  return true;
}

// [:name:] or [:^name:], the cursor on the [.
bool pattern_parser::read_set_class(set_description& set) {
  const char* name = cursor_ + 2;
  bool negated = false;
  if (name != text_end_ && kind_at(name) == sk::caret) {
    negated = true;
    ++name;
  }
  const char* close = find_terminator(name, sk::colon, sk::close_set);
  if (close == nullptr) return report_error_at_cursor(error_codes::unmatched_bracket, parse_messages::set_class_unclosed);
  const class_mask mask = traits_.lookup_class_name(name, close);
  if (mask == 0) return report_error(error_codes::bad_range, offset_of_text(name));
  (negated ? set.negated_mask : set.mask) |= mask;
  cursor_ = close + 2;
  return true;
}

// [=name=], the cursor on the [.
bool pattern_parser::read_set_equivalence(set_description& set) {
  const char* name = cursor_ + 2;
  const char* close = find_terminator(name, sk::equals, sk::close_set);
  if (close == nullptr) return report_error_at_cursor(error_codes::unmatched_bracket, parse_messages::set_class_unclosed);
  const std::string element = traits_.lookup_collating_name(name, close);
  if (element.empty() || element.size() > 2) return report_error(error_codes::bad_collating_element, offset_of_text(name));
  const set_element e = element_of(element);
  set.equivalences.insert(e);
  if (e.is_digraph()) add_set_member(set, e);
  cursor_ = close + 2;
  return true;
}

// [.name.], the cursor on the [.
bool pattern_parser::read_set_collating_element(set_element& member) {
  const char* name = cursor_ + 2;
  const char* close = find_terminator(name, sk::dot, sk::close_set);
  if (close == nullptr) return report_error(error_codes::bad_collating_element, offset_of_text(name));
  const std::string element = traits_.lookup_collating_name(name, close);
  if (element.empty() || element.size() > 2) return report_error(error_codes::bad_collating_element, offset_of_text(name));
  member = element_of(element);
  cursor_ = close + 2;
  return true;
}

}  // namespace re_detail
}  // namespace ostrel
