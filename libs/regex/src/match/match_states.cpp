// The matcher's state table: the run loop with its dispatch, and the matching
// rule of every ordinary state kind (characters, sets, anchors, word tests,
// back-references, branches, groups and the end of the program), with the
// first step of the repeats. The rest of the repeats is in
// match/match_repeats.cpp, the control constructs in match/match_control.cpp.
// Tested by tests/regex/match/.
#include <cstring>

#include "limits.hpp"
#include "match/backtracking_matcher.hpp"
#include "match/line_breaks.hpp"
#include "program/pattern_error.hpp"
#include "program/class_set_test.hpp"

namespace ostrel {
namespace re_detail {

namespace {

class depth_guard {
 public:
  explicit depth_guard(std::int32_t& depth) : depth_(depth) {}
  depth_guard(const depth_guard&) = delete;
  depth_guard& operator=(const depth_guard&) = delete;
  ~depth_guard() { --depth_; }

 private:
  std::int32_t& depth_;
};

}  // namespace

[[gnu::always_inline]] inline repeat_counter& backtracking_matcher::find_counter(const repeat_state* s,
                                                                                bool& carried_over) {
  const std::int32_t id = s->repeat_id;
  if (counter_head_->id == id && stack_.top_kind() == record_kind::repeat_counter &&
      stack_.top<repeat_counter_record>().counter.id == id) {
    carried_over = true;
    return *counter_head_;
  }
  repeat_counter* previous = counter_head_;
  repeat_counter_record& r =
      push<repeat_counter_record>(record_kind::repeat_counter, repeat_counter{previous, id, 0, position_});
  counter_head_ = &r.counter;
  // The newest counter being this repeat's own (a record of its body lies
  // above it) is the common case, and the search would stop there at once.
  if (previous->id == id) {
    r.counter.count = previous->count;
    r.counter.start = previous->start;
    carried_over = true;
    return r.counter;
  }
  // Below the first counter there is only the sentinel, which carries nothing.
  carried_over = previous != &root_counter_ && search_counter(r.counter, id, innermost_frame());
  return r.counter;
}

// Inlined into the run loop, like the single-character repeat below.
[[gnu::always_inline]] inline bool backtracking_matcher::match_repeat(const repeat_state* s) {
  const std::uint8_t bits = path_bits(s, position_, range_last_);
  const bool take = (bits & first_map_bits::next_path) != 0;
  const bool alt = (bits & first_map_bits::target_path) != 0;
  bool carried_over = false;
  repeat_counter& counter = find_counter(s, carried_over);
  // An iteration that consumed nothing would repeat for ever: it ends the
  // loop once the count has reached the minimum. Below it the remaining
  // iterations are still tried here, and each one counts, so the loop ends.
  if (carried_over) {
    if (counter.count != 0 && position_ == counter.start) {
      if (counter.count >= s->min) counter.count = s->max;
    } else {
      counter.start = position_;
    }
  }
  const bool greedy = s->greedy && (in_atomic_ || !has(match_flags::any_match_will_do));
  if (counter.count >= s->min) {
    if (greedy) {
      if (counter.count < s->max && take) {
        if (!alt) return enter_body(s, counter);
        push_alternative(s->target.pointer, position_, false);
        ++counter.count;
        current_state_ = s->next.pointer;
        return true;
      }
      if (!alt) return false;
      current_state_ = s->target.pointer;
      return true;
    }
    if (alt) {
      if (take && counter.count < s->max)
        push<alternative_record>(record_kind::lazy_repeat_step, false, s->next.pointer, position_);
      current_state_ = s->target.pointer;
      return true;
    }
  }
  if (!take || counter.count >= s->max) return false;
  return enter_body(s, counter);
}

// The end of the run from `from` of at most want characters that the body accepts.
[[gnu::always_inline]] inline const char* backtracking_matcher::run_single(const repeat_state* s,
                                                                         const char* from,
                                                                         std::uint64_t want) const {
  const std::uint64_t left = static_cast<std::uint64_t>(range_last_ - from);
  const char* limit = from + static_cast<std::ptrdiff_t>(want < left ? want : left);
  const char* p = from;
  const state* body = s->next.pointer;
  switch (s->kind) {
    case state_kind::repeat_byte_set: {
      if (ignore_case_) break;
      const std::uint8_t* map = as<byte_set_state>(body)->map;
      while (p != limit && map[static_cast<unsigned char>(*p)] != 0) ++p;
      return p;
    }
    case state_kind::repeat_literal_char: {
      if (ignore_case_) break;
      const char c = literal_chars(as<literal_state>(body))[0];
      while (p != limit && *p == c) ++p;
      return p;
    }
    case state_kind::repeat_any_char:
      if (is_fast_dot(s)) return limit;
      break;
    default: break;
  }
  while (p != limit && passes_single(s, p)) ++p;
  return p;
}

record_kind backtracking_matcher::lazy_record_kind(const repeat_state* s) const noexcept {
  switch (s->kind) {
    case state_kind::repeat_any_char:
      return is_fast_dot(s) ? record_kind::lazy_dot_repeat_fast : record_kind::lazy_dot_repeat_slow;
    case state_kind::repeat_literal_char: return record_kind::lazy_char_repeat;
    case state_kind::repeat_byte_set: return record_kind::lazy_byte_set_repeat;
    default: return record_kind::lazy_class_set_repeat;
  }
}

// Inlined into the run loop: for the short runs of a token the calls would
// cost as much as the run itself.
[[gnu::always_inline]] inline bool backtracking_matcher::match_single_repeat(const repeat_state* s) {
  const bool greedy = s->greedy && (in_atomic_ || !has(match_flags::any_match_will_do));
  const char* end = run_single(s, position_, greedy ? s->max : s->min);
  const std::uint64_t count = static_cast<std::uint64_t>(end - position_);
  position_ = end;
  if (count < s->min) return false;
  current_state_ = s->target.pointer;
  if (greedy) {
    if (s->leading && count < s->max) restart_ = end;
    if (count != s->min)
      push<single_repeat_record>(record_kind::greedy_single_repeat, count, s, end);
    return true;
  }
  if (count < s->max) push<single_repeat_record>(lazy_record_kind(s), count, s, end);
  return can_continue(s, position_);
}

// Inlined into run_states: a call per state costs as much as the simple states themselves.
[[gnu::always_inline]] inline bool backtracking_matcher::run_state(const state* s) {
  // Kinds whose test is a plain yes or no go on with next when it is yes.
  auto next_if = [&](bool ok) {
    if (ok) current_state_ = s->next.pointer;
    return ok;
  };
  switch (s->kind) {
    case state_kind::group_open:
    case state_kind::group_close: {
      // Non-capturing groups are the most common states of all: they only set the case mode.
      const auto* g = as<group_state>(s);
      if (g->index != group_index::non_capturing)
        return s->kind == state_kind::group_open ? match_group_open(g) : close_group(g);
      ignore_case_ = g->icase;
      current_state_ = s->next.pointer;
      return true;
    }
    case state_kind::literal: return match_literal(as<literal_state>(s));
    case state_kind::line_start: return next_if(match_line_start());
    case state_kind::line_end: return next_if(match_line_end());
    case state_kind::any_char: return match_any_char(as<any_char_state>(s));
    case state_kind::program_end: return match_program_end();
    case state_kind::word_boundary: return next_if(match_word_boundary());
    case state_kind::not_word_boundary: return next_if(match_not_word_boundary());
    case state_kind::word_start: return next_if(match_word_start());
    case state_kind::word_end: return next_if(match_word_end());
    case state_kind::text_start:
      return next_if(position_ == base_ && !has(match_flags::first_is_not_text_start));
    case state_kind::text_end:
      return next_if(position_ == range_last_ && !has(match_flags::last_is_not_text_end));
    case state_kind::back_reference: return match_back_reference(as<back_reference_state>(s));
    case state_kind::class_set: return match_class_set(as<class_set_state>(s));
    case state_kind::byte_set: return match_byte_set(as<byte_set_state>(s));
    case state_kind::jump:
      current_state_ = as<jump_state>(s)->target.pointer;
      return true;
    case state_kind::branch: return match_branch(as<branch_state>(s));
    case state_kind::repeat: return match_repeat(as<repeat_state>(s));
    case state_kind::grapheme:
      if (position_ == range_last_) return false;
      ++position_;
      current_state_ = s->next.pointer;
      return true;
    case state_kind::text_end_or_final_newline: return next_if(match_text_end_or_final_newline());
    case state_kind::search_continue: return next_if(position_ == search_start_);
    case state_kind::repeat_any_char:
    case state_kind::repeat_literal_char:
    case state_kind::repeat_byte_set:
    case state_kind::repeat_class_set: return match_single_repeat(as<repeat_state>(s));
    case state_kind::look_behind_step: {
      const std::int32_t width = as<look_behind_step_state>(s)->width;
      if (width < 0 || position_ - base_ < width) return false;
      position_ -= width;
      current_state_ = s->next.pointer;
      return true;
    }
    case state_kind::condition_test: return next_if(evaluate_condition(as<condition_test_state>(s)));
    case state_kind::case_switch: return match_case_switch(as<case_switch_state>(s));
    case state_kind::recurse_call: return match_recurse_call(as<recurse_call_state>(s));
    case state_kind::fail_verb: return false;
    case state_kind::accept_verb: return match_accept();
    case state_kind::cut_verb: return match_cut(as<cut_verb_state>(s));
    case state_kind::then_verb:
      push<then_record>(record_kind::then, as<then_verb_state>(s));
      current_state_ = s->next.pointer;
      return true;
  }
  return false;
}

// The run loop sits beside the dispatch so that the dispatch and the
// handlers of the common states are inlined into it.
bool backtracking_matcher::run_states() {
  if (++nesting_depth_ > max_run_nesting) {
    --nesting_depth_;
    raise_error(error_codes::complexity);
  }
  depth_guard guard(nesting_depth_);
  push_bare(record_kind::nesting_stop);
  const bool partial_wanted = has(match_flags::accept_partial);
  auto note_partial = [&] {
    if (partial_wanted && position_ == range_last_ && position_ != search_start_) partial_seen_ = true;
  };
  for (;;) {
    if (current_state_ == nullptr) {
      unwind(true);
      if (current_state_ == nullptr) return unwind_result_;
      continue;
    }
    ++state_count_;
    if (run_state(current_state_)) continue;
    if (state_count_ > state_limit_ && exceeds_state_limit()) raise_error(error_codes::complexity);
    note_partial();
    unwind(false);
    note_partial();
    if (current_state_ == nullptr) return unwind_result_;
  }
}

bool backtracking_matcher::is_word_char(char c) const noexcept {
  return traits_->is_class_member(c, word_class_mask_);
}

bool backtracking_matcher::passes_dot(char c, std::uint8_t newline_mode) const noexcept {
  if (is_line_break(c) && (newline_mode & dot_newline_mask_) == 0) return false;
  return c != '\0' || !has(match_flags::dot_skips_nul);
}

bool backtracking_matcher::at_base_without_previous() const noexcept {
  return position_ == base_ && !has(match_flags::previous_char_available);
}

[[gnu::always_inline]] inline bool backtracking_matcher::match_literal(const literal_state* s) {
  const char* chars = literal_chars(s);
  const std::size_t length = s->length;
  // Without case folding a run that fits is one comparison; a failed one
  // leaves position before the range end either way.
  if (!ignore_case_ && static_cast<std::size_t>(range_last_ - position_) >= length) {
    // Most literals of token patterns are one character, not worth a call of memcmp.
    if (length == 1 ? *position_ != chars[0] : std::memcmp(position_, chars, length) != 0) return false;
    position_ += length;
    current_state_ = s->next.pointer;
    return true;
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (position_ == range_last_) return false;
    if (traits_->translate(*position_, ignore_case_) != chars[i]) return false;
    ++position_;
  }
  current_state_ = s->next.pointer;
  return true;
}

bool backtracking_matcher::match_line_start() const noexcept {
  if (at_base_without_previous()) return !has(match_flags::first_is_not_line_start);
  if (position_ != base_ && has(match_flags::anchors_at_range_ends)) return false;
  return line_starts_after_break(position_, range_last_);
}

bool backtracking_matcher::match_line_end() const noexcept {
  if (position_ == range_last_) return !has(match_flags::last_is_not_line_end);
  if (has(match_flags::anchors_at_range_ends)) return false;
  return line_ends_before_break(position_, position_ != base_ || has(match_flags::previous_char_available));
}

bool backtracking_matcher::match_any_char(const any_char_state* s) {
  if (position_ == range_last_ || !passes_dot(*position_, s->newline_mode)) return false;
  ++position_;
  current_state_ = s->next.pointer;
  return true;
}

bool backtracking_matcher::match_word_boundary() const noexcept {
  const bool at_end = position_ == range_last_;
  const bool word_here = !at_end && is_word_char(*position_);
  if (at_end && has(match_flags::last_is_not_word_end)) return false;
  if (at_base_without_previous()) return !has(match_flags::first_is_not_word_start) && word_here;
  return word_here != is_word_char(position_[-1]);
}

bool backtracking_matcher::match_not_word_boundary() const noexcept {
  const bool at_end = position_ == range_last_;
  if (at_end && has(match_flags::last_is_not_word_end)) return true;
  const bool word_here = !at_end && is_word_char(*position_);
  if (at_base_without_previous()) return has(match_flags::first_is_not_word_start) || !word_here;
  return word_here == is_word_char(position_[-1]);
}

bool backtracking_matcher::match_word_start() const noexcept {
  if (position_ == range_last_ || !is_word_char(*position_)) return false;
  if (at_base_without_previous()) return !has(match_flags::first_is_not_word_start);
  return !is_word_char(position_[-1]);
}

bool backtracking_matcher::match_word_end() const noexcept {
  if (at_base_without_previous() || !is_word_char(position_[-1])) return false;
  if (position_ == range_last_) return !has(match_flags::last_is_not_word_end);
  return !is_word_char(*position_);
}

bool backtracking_matcher::match_text_end_or_final_newline() const noexcept {
  if (has(match_flags::last_is_not_text_end)) return false;
  for (const char* p = position_; p != range_last_; ++p)
    if (!is_line_break(*p)) return false;
  return true;
}

// The group a back-reference or condition names: a number as it is; a name
// id the first group of that name that has matched, else the last of them;
// -1 when no group carries the name.
std::int32_t backtracking_matcher::resolve_group(std::int32_t index) const {
  if (index < first_name_id) return index;
  std::int32_t found = -1;
  for (const named_group& g : pattern_->named_groups) {
    if (g.name_id != index) continue;
    if (group_matched(g.group)) return g.group;
    found = g.group;
  }
  return found;
}

bool backtracking_matcher::group_matched(std::int32_t index) const {
  const match_results& w = *working_results_;
  return index >= 0 && static_cast<std::size_t>(index) < w.size() && w.group(static_cast<std::size_t>(index)).matched;
}

bool backtracking_matcher::match_back_reference(const back_reference_state* s) {
  const std::int32_t group = resolve_group(s->index);
  const match_results& w = *working_results_;
  // Under skip_captures only the whole match exists; a missing group never matches.
  if (group < 0 || static_cast<std::size_t>(group) >= w.size()) return false;
  const submatch& m = w.group(static_cast<std::size_t>(group));
  if (!m.matched && has(match_flags::perl_rules)) return false;
  // A group opened again after an earlier capture has its new begin past the
  // old end: that span holds no text.
  const char* end = m.begin < m.end ? m.end : m.begin;
  for (const char* p = m.begin; p != end; ++p) {
    if (position_ == range_last_) return false;
    if (traits_->translate(*p, ignore_case_) != traits_->translate(*position_, ignore_case_)) return false;
    ++position_;
  }
  current_state_ = s->next.pointer;
  return true;
}

bool backtracking_matcher::match_class_set(const class_set_state* s) {
  if (position_ == range_last_) return false;
  const char* end = class_set_test(*pattern_, s, position_, range_last_, ignore_case_);
  if (end == position_) return false;
  position_ = end;
  current_state_ = s->next.pointer;
  return true;
}

[[gnu::always_inline]] inline bool backtracking_matcher::match_byte_set(const byte_set_state* s) {
  if (position_ == range_last_) return false;
  if (s->map[static_cast<unsigned char>(traits_->translate(*position_, ignore_case_))] == 0) return false;
  ++position_;
  current_state_ = s->next.pointer;
  return true;
}

// A chain of alternatives whose first characters rule them out is passed in
// this one loop, each branch counted as a visited state as the run loop would.
// In a program with (*THEN) every alternative taken leaves a record, even one
// whose next alternative cannot begin here, so that the verb always finds the
// alternation it belongs to: the next alternative's record, or the scope of
// the last one.
[[gnu::always_inline]] inline bool backtracking_matcher::match_branch(const branch_state* s) {
  for (;;) {
    const std::uint8_t bits = path_bits(s, position_, range_last_);
    if ((bits & first_map_bits::next_path) != 0) {
      if ((bits & first_map_bits::target_path) != 0 || then_verbs_)
        push_alternative(s->target.pointer, position_, true);
      current_state_ = s->next.pointer;
      return true;
    }
    if ((bits & first_map_bits::target_path) == 0) return false;
    const state* other = s->target.pointer;
    if (other->kind != state_kind::branch) {
      if (then_verbs_) push<alternative_record>(record_kind::then_scope, true, other, position_);
      current_state_ = other;
      return true;
    }
    ++state_count_;
    s = as<branch_state>(other);
  }
}

bool backtracking_matcher::match_case_switch(const case_switch_state* s) {
  push<case_mode_record>(record_kind::case_mode, ignore_case_);
  ignore_case_ = s->icase;
  current_state_ = s->next.pointer;
  return true;
}

[[gnu::always_inline]] inline bool backtracking_matcher::match_group_open(const group_state* s) {
  ignore_case_ = s->icase;
  match_results& w = *working_results_;
  switch (s->index) {
    case group_index::non_capturing: break;
    case group_index::match_start_reset: {
      submatch& whole = w.group(0);
      push<saved_group_record>(record_kind::saved_group, 0, whole);
      whole.begin = position_;
      w.prefix().end = position_;
      w.prefix().matched = w.prefix().begin != position_;
      break;
    }
    case group_index::positive_look:
    case group_index::negative_look: return match_look_around(s);
    case group_index::atomic: return match_atomic_group(s);
    case group_index::conditional: return match_conditional(s);
    default:
      if (capture_groups_ && s->index > 0 && static_cast<std::size_t>(s->index) < w.size()) {
        submatch& entry = w.group(static_cast<std::size_t>(s->index));
        push<saved_group_record>(record_kind::saved_group, s->index, entry);
        entry.begin = position_;
      }
      break;
  }
  current_state_ = s->next.pointer;
  return true;
}

// The run loop's own copy is inlined into it; the control constructs, which
// close groups while passing over states, call the out-of-line one below.
[[gnu::always_inline]] inline bool backtracking_matcher::close_group(const group_state* s) {
  ignore_case_ = s->icase;
  if (s->index > 0) {
    if (capture_groups_ && static_cast<std::size_t>(s->index) < working_results_->size()) {
      submatch& entry = working_results_->group(static_cast<std::size_t>(s->index));
      // Failing back past the close must give the group its earlier capture
      // again, or another alternative inside the group would read this one.
      // The open's own record does that when nothing was pushed since.
      if (stack_.top_kind() != record_kind::saved_group || stack_.top<saved_group_record>().index != s->index)
        push<saved_group_record>(record_kind::saved_group, s->index, entry);
      entry.end = position_;
      entry.matched = true;
      working_results_->set_last_closed_group(s->index);
    }
    if (!recursion_frames_.empty() && recursion_frames_.back().group == s->index) return return_from_recursion();
  } else if (s->index == group_index::positive_look || s->index == group_index::negative_look ||
             s->index == group_index::atomic) {
    current_state_ = nullptr;
    return true;
  }
  current_state_ = s->next.pointer;
  return true;
}

bool backtracking_matcher::match_group_close(const group_state* s) { return close_group(s); }

void backtracking_matcher::restore_group(const saved_group_record& r) {
  match_results& w = *working_results_;
  if (static_cast<std::size_t>(r.index) < w.size()) w.group(static_cast<std::size_t>(r.index)) = r.saved;
  if (r.index == 0) {
    w.prefix().end = r.saved.begin;
    w.prefix().matched = w.prefix().begin != r.saved.begin;
  } else {
    w.set_last_closed_group(r.index);
  }
}

// The body of a construct matched and the construct holds: its captures
// stay, and their restore records go back on the stack, oldest first.
void backtracking_matcher::keep_captures_of_body(std::size_t mark) {
  for (std::size_t i = kept_groups_.size(); i > mark; --i) push<saved_group_record>(kept_groups_[i - 1]);
  kept_groups_.resize(mark);
}

// The body of a construct matched but the construct fails (a negative
// look-around): its captures are undone, the oldest record last.
void backtracking_matcher::undo_captures_of_body(std::size_t mark) {
  for (std::size_t i = mark; i < kept_groups_.size(); ++i) restore_group(kept_groups_[i]);
  kept_groups_.resize(mark);
}

[[gnu::always_inline]] inline bool backtracking_matcher::match_program_end() {
  if (!recursion_frames_.empty()) return return_at_program_end();
  match_results& w = *working_results_;
  // The refusals are rare: one test of the flags passes a search that asks for none.
  constexpr match_flag refusals =
      match_flags::reject_empty_match | match_flags::must_reach_end | match_flags::reject_empty_at_start;
  if (has(refusals)) {
    if (has(match_flags::reject_empty_match) && position_ == w.group(0).begin) return false;
    if (has(match_flags::must_reach_end) && position_ != range_last_) return false;
    if (has(match_flags::reject_empty_at_start) && position_ == search_start_) return false;
  }
  w.group(0).end = position_;
  w.group(0).matched = true;
  w.suffix().begin = position_;
  w.suffix().matched = position_ != w.suffix().end;
  w.null_entry() = submatch{position_, position_, false};
  w.mark_set();
  current_state_ = nullptr;
  match_found_ = true;
  if (!posix_) return true;
  caller_results_.keep_better(w);
  return has(match_flags::any_match_will_do);
}

}  // namespace re_detail
}  // namespace ostrel
