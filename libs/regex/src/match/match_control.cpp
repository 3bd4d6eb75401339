// The matcher's control constructs: look-around (run inline on the same
// stack), atomic groups and possessive repeats (a nested run loop whose
// choices are dropped when it ends), conditionals, recursion into groups or
// the whole pattern (frames kept beside the stack), (*ACCEPT), the cut verbs
// (*PRUNE) (*SKIP) (*COMMIT) and (*THEN). Tested by tests/regex/match/.
#include <limits>

#include "match/backtracking_matcher.hpp"

namespace ostrel {
namespace re_detail {

namespace {

// The group_close that ends the look-around or atomic group opened at s.
const group_state* construct_close(const group_state* s) {
  return as<group_state>(as<jump_state>(s->next.pointer)->target.pointer);
}

// The body of the look-around or atomic group opened at s.
const state* construct_body(const group_state* s) { return s->next.pointer->next.pointer; }

constexpr std::size_t first_frame_reserve = 50;

}  // namespace

bool backtracking_matcher::match_look_around(const group_state* s) {
  push<assertion_record>(record_kind::assertion, s->index == group_index::positive_look,
                         static_cast<std::uint32_t>(kept_groups_.size()), construct_close(s)->next.pointer,
                         position_);
  ++open_assertions_;
  current_state_ = construct_body(s);
  return true;
}

bool backtracking_matcher::unwind_assertion(bool have_match) {
  const assertion_record r = stack_.top<assertion_record>();
  current_state_ = r.after;
  position_ = r.position;
  // Only an assertion that holds stops the unwinding; one that fails is
  // passed like any other record.
  unwound_to_assertion_ = have_match == r.positive;
  unwind_result_ = have_match != !r.positive;
  stack_.pop<assertion_record>();
  --open_assertions_;
  if (!have_match)
    kept_groups_.resize(r.kept_mark);
  else if (r.positive)
    keep_captures_of_body(r.kept_mark);
  else
    undo_captures_of_body(r.kept_mark);
  return have_match != r.positive;
}

bool backtracking_matcher::match_atomic_group(const group_state* s) {
  const bool was_in_atomic = in_atomic_;
  in_atomic_ = true;
  current_state_ = construct_body(s);
  const std::size_t mark = kept_groups_.size();
  const bool result = run_states();
  if (!result) {
    kept_groups_.resize(mark);
    if (!in_atomic_) {
      escaping_then_ = nullptr;
      fail_whole_attempt();
      return false;
    }
    // A (*THEN) whose alternation lies outside the group goes on looking
    // for it there, once the run loop unwinds the record put back here.
    if (escaping_then_ != nullptr) {
      push<then_record>(record_kind::then, escaping_then_);
      escaping_then_ = nullptr;
    }
  } else {
    keep_captures_of_body(mark);
  }
  current_state_ = construct_close(s)->next.pointer;
  in_atomic_ = was_in_atomic;
  // (*ACCEPT) inside the group ends the whole match, not just the group.
  if (accept_pending_) {
    accept_pending_ = false;
    return match_accept();
  }
  return result;
}

bool backtracking_matcher::match_conditional(const group_state* s) {
  const branch_state* paths = as<branch_state>(s->next.pointer);
  const state* condition = paths->next.pointer;
  if (condition->kind == state_kind::condition_test) {
    if (evaluate_condition(as<condition_test_state>(condition))) {
      current_state_ = condition->next.pointer;
      return true;
    }
  } else {
    const group_state* look = as<group_state>(condition);
    const char* saved = position_;
    current_state_ = construct_body(look);
    const std::size_t mark = kept_groups_.size();
    const bool body_matched = run_states();
    // A (*THEN) does not leave a look-around: the condition's body failed.
    escaping_then_ = nullptr;
    position_ = saved;
    const bool holds = body_matched != (look->index == group_index::negative_look);
    // A condition keeps the captures its body made, whichever way it decides.
    if (body_matched)
      keep_captures_of_body(mark);
    else
      kept_groups_.resize(mark);
    if (holds) {
      current_state_ = construct_close(look)->next.pointer;
      return true;
    }
  }
  current_state_ = paths->target.pointer;
  return true;
}

bool backtracking_matcher::evaluate_condition(const condition_test_state* s) const {
  const std::int32_t v = s->condition;
  if (v == conditions::define) return false;
  if (v >= first_name_id) {
    for (const named_group& g : pattern_->named_groups)
      if (g.name_id == v && group_matched(g.group)) return true;
    return false;
  }
  if (v > 0) return group_matched(v);
  const recursion_frame* frame = innermost_frame();
  if (v == 0) return frame != nullptr;
  if (frame == nullptr) return false;
  const std::int32_t target = ~v;
  if (target < first_name_id) return frame->group == target;
  for (const named_group& g : pattern_->named_groups)
    if (g.name_id == target && g.group == frame->group) return true;
  return false;
}

bool backtracking_matcher::match_recurse_call(const recurse_call_state* s) {
  const group_state* target = as<group_state>(s->target.pointer);
  const std::int32_t group = target->index;
  // A call that consumed nothing since the same call would recurse for ever.
  for (auto frame = recursion_frames_.rbegin(); frame != recursion_frames_.rend(); ++frame) {
    if (frame->group != group) continue;
    if (frame->start == position_) return false;
    break;
  }
  push_bare(record_kind::recursion_entry);
  if (recursion_frames_.capacity() == 0) recursion_frames_.reserve(first_frame_reserve);
  recursion_frames_.push_back(recursion_frame{group, s->next.pointer, *working_results_, position_});
  current_state_ = target;
  push_marker_counter(group, innermost_frame());
  return true;
}

bool backtracking_matcher::return_from_recursion() {
  recursion_frame& frame = recursion_frames_.back();
  const std::int32_t group = frame.group;
  const state* return_state = frame.return_state;
  push<recursion_return_record>(record_kind::recursion_return, group, return_state, frame.start, *working_results_,
                                frame.saved);
  *working_results_ = std::move(frame.saved);
  recursion_frames_.pop_back();
  push_marker_counter(group, innermost_frame());
  current_state_ = return_state->next.pointer;
  return true;
}

bool backtracking_matcher::return_at_program_end() {
  recursion_frame& frame = recursion_frames_.back();
  current_state_ = frame.return_state;
  push<recursion_return_record>(record_kind::recursion_return, frame.group, frame.return_state, frame.start,
                                *working_results_, frame.saved);
  *working_results_ = std::move(frame.saved);
  recursion_frames_.pop_back();
  return true;
}

bool backtracking_matcher::unwind_recursion_entry(bool have_match) {
  if (!have_match && !recursion_frames_.empty()) {
    recursion_frame& frame = recursion_frames_.back();
    *working_results_ = std::move(frame.saved);
    position_ = frame.start;
    recursion_frames_.pop_back();
  }
  stack_.pop<bare_record>();
  return true;
}

bool backtracking_matcher::unwind_recursion_return(bool have_match) {
  recursion_return_record& r = stack_.top<recursion_return_record>();
  if (!have_match) {
    // The frame is the same call again, so it keeps the call's own start:
    // the guard against calls that consume nothing compares with it.
    recursion_frames_.push_back(recursion_frame{r.group, r.return_state, std::move(r.frame_saved), r.call_start});
    *working_results_ = std::move(r.working);
  }
  stack_.pop<recursion_return_record>();
  return true;
}

bool backtracking_matcher::match_accept() {
  const recursion_frame* frame = innermost_frame();
  return skip_to_group_close(frame != nullptr ? frame->group : std::numeric_limits<std::int32_t>::max(), true);
}

// Walks from current_state_ to the close of `group` without matching the
// states passed: groups closed on the way record their captures. Nested
// groups are passed over by a nested walk, so the depth is that of the
// pattern's group nesting, which the parser bounds.
bool backtracking_matcher::skip_to_group_close(std::int32_t group, bool close_it) {
  for (;;) {
    const state* s = current_state_;
    switch (s->kind) {
      case state_kind::group_close: {
        const group_state* close = as<group_state>(s);
        if (close->index == group) {
          if (close_it) return match_group_close(close);
          current_state_ = s->next.pointer;
          return true;
        }
        // The close of a look-around or atomic body ends its construct the
        // usual way, through the run loop: a look-around resumes after its
        // assertion, an atomic group ends its nested run and then goes on
        // with this walk (see match_atomic_group).
        if (close->index == group_index::atomic) accept_pending_ = true;
        if (close->index == group_index::atomic || close->index == group_index::positive_look ||
            close->index == group_index::negative_look)
          return match_group_close(close);
        match_group_close(close);
        break;
      }
      case state_kind::program_end: return true;
      case state_kind::group_open:
        current_state_ = s->next.pointer;
        skip_to_group_close(as<group_state>(s)->index, false);
        if (current_state_ == nullptr) return true;
        break;
      default:
        current_state_ = s->next.pointer;
        if (current_state_ == nullptr) return true;
        break;
    }
  }
}

bool backtracking_matcher::match_cut(const cut_verb_state* s) {
  if (s->cut_kind == cut_kinds::skip) {
    // A skip to a position not after the attempt's start (possible inside a
    // look-behind) would make the search go back and retry for ever; it
    // then moves on by one, as (*PRUNE) does.
    if (position_ > attempt_start_) restart_ = position_ - 1;
  } else if (s->cut_kind == cut_kinds::commit) {
    restart_ = range_last_;
  }
  push_bare(record_kind::cut);
  current_state_ = s->next.pointer;
  return true;
}

// As unwind, except that verb records met on the way are only popped: the
// cut being unwound already drops every choice they would drop, and
// unwinding them in turn would nest one native call per record.
bool backtracking_matcher::unwind_past_verbs(bool have_match) {
  unwind_result_ = have_match;
  unwound_to_assertion_ = false;
  for (;;) {
    const record_kind kind = stack_.top_kind();
    if (kind == record_kind::cut) {
      stack_.pop<bare_record>();
      continue;
    }
    if (kind == record_kind::then) {
      stack_.pop<then_record>();
      continue;
    }
    if (!unwind_record(unwind_result_)) break;
  }
  return current_state_ != nullptr;
}

// Backtracking onto a cut drops every choice left in the current run loop;
// only an enclosing look-around whose assertion holds stops it (a negative
// one whose body the cut failed), and matching goes on after it with the cut
// kept. A positive look-around whose body fails does not hold, and the cut
// goes on past it.
//
// A cut passed on the way to a look-around's match (have_match) is not
// backtracked onto: the unwinding goes on as it would without it. After a
// positive look-around, which holds, matching goes on with the cut kept, so
// that failing back past the look-around later ends the attempt. A negative
// look-around whose body matched fails, and the cut goes with its body.
bool backtracking_matcher::unwind_cut(bool have_match) {
  stack_.pop<bare_record>();
  in_atomic_ = false;
  if (have_match) {
    if (unwind_past_verbs(true) && unwound_to_assertion_) {
      unwound_to_assertion_ = false;
      push_bare(record_kind::cut);
    }
    return false;
  }
  for (;;) {
    if (!unwind_past_verbs(false)) return false;
    if (unwound_to_assertion_) {
      unwound_to_assertion_ = false;
      push_bare(record_kind::cut);
      return false;
    }
  }
}

// A (*THEN) passed on the way to a match is only dropped. Backtracking onto
// it drops every choice made since, back to the alternation it belongs to
// (see then_scopes.cpp): matching goes on at that alternation's next
// alternative, or, from its last one, fails on from where the alternation
// began. The choices of a call that has returned are passed over as a
// whole; a call still running, or a look-around, ends the search, and the
// call or the look-around's body then fails. An atomic group's run ends
// with the search still open, and match_atomic_group goes on with it.
bool backtracking_matcher::unwind_then(bool have_match) {
  const then_verb_state* verb = stack_.top<then_record>().verb;
  stack_.pop<then_record>();
  if (have_match) return true;
  std::int32_t returned_calls = 0;  // calls that returned, whose records are being passed
  for (;;) {
    switch (stack_.top_kind()) {
      case record_kind::alternative: {
        const alternative_record& r = stack_.top<alternative_record>();
        if (returned_calls == 0 && verb->scope == then_scopes::next_alternative && r.from_branch &&
            r.resume == verb->alternative)
          return resume_alternative(false);
        stack_.pop<alternative_record>();
        break;
      }
      case record_kind::then_scope: {
        const bool own = returned_calls == 0 && verb->scope == then_scopes::last_alternative &&
                         stack_.top<alternative_record>().resume == verb->alternative;
        stack_.pop<alternative_record>();
        if (own) return true;
        break;
      }
      case record_kind::lazy_repeat_step: stack_.pop<alternative_record>(); break;
      case record_kind::greedy_single_repeat:
      case record_kind::lazy_dot_repeat_slow:
      case record_kind::lazy_dot_repeat_fast:
      case record_kind::lazy_char_repeat:
      case record_kind::lazy_byte_set_repeat:
      case record_kind::lazy_class_set_repeat: stack_.pop<single_repeat_record>(); break;
      case record_kind::cut: stack_.pop<bare_record>(); break;
      case record_kind::then: stack_.pop<then_record>(); break;
      case record_kind::recursion_return:
        ++returned_calls;
        unwind_record(false);
        break;
      case record_kind::recursion_entry:
        if (returned_calls == 0) return unwind_record(false);
        --returned_calls;
        unwind_record(false);
        break;
      case record_kind::nesting_stop:
        // The end of an atomic group's run: the search goes on outside it.
        escaping_then_ = verb;
        return unwind_record(false);
      case record_kind::stack_bottom:
      case record_kind::assertion: return unwind_record(false);
      default: unwind_record(false); break;
    }
  }
}

}  // namespace re_detail
}  // namespace ostrel
