// The backtracking matcher's frame: set-up, the search with its start
// strategies, one attempt (match_here), the run loop and the unwinding of
// the stack records. The state handlers are in match/match_states.cpp,
// match/match_repeats.cpp and match/match_control.cpp. Tested by
// tests/regex/match/.
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ostrel/exception/wrapexcept.hpp"
#include "limits.hpp"
#include "match/backtracking_matcher.hpp"
#include "match/line_breaks.hpp"
#include "match/search_setup.hpp"
#include "program/pattern_error.hpp"

namespace ostrel {
namespace re_detail {

namespace {

constexpr const char* invalid_pattern_text = "Invalid regular expression object";
constexpr const char* posix_history_text =
    "Usage Error: Can't mix regular expression captures with POSIX matching rules";

// Out of line, so that the constructor's common path saves no registers for it.
[[noreturn, gnu::noinline, gnu::cold]] void raise_invalid_pattern() {
  throw_wrapped(std::invalid_argument(invalid_pattern_text));
}

}  // namespace

std::int64_t complexity_bound(std::uint64_t subject_length, std::uint64_t pattern_length) noexcept {
  constexpr std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const std::uint64_t n = subject_length == 0 ? 1 : subject_length;
  const std::uint64_t length = pattern_length == 0 ? 1 : pattern_length;
  const std::uint64_t floor = static_cast<std::uint64_t>(state_limit_floor);
  const std::uint64_t cap = static_cast<std::uint64_t>(state_limit_square_cap);
  // Below these sizes no term can overflow, so the divisions of the general
  // check are skipped.
  if (n < (std::uint64_t{1} << 31) && length < (std::uint64_t{1} << 15)) {
    const std::uint64_t capped = n * n + floor < cap ? n * n + floor : cap;
    const std::uint64_t pattern_term = length * length * n + floor;
    return static_cast<std::int64_t>(pattern_term > capped ? pattern_term : capped);
  }
  if (length > largest / length) return state_limit_overflow;
  const std::uint64_t length_squared = length * length;
  if (n > largest / length_squared || n > largest / n) return state_limit_overflow;
  const std::uint64_t pattern_term = length_squared * n;
  const std::uint64_t subject_term = n * n;
  if (pattern_term > largest - floor || subject_term > largest - floor) return state_limit_overflow;
  const std::uint64_t capped = subject_term + floor < cap ? subject_term + floor : cap;
  const std::uint64_t bound = pattern_term + floor > capped ? pattern_term + floor : capped;
  return static_cast<std::int64_t>(bound);
}

backtracking_matcher::backtracking_matcher(const char* first, const char* last, match_results& results,
                                           const std::shared_ptr<const regex_pattern>& pattern,
                                           match_flag flags, const char* base)
    : caller_results_(results),
      working_results_(&results),
      range_first_(first),
      range_last_(last),
      base_(base),
      pattern_(pattern) {
  if (!pattern_ || pattern_->status != error_codes::ok) raise_invalid_pattern();
  const search_plan& plan = pattern_->plan;
  traits_ = pattern_->traits.get();
  flags_ = plan.search_flags(flags);
  word_class_mask_ = pattern_->word_class_mask;
  dot_newline_mask_ = has(match_flags::dot_skips_line_breaks) ? 2 : 3;
  ignore_case_ = plan.ignore_case;
  posix_ = has(match_flags::posix_rules);
  capture_groups_ = !has(match_flags::skip_captures);
  then_verbs_ = pattern_->has_then_verbs;
  if (posix_) {
    posix_candidate_.emplace();
    working_results_ = &*posix_candidate_;
  }
}

[[gnu::flatten]] bool backtracking_matcher::search(const char* first, const char* last, match_results& results,
                                                   const std::shared_ptr<const regex_pattern>& pattern,
                                                   match_flag flags, const char* base) {
  backtracking_matcher matcher(first, last, results, pattern, flags, base);
  return matcher.find();
}

// Called once state_count_ has passed state_limit_: true when it has passed
// this search's own bound too.
bool backtracking_matcher::exceeds_state_limit() {
  if (!state_limit_known_) {
    state_limit_ = complexity_bound(static_cast<std::uint64_t>(range_last_ - range_first_), pattern_->text_length);
    state_limit_known_ = true;
  }
  return state_count_ > state_limit_;
}

void backtracking_matcher::raise_error(std::int32_t code) const { raise_pattern_error(*traits_, code); }

bool backtracking_matcher::find() {
  state_count_ = 0;
  bool found = false;
  try {
    found = has(match_flags::continue_search) ? continue_search() : start_search();
  } catch (...) {
    discard_records();
    stack_.close();
    throw;
  }
  discard_records();
  stack_.close();
  // An attempt leaves its start in the prefix and the whole match.
  if (attempted_ && !found && !posix_)
    working_results_->reset_entries(working_results_->entry_count() - 2, range_first_, range_last_);
  return found;
}

bool backtracking_matcher::start_search() {
  position_ = search_start_ = range_first_;
  current_state_ = pattern_->first_state;
  working_results_->begin_search(recorded_groups(*pattern_, flags_), range_first_, range_last_, pattern_);
  flags_ |= match_flags::continue_search;
  if (posix_) {
    caller_results_.reset_entries(static_cast<std::size_t>(pattern_->mark_count), range_first_, range_last_);
    caller_results_.set_base(range_first_);
  }
  return run_strategy();
}

// Resumes after the match held in the caller's record; an empty or missing
// match moves on by one character so that the same match is not found again.
bool backtracking_matcher::continue_search() {
  const bool reject_empty = has(match_flags::reject_empty_match);
  if (caller_results_.unset() && (caller_results_.entry_count() == 0 || !reject_empty))
    raise_uninitialized_results();
  const submatch held = caller_results_.entry(0);
  position_ = search_start_ = held.end;
  if (!reject_empty && (!held.matched || held.begin == held.end)) {
    if (held.end == range_last_) return false;
    ++position_;
  }
  working_results_->reset_entries(recorded_groups(*pattern_, flags_), search_start_, range_last_);
  if (posix_) {
    working_results_->set_base(range_first_);
    working_results_->share_pattern(pattern_);
    caller_results_.reset_entries(static_cast<std::size_t>(pattern_->mark_count), range_first_, range_last_);
    caller_results_.set_base(range_first_);
  }
  return run_strategy();
}

bool backtracking_matcher::run_strategy() {
  if (posix_ && has(match_flags::capture_history)) throw_wrapped(std::logic_error(posix_history_text));
  switch (pattern_->plan.strategy_for(flags_)) {
    case start_strategy::word_starts: return find_at_word_starts();
    case start_strategy::line_starts: return find_at_line_starts();
    case start_strategy::text_start: return find_at_text_start();
    case start_strategy::here_only: return match_here_if_possible();
    case start_strategy::any_position: break;
  }
  return find_at_any_position();
}

bool backtracking_matcher::may_start(char c) const noexcept { return may_start_with(*pattern_, c); }

bool backtracking_matcher::find_at_any_position() {
  for (;;) {
    while (position_ != range_last_ && !may_start(*position_)) ++position_;
    if (position_ == range_last_) break;
    if (match_here()) return true;
    if (position_ == range_last_) return false;
    ++position_;
  }
  return pattern_->can_be_empty != 0 && match_here();
}

bool backtracking_matcher::find_at_line_starts() {
  if (match_here()) return true;
  for (;;) {
    while (position_ != range_last_ && !is_line_break(*position_)) ++position_;
    if (position_ == range_last_) return false;
    ++position_;
    if (position_ == range_last_) return pattern_->can_be_empty != 0 && match_here();
    if (may_start(*position_) && match_here()) return true;
  }
}

bool backtracking_matcher::find_at_word_starts() {
  if (position_ != range_first_ || has(match_flags::previous_char_available)) {
    --position_;
  } else if (match_here()) {
    return true;
  }
  for (;;) {
    while (position_ != range_last_ && is_word_char(*position_)) ++position_;
    while (position_ != range_last_ && !is_word_char(*position_)) ++position_;
    if (position_ == range_last_) return false;
    if (may_start(*position_) && match_here()) return true;
  }
}

bool backtracking_matcher::find_at_text_start() {
  if (position_ != range_first_ || has(match_flags::first_is_not_text_start)) return false;
  return match_here_if_possible();
}

// A search that may begin only at the current position gives up at once when
// the start map rules out the character there.
bool backtracking_matcher::match_here_if_possible() {
  if (position_ != range_last_ && !may_start(*position_)) return false;
  return match_here();
}

bool backtracking_matcher::match_here() {
  // The stack's first block is taken only once an attempt really runs.
  if (!stack_.is_open()) stack_.open();
  partial_seen_ = match_found_ = false;
  current_state_ = pattern_->first_state;
  match_results& w = *working_results_;
  w.prefix().end = position_;
  w.prefix().matched = w.prefix().begin != position_;
  w.group(0).begin = position_;
  // The first attempt finds the captures as the search's reset left them.
  if (attempted_) {
    for (std::size_t i = 1; i < w.size(); ++i) w.group(i) = submatch{range_last_, range_last_, false};
  }
  attempted_ = true;
  restart_ = attempt_start_ = position_;
  run_states();
  escaping_then_ = nullptr;
  if (match_found_) return true;
  if (partial_seen_ && has(match_flags::accept_partial)) {
    record_partial_match();
    return true;
  }
  position_ = restart_;
  return false;
}

void backtracking_matcher::record_partial_match() {
  match_found_ = true;
  match_results& w = *working_results_;
  w.group(0).end = range_last_;
  w.group(0).matched = false;
  w.suffix().begin = range_last_;
  w.suffix().matched = false;
  w.null_entry() = submatch{range_last_, range_last_, false};
  w.mark_set();
  position_ = range_last_;
  if (posix_) caller_results_.keep_better(w);
}

bool backtracking_matcher::unwind(bool have_match) {
  unwind_result_ = have_match;
  unwound_to_assertion_ = false;
  if (have_match && nesting_depth_ == 1 && open_assertions_ == 0) {
    // A match of the outermost run loop with no look-around open ends the
    // attempt, and with it the search: with have_match no handler below
    // would touch the result or resume a path, and what they would restore
    // is never read again, so the records are only released.
    discard_records();
    current_state_ = nullptr;
    return false;
  }
  while (unwind_record(unwind_result_)) {
  }
  return current_state_ != nullptr;
}

bool backtracking_matcher::unwind_record(bool have_match) {
  switch (stack_.top_kind()) {
    case record_kind::stack_bottom:
      current_state_ = nullptr;
      return false;
    case record_kind::saved_group:
      if (!have_match)
        restore_group(stack_.top<saved_group_record>());
      else if (open_assertions_ > 0 || nesting_depth_ > 1)
        kept_groups_.push_back(stack_.top<saved_group_record>());
      stack_.pop<saved_group_record>();
      return true;
    case record_kind::nesting_stop:
      stack_.pop<bare_record>();
      current_state_ = nullptr;
      return false;
    case record_kind::assertion: return unwind_assertion(have_match);
    case record_kind::alternative: return resume_alternative(have_match);
    case record_kind::then_scope:
      stack_.pop<alternative_record>();
      return true;
    case record_kind::repeat_counter:
      counter_head_ = stack_.top<repeat_counter_record>().counter.previous;
      stack_.pop<repeat_counter_record>();
      return true;
    case record_kind::block_link:
      stack_.pop_block();
      return true;
    case record_kind::greedy_single_repeat:
      if (!have_match) return unwind_greedy_single();
      stack_.pop<single_repeat_record>();
      return true;
    case record_kind::lazy_dot_repeat_slow:
    case record_kind::lazy_dot_repeat_fast:
    case record_kind::lazy_char_repeat:
    case record_kind::lazy_byte_set_repeat:
    case record_kind::lazy_class_set_repeat:
      if (!have_match) return unwind_lazy_single(stack_.top_kind() == record_kind::lazy_dot_repeat_fast);
      stack_.pop<single_repeat_record>();
      return true;
    case record_kind::lazy_repeat_step:
      if (!have_match) return unwind_lazy_repeat_step();
      stack_.pop<alternative_record>();
      return true;
    case record_kind::recursion_return: return unwind_recursion_return(have_match);
    case record_kind::recursion_entry: return unwind_recursion_entry(have_match);
    case record_kind::cut: return unwind_cut(have_match);
    case record_kind::then: return unwind_then(have_match);
    case record_kind::case_mode:
      ignore_case_ = stack_.top<case_mode_record>().icase;
      stack_.pop<case_mode_record>();
      return true;
  }
  return false;
}

// Failing resumes at the record's state. In a program with (*THEN) the last
// alternative of an alternation leaves the record in place as its scope, so
// that a (*THEN) inside it can tell where the alternation began.
bool backtracking_matcher::resume_alternative(bool have_match) {
  alternative_record& r = stack_.top<alternative_record>();
  if (have_match) {
    stack_.pop<alternative_record>();
    return true;
  }
  current_state_ = r.resume;
  position_ = r.position;
  if (then_verbs_ && r.from_branch && r.resume->kind != state_kind::branch)
    r.kind = record_kind::then_scope;
  else
    stack_.pop<alternative_record>();
  return false;
}

// Pops every record above the stack bottom without acting on it, releasing
// chained blocks and the result copies of recursion records. Only a search
// that has ended does this, so nothing the records would restore is needed.
void backtracking_matcher::discard_records() noexcept {
  if (stack_.is_open()) stack_.discard(pattern_->has_recursions);
}

// After a cut inside an atomic group: the whole attempt fails, so every
// record down to the stack bottom is unwound as a failure.
void backtracking_matcher::fail_whole_attempt() {
  while (stack_.top_kind() != record_kind::stack_bottom) unwind(false);
}

}  // namespace re_detail
}  // namespace ostrel
