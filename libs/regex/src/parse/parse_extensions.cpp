// The constructs that start with (? or (*: comments, non-capturing, branch
// reset, look-around, atomic, named and conditional groups, recursion, inline
// options and the backtracking-control verbs. Every group form shares one
// frame (open_extension / close_extension) that saves and restores the
// parser's per-group fields. Tested by tests/regex/parse/.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "parse/parse_messages.hpp"
#include "parse/pattern_parser.hpp"

namespace ostrel {
namespace re_detail {

namespace sk = syntax_kinds;
namespace so = syntax_options;

namespace {

constexpr char define_condition[] = "DEFINE";
// sizeof counts the terminating NUL, so one is taken off: 7 - 1 = 6 characters to compare.
constexpr std::size_t define_condition_length = sizeof define_condition - 1;

struct verb_spelling {
  const char* name;    // the letters between (* and )
  state_kind kind;     // the state it produces
  std::uint32_t cut;   // cut_kind, for cut_verb
};

// read_verb compares whole names, so the order of the rows does not matter and F cannot shadow
// FAIL. The cut column is read only for cut_verb rows; the others hold 0.
constexpr verb_spelling verbs[] = {
    {"ACCEPT", state_kind::accept_verb, 0},
    {"COMMIT", state_kind::cut_verb, cut_kinds::commit},
    {"PRUNE", state_kind::cut_verb, cut_kinds::prune},
    {"SKIP", state_kind::cut_verb, cut_kinds::skip},
    {"THEN", state_kind::then_verb, 0},
    {"FAIL", state_kind::fail_verb, 0},
    {"F", state_kind::fail_verb, 0},
};

// Look-ahead and look-behind groups are opened with the same two indices, so this accepts both
// kinds. The kind is tested first because index exists only in a group_state.
bool is_look_around(const state* s) {
  if (s->kind != state_kind::group_open) return false;
  const std::int32_t index = as<group_state>(s)->index;
  return index == group_index::positive_look || index == group_index::negative_look;
}

}  // namespace

// Errors are placed at the ( that opened the construct, not where the cursor stopped. Callers
// return this result as their own.
bool pattern_parser::fail_extension(const char* open, const char* message) {
  return report_error(error_codes::bad_perl_extension, offset_of_text(open), message);
}

// The cursor is on the ? after a (.
bool pattern_parser::read_group_extension() {
  const char* open = cursor_ - 1;
  ++cursor_;
  if (at_end()) return fail_extension(open);
  const char c = *cursor_;
  // A NUL stands in when c is the last character, so the tests of next below need no bounds check
  // of their own.
  const char next = cursor_ + 1 != text_end_ ? cursor_[1] : '\0';
  switch (c) {
    case '#':
      skip_comment_group();
      return true;
    case ':':
      ++cursor_;
      return read_extension_body(open_extension(open, group_index::non_capturing, false), extension_kind::plain);
    case '|':
      ++cursor_;
      return read_extension_body(open_extension(open, group_index::non_capturing, true), extension_kind::plain);
    case '=':
    case '!':
      ++cursor_;
      return read_extension_body(
          open_extension(open, c == '=' ? group_index::positive_look : group_index::negative_look, false),
          extension_kind::look_ahead);
    case '<':
      // Look-behind has to be ruled out first, because (?<= and (?<! share their < with a named
      // group.
      if (next == '=' || next == '!') {
        cursor_ += 2;
        return read_extension_body(
            open_extension(open, next == '=' ? group_index::positive_look : group_index::negative_look, false),
            extension_kind::look_behind);
      }
      ++cursor_;
      return read_named_group(open, '>');
    case '\'':
      ++cursor_;
      return read_named_group(open, '\'');
    case '>':
      ++cursor_;
      return read_extension_body(open_extension(open, group_index::atomic, false), extension_kind::atomic);
    case '(':
      return read_conditional(open);
    case ')':
      return fail_extension(open);
    case 'R':
    case '+':
    case '&':
      return read_recursion(open);
    case '-':
      // A minus is ambiguous: (?-1) is a relative recursion and (?-i) clears an option. The digit
      // after it decides, and the bounds test must precede kind_at.
      if (cursor_ + 1 != text_end_ && kind_at(cursor_ + 1) == sk::digit) return read_recursion(open);
      return read_options(open);
    case 'P':
      // The cursor stays on the P here, since read_recursion skips both characters of P> itself.
      if (next == '>') return read_recursion(open);
      ++cursor_;
      return read_options(open);
    default:
      // Whatever is not a digit goes to read_options, which also rejects characters that are not
      // option letters.
      if (current_kind() == sk::digit) return read_recursion(open);
      return read_options(open);
  }
}

// Pushes no state. The first ) ends the comment, even if a ( occurred inside it; without one the
// cursor stops at the end of the text.
void pattern_parser::skip_comment_group() {
  while (!at_end() && *cursor_ != ')') ++cursor_;
  if (!at_end()) ++cursor_;
}

// Pushes group_open, then saves the per-group fields before giving them fresh values for the body.
// close_extension is the counterpart that puts them back, so a frame must reach it once its body
// is ready to be read.
pattern_parser::extension_frame pattern_parser::open_extension(const char* open, std::int32_t index,
                                                               bool branch_reset) {
  extension_frame frame;
  frame.open = open;
  frame.index = index;
  frame.open_offset = push_group_state(state_kind::group_open, index);
  frame.saved_flags = pattern_.flags;
  frame.saved_case_changed = case_changed_;
  frame.saved_insert_point = alternative_insert_point_;
  frame.saved_mark_reset = mark_reset_;
  frame.saved_max_mark = max_mark_;
  // Taken after group_open was pushed, so a branch inserted for a | in the body lands inside the
  // group and not before it.
  alternative_insert_point_ = program_end();
  // Starts false so that it records only case changes made directly in this group; the outer value
  // waits in the frame.
  case_changed_ = false;
  // A branch reset keeps the mark count at entry; -1 means no reset. An ordinary group nested in a
  // branch reset therefore suspends the outer reset until it closes.
  mark_reset_ = branch_reset ? static_cast<std::int32_t>(mark_count_) : -1;
  max_mark_ = mark_count_;
  return frame;
}

bool pattern_parser::read_extension_body(const extension_frame& frame, extension_kind kind) {
  // Zero can mean "no jump" because group_open is already in the program, so a real jump has a
  // larger offset.
  std::size_t jump_offset = 0;
  const bool zero_width_or_atomic = kind == extension_kind::look_ahead || kind == extension_kind::look_behind ||
                                    kind == extension_kind::atomic;
  if (zero_width_or_atomic) {
    // The jump directly follows group_open; its target is unknown until close_extension has parsed
    // the body.
    jump_offset = push_jump();
    if (kind == extension_kind::look_behind) push<look_behind_step_state>(state_kind::look_behind_step);
    // Moves the insert point past the jump and the look-behind step, so alternatives in the body
    // branch after them. With the earlier point, a | would put its branch ahead of the jump.
    alternative_insert_point_ = program_end();
  }
  return close_extension(frame, kind, jump_offset);
}

// Parses the body and finishes the group. The order matters: the case switch goes in before the
// jump target is set, the conditional is completed before group_close is pushed, and the parser's
// fields are restored last.
bool pattern_parser::close_extension(const extension_frame& frame, extension_kind kind, std::size_t jump_offset) {
  read_sequence();
  if (!close_alternatives(static_cast<std::ptrdiff_t>(frame.open_offset))) {
    return fail_extension(frame.open, parse_messages::bad_extension_alternation);
  }
  // If the body ended without reaching the end of the text, the cursor is on the closing ), which
  // is remembered for the span and then skipped.
  if (at_end()) return report_error(error_codes::unmatched_paren, offset_of_text(frame.open));
  const char* close = cursor_;
  ++cursor_;
  // Undoes an inline case change at the end of the group. For example, in (?:a(?i)b)c the switch
  // back is pushed after b, so c is matched in the outer mode.
  if (case_changed_) push_case_switch((frame.saved_flags & so::ignore_case) != 0);
  set_flags(frame.saved_flags);
  if (jump_offset != 0) {
    // The next state pushed is group_close, so the jump skips the whole body and any case switch
    // at its end.
    set_target(jump_offset, program_end());
    // If the jump is still the last state, the body produced nothing. This rejects (?=) and (?>),
    // while (?!) is let through.
    if (last_state_offset() == jump_offset && frame.index != group_index::negative_look) {
      return fail_extension(frame.open, parse_messages::empty_assertion);
    }
  }
  // Must run before group_close is pushed: close_conditional compares the no part with the program
  // size to see whether anything follows.
  if (kind == extension_kind::conditional && !close_conditional(frame)) return false;
  push_group_state(state_kind::group_close, frame.index);
  // Alternatives may end on a lower count than the highest one reached. If mark_count_ is 1 and
  // max_mark_ is 2, later groups continue from 2 and do not reuse a number.
  mark_count_ = std::max(mark_count_, max_mark_);
  // Set after the body, because inner groups have stored their own start here in the meantime.
  last_group_start_ = frame.open_offset;
  alternative_insert_point_ = frame.saved_insert_point;
  case_changed_ = frame.saved_case_changed;
  mark_reset_ = frame.saved_mark_reset;
  max_mark_ = frame.saved_max_mark;
  // span is a one-based position in group_spans, with 0 meaning that the group has none.
  if (frame.span != 0) {
    pattern_.group_spans[frame.span - 1].close = static_cast<std::uint64_t>(offset_of_text(close));
  }
  return true;
}

// (?<name>...) and (?'name'...), the cursor just after the < or apostrophe.
bool pattern_parser::read_named_group(const char* open, char terminator) {
  const char* name = cursor_;
  while (!at_end() && *cursor_ != terminator) ++cursor_;
  if (at_end()) return fail_extension(open);
  std::int32_t index = group_index::non_capturing;
  std::size_t span = 0;
  // Under groups_do_not_capture the group takes no number and no span, yet its name is still
  // recorded below.
  if (!has_flag(so::groups_do_not_capture)) {
    // Numbered before the body is read, so groups nested inside get higher numbers, and before
    // open_extension, so max_mark_ already counts this group.
    index = static_cast<std::int32_t>(++mark_count_);
    span = open_group_span(open);
  }
  add_named_group(index, name_id(name, cursor_));
  ++cursor_;
  extension_frame frame = open_extension(open, index, false);
  frame.span = span;
  return read_extension_body(frame, extension_kind::plain);
}

// Records are appended in pattern order and sorted once the pattern is read
// (sort_named_groups): inserting each in place would be quadratic in their number.
void pattern_parser::add_named_group(std::int32_t index, std::int32_t id) {
  pattern_.named_groups.push_back(named_group{index, id});
  // Only groups with a positive index enter this set, so a name on a non-capturing group is absent
  // from it.
  if (index > 0) capturing_names_.insert(id);
}

void pattern_parser::sort_named_groups() {
  // Stability keeps groups that share a name in pattern order. Records {1,5}, {2,3}, {3,5} as
  // index and name id become {2,3}, {1,5}, {3,5}.
  std::stable_sort(pattern_.named_groups.begin(), pattern_.named_groups.end(),
                   [](const named_group& a, const named_group& b) { return a.name_id < b.name_id; });
}

// (?(condition)yes|no), the cursor on the ( of the condition.
bool pattern_parser::read_conditional(const char* open) {
  const char* condition_open = cursor_;
  ++cursor_;
  if (at_end()) return fail_extension(open);
  // Opened before the condition is read, so that the condition becomes the first state inside the
  // group.
  extension_frame frame = open_extension(open, group_index::conditional, false);
  if (*cursor_ == '?') {
    const char* p = cursor_ + 1;
    if (p != text_end_ && *p == '<') ++p;
    // Only look-arounds may serve as a condition after (?; (?(?=a)b|c) passes, while (?(?i)b) is
    // rejected.
    if (p == text_end_ || (*p != '=' && *p != '!')) return fail_extension(open);
    // The look-around is the first item of the body, and the condition.
    cursor_ = condition_open;
    // After the rewind, read_sequence parses the look-around like any other item, and
    // close_conditional checks that it really comes first.
    return close_extension(frame, extension_kind::conditional, 0);
  }
  std::int32_t condition = 0;
  if (!read_condition(open, condition)) return false;
  frame.is_define = condition == conditions::define;
  push<condition_test_state>(state_kind::condition_test)->condition = condition;
  return close_extension(frame, extension_kind::conditional, 0);
}

// The text of a condition up to and including its ), the cursor on its first character.
bool pattern_parser::read_condition(const char* open, std::int32_t& condition) {
  // Recursion conditions are zero or negative, to stay apart from group numbers and name ids. Bare
  // R gives 0, and Rn gives the complement of n: R0 is -1 and R2 is -3. Plain negation would make
  // R0 equal to bare R.
  if (*cursor_ == 'R') {
    ++cursor_;
    if (at_end()) return fail_extension(open);
    if (*cursor_ == '&') {
      const char* name = ++cursor_;
      while (!at_end() && *cursor_ != ')') ++cursor_;
      condition = ~name_id(name, cursor_);
    } else if (current_kind() == sk::digit) {
      const std::int64_t n = read_number(text_end_, 10);
      // Zero is allowed here, unlike in the plain group test below, which needs a number of at
      // least 1. Both stay below first_name_id so that a number cannot be taken for a name id.
      if (n < 0 || n >= first_name_id) return fail_extension(open);
      condition = ~static_cast<std::int32_t>(n);
    } else {
      condition = 0;
    }
  } else if (static_cast<std::size_t>(text_end_ - cursor_) >= define_condition_length &&
             std::memcmp(cursor_, define_condition, define_condition_length) == 0) {
    // The length was tested before memcmp, which would otherwise read past text_end_. Extra
    // letters after DEFINE fail at the ) test below.
    cursor_ += define_condition_length;
    condition = conditions::define;
  } else if (*cursor_ == '<' || *cursor_ == '\'') {
    const char* name = ++cursor_;
    while (!at_end() && *cursor_ != '>' && *cursor_ != '\'') ++cursor_;
    if (at_end()) return fail_extension(open);
    condition = name_id(name, cursor_);
    ++cursor_;
  } else if (current_kind() == sk::digit) {
    const std::int64_t n = read_number(text_end_, 10);
    if (n <= 0 || n >= first_name_id) return fail_extension(open);
    condition = static_cast<std::int32_t>(n);
  } else {
    return fail_extension(open);
  }
  // Shared by all forms, including a name after R& that ran to the end of the text.
  if (at_end() || *cursor_ != ')') return fail_extension(open);
  ++cursor_;
  return true;
}

// The body is parsed; the program holds group_open, then the condition, the
// yes part and, after a |, the no part. Puts the branch that chooses between them.
bool pattern_parser::close_conditional(const extension_frame& frame) {
  // Distances are relative to the state that holds them, so this is the state right after
  // group_open. It is a branch if the body had a |, since that was the insert point.
  const std::size_t first = frame.open_offset + static_cast<std::size_t>(state_at(frame.open_offset)->next.distance);
  const bool has_no_part = state_at(first)->kind == state_kind::branch;
  // Without a | a branch is added anyway, so every conditional has the same layout. Inserting
  // shifts the states behind it, so the pointers below are taken afterwards.
  if (!has_no_part) insert_branch(first);
  const auto* choice = as<branch_state>(state_at(first));
  const std::size_t no_part = first + static_cast<std::size_t>(choice->target.distance);
  // A no part that starts with another branch means a second |, as in (?(1)a|b|c). The size test
  // covers an empty no part, where there is no state to look at.
  if (no_part < program_size() && state_at(no_part)->kind == state_kind::branch) {
    return report_error(error_codes::bad_pattern, offset_of_text(frame.open), parse_messages::conditional_alternations);
  }
  if (has_no_part && frame.is_define) {
    return report_error(error_codes::bad_pattern, offset_of_text(frame.open), parse_messages::define_alternation);
  }
  const state* condition = state_at(first + static_cast<std::size_t>(choice->next.distance));
  // A quantifier on a look-around condition puts a different state in front of it, which is caught
  // here.
  if (condition->kind != state_kind::condition_test && !is_look_around(condition)) {
    return report_error(error_codes::bad_repeat_operand, offset_of_text(frame.open), parse_messages::repeated_condition);
  }
  return true;
}

// (?R) (?0) (?n) (?+n) (?-n) (?&name) (?P>name), the cursor after the ?.
bool pattern_parser::read_recursion(const char* open) {
  std::int64_t target = 0;
  const char c = *cursor_;
  if (c == 'R') {
    ++cursor_;
  } else if (c == '+' || c == '-') {
    ++cursor_;
    const std::int64_t n = read_number(text_end_, 10);
    // Signed 64 bits, and n below the name ids first: neither sum may wrap, and
    // the result must stay a group number.
    if (n <= 0 || n >= first_name_id) return fail_extension(open, parse_messages::bad_relative_recursion);
    // Counted from the groups opened so far. With three, (?+1) gives 4, (?-1) gives 3, and (?-4)
    // gives 0, which is refused below.
    target = c == '+' ? std::int64_t{mark_count_} + n : std::int64_t{mark_count_} + 1 - n;
    if (target < 1 || target >= first_name_id || at_end() || *cursor_ != ')') {
      return fail_extension(open, parse_messages::bad_relative_recursion);
    }
  } else if (c == '&' || c == 'P') {
    cursor_ += c == '&' ? 1 : 2;
    const char* name = cursor_;
    while (!at_end() && *cursor_ != ')') ++cursor_;
    if (at_end()) return fail_extension(open);
    // Names and numbers share one field; numbers are held below first_name_id to keep them
    // distinct.
    target = name_id(name, cursor_);
  } else {
    target = read_number(text_end_, 10);
    // Zero means the whole pattern, as with R. The number is not compared with mark_count_, so a
    // group opened later can be called.
    if (target < 0 || target >= first_name_id || at_end() || *cursor_ != ')') {
      return fail_extension(open, parse_messages::bad_recursion_group);
    }
  }
  if (at_end() || *cursor_ != ')') return fail_extension(open, parse_messages::bad_recursion_group);
  // The call gets a group of its own so that it and the case switch after it form one unit, which
  // last_group_start_ then points to.
  const extension_frame frame = open_extension(open, group_index::non_capturing, false);
  auto* call = push<recurse_call_state>(state_kind::recurse_call);
  call->target.group = static_cast<std::int32_t>(target);
  call->repeat_link = 0;
  // The callee may switch case; the caller's mode resumes after it.
  push_case_switch(case_mode());
  // The cursor is already on the ), so the sequence read here is empty and only the closing steps
  // remain.
  return close_extension(frame, extension_kind::plain, 0);
}

// Option letters i m s x, with - switching to clearing, then : for a group
// or ) for the rest of the enclosing group. The cursor is on the first letter.
bool pattern_parser::read_options(const char* open) {
  // Letters act on a copy, so pattern_.flags keeps the old value for comparison and stays
  // unchanged if the syntax is rejected.
  syntax_option flags = pattern_.flags;
  bool clearing = false;
  for (; !at_end(); ++cursor_) {
    const char letter = *cursor_;
    if (letter == '-') {
      // Stays set for the remaining letters: (?i-ms) sets i and clears both m and s.
      clearing = true;
    } else if (letter == 'i') {
      flags = clearing ? flags & ~so::ignore_case : flags | so::ignore_case;
    } else if (letter == 'm') {
      // The flag has the opposite sense to the letter, so turning m on removes it.
      flags = clearing ? flags | so::anchors_match_text_ends : flags & ~so::anchors_match_text_ends;
    } else if (letter == 's') {
      // Two opposing flags describe s. Each direction sets one and removes the other, so both are
      // never left set together.
      flags = clearing ? (flags | so::dot_excludes_newline) & ~so::dot_matches_newline
                       : (flags | so::dot_matches_newline) & ~so::dot_excludes_newline;
    } else if (letter == 'x') {
      flags = clearing ? flags & ~so::ignore_pattern_whitespace : flags | so::ignore_pattern_whitespace;
    } else {
      break;
    }
  }
  if (at_end()) return report_error(error_codes::unmatched_paren, offset_of_text(open));
  const bool case_change = ((flags ^ pattern_.flags) & so::ignore_case) != 0;
  if (*cursor_ == ':') {
    ++cursor_;
    // The frame must be opened before the options are applied; otherwise it would save the new
    // flags and the group would not restore the outer ones.
    const extension_frame frame = open_extension(open, group_index::non_capturing, false);
    apply_options(flags, case_change);
    return close_extension(frame, extension_kind::plain, 0);
  }
  if (*cursor_ != ')') return fail_extension(open);
  ++cursor_;
  // The options last to the end of the enclosing group; the empty group only marks the place.
  const std::size_t open_offset = push_group_state(state_kind::group_open, group_index::non_capturing);
  // No frame is opened here, so the flags and case_changed_ belong to the enclosing group, and an
  // enclosing extension undoes them when it closes.
  apply_options(flags, case_change);
  push_group_state(state_kind::group_close, group_index::non_capturing);
  last_group_start_ = open_offset;
  return true;
}

void pattern_parser::apply_options(syntax_option flags, bool case_change) {
  set_flags(flags);
  // Only a case change needs a state in the program. case_changed_ then makes close_extension push
  // the switch back.
  if (!case_change) return;
  push_case_switch(case_mode());
  case_changed_ = true;
}

// The cursor is on the * after a (.
bool pattern_parser::read_verb() {
  const char* open = cursor_ - 1;
  const char* name = cursor_ + 1;
  const char* close = name;
  while (close != text_end_ && *close != ')') ++close;
  if (close == text_end_) return fail_extension(open);
  const auto length = static_cast<std::size_t>(close - name);
  for (const verb_spelling& verb : verbs) {
    // Lengths are compared first, so the match is exact and case-sensitive: F does not match FAIL,
    // and (*PRUNE:x) matches no row.
    if (std::strlen(verb.name) != length || std::memcmp(verb.name, name, length) != 0) continue;
    // The cursor moves only once a verb is recognised.
    cursor_ = close + 1;
    if (verb.kind == state_kind::cut_verb) {
      push<cut_verb_state>(state_kind::cut_verb)->cut_kind = verb.cut;
    } else if (verb.kind == state_kind::then_verb) {
      push<then_verb_state>(state_kind::then_verb);
    } else {
      push_simple_state(verb.kind);
    }
    // Set for COMMIT, PRUNE, SKIP and THEN, but not for ACCEPT, FAIL or F.
    if (verb.kind == state_kind::cut_verb || verb.kind == state_kind::then_verb) pattern_.has_cut_verbs = true;
    return true;
  }
  return fail_extension(open);
}

}  // namespace re_detail
}  // namespace ostrel
