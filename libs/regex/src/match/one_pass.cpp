// The one-pass run: one search of a one-pass program (see one_pass.hpp),
// with the answer the matcher would give. Declared in one_pass.hpp; tested by
// tests/regex/match/one_pass_test.cpp against the matcher.
//
// The run walks the plan's steps, one per state. A step's links pass over
// the states that do nothing in a run (jumps, ends of groups that capture
// nothing), and a hop passes over them on an iteration's way in. Neither
// changes the path, what is read or what is written.
//
// The run takes the matcher's own path. Where the matcher keeps a second
// way for later, the run keeps at most two of them:
//  - a branch's second way, resumed only when a failure happens at the
//    branch's own position (further on, that way is dead);
//  - the newest way out of a repeat that is bound to succeed, as its fallback.
// Every other way the matcher keeps is one it never needs: ruled out by the
// next character, dead (the matcher tries it and turns back at once, having
// written nothing), or a lazy repeat's next character once its way out has
// passed its test.
//
// One short cut: on a character on which a generic repeat's body is dead,
// the run does not enter the body. The matcher enters it, turns back at
// once, and goes on as the run does.
//
// When the run resumes its fallback, every record the matcher holds above
// it is one of those unneeded ways, or a restore record of a body that
// captures nothing. So the matcher resumes that same way, and from there
// nothing can fail but a newer iteration, which keeps a newer fallback.
#include <algorithm>
#include <cstring>
#include <memory>

#include "match/backtracking_matcher.hpp"
#include "match/one_pass.hpp"
#include "match/one_pass_states.hpp"
#include "match/search_setup.hpp"

namespace ostrel {
namespace re_detail {

namespace {

using one_pass_states::body_takes;
using one_pass_states::lazy_exit_test;
using one_pass_states::set_takes;

// One search along the single way a one-pass program allows.
class one_pass_run {
 public:
  one_pass_run(const regex_pattern& pattern, const char* first, const char* last, const char* base,
               bool previous_char_available, match_results& results)
      : pattern_(pattern),
        first_(first),
        last_(last),
        base_(base),
        position_(first),
        furthest_(first),
        results_(results),
        previous_char_available_(previous_char_available) {}

  // Runs from s; true when the program end was reached. A failure resumes
  // the newest way kept: a branch's second way when the failure happened at
  // the branch's position (past it the way is dead), else the fallback.
  // Inlined in both entries of the run: a call would put its loop's values
  // back on the stack.
  [[gnu::always_inline]] bool run(const one_pass_step* s) {
    for (;;) {
      const step_outcome outcome = step(s);
      if (outcome == step_outcome::went_on) continue;
      furthest_ = std::max(furthest_, position_);
      if (outcome == step_outcome::ended) return true;
      if (kept_ != nullptr && kept_position_ == position_) {
        s = kept_;
        kept_ = nullptr;
        continue;
      }
      kept_ = nullptr;
      if (fallback_ == nullptr) return false;
      s = fallback_;
      position_ = fallback_position_;
      fallback_ = nullptr;
    }
  }
  const char* position() const noexcept { return position_; }
  std::uint64_t characters_read() const noexcept { return static_cast<std::uint64_t>(furthest_ - first_); }

 private:
  std::uint8_t path_bits(const branch_state* s) const noexcept {
    if (position_ == last_) return static_cast<std::uint8_t>(s->can_be_empty);
    return s->first_map[static_cast<unsigned char>(*position_)];
  }
  bool passes(const state* test) {
    if (position_ == last_) return false;
    const auto c = static_cast<unsigned char>(*position_);
    switch (test->kind) {
      case state_kind::byte_set:
        if (as<byte_set_state>(test)->map[c] == 0) return false;
        break;
      case state_kind::any_char:
        if (is_line_break(*position_) && as<any_char_state>(test)->newline_mode == newline_modes::never) return false;
        break;
      case state_kind::class_set:
        if (!set_takes(pattern_, test, position_, last_)) return false;
        break;
      default: return false;
    }
    ++position_;
    return true;
  }
  bool pass_literal(const literal_state* s) {
    const std::size_t length = s->length;
    // Most literals of token patterns are one character, not worth a call of memcmp.
    if (length == 1) {
      if (position_ == last_ || *position_ != literal_chars(s)[0]) return false;
      ++position_;
      return true;
    }
    if (static_cast<std::size_t>(last_ - position_) < length) return false;
    if (std::memcmp(position_, literal_chars(s), length) != 0) return false;
    position_ += length;
    return true;
  }
  void open_group(std::int32_t index) { results_.group(static_cast<std::size_t>(index)).begin = position_; }
  void close_group(std::int32_t index) {
    submatch& entry = results_.group(static_cast<std::size_t>(index));
    entry.end = position_;
    entry.matched = true;
    results_.set_last_closed_group(index);
  }
  bool take_branch(const one_pass_step* s, const one_pass_step*& next) {
    const std::uint8_t bits = path_bits(as<branch_state>(s->source));
    if ((bits & first_map_bits::next_path) != 0) {
      // The first way reaches a test without writing anything (the plan
      // says so), so one kept way at a time is enough: a later one is kept
      // only once this way has failed at once or consumed.
      if ((bits & first_map_bits::target_path) != 0) {
        kept_ = s->target;
        kept_position_ = position_;
      }
      next = s->next;
    } else if ((bits & first_map_bits::target_path) != 0) {
      next = s->target;
    } else {
      return false;
    }
    return true;
  }
  // The single-character repeat s in place, its way out left to the caller.
  // Inlined in both callers: a call costs more than a name's run.
  [[gnu::always_inline]] bool run_single(const repeat_state* s) {
    const std::uint64_t left = static_cast<std::uint64_t>(last_ - position_);
    const std::uint64_t want = s->greedy ? s->max : s->min;
    const char* limit = position_ + static_cast<std::ptrdiff_t>(want < left ? want : left);
    const char* from = position_;
    position_ = end_of_run(s, limit);
    std::uint64_t count = static_cast<std::uint64_t>(position_ - from);
    if (count < s->min) return false;
    return s->greedy || extend_lazy_single(s, count);
  }
  // The end of the run from the position, up to limit, of characters the
  // body of the single-character repeat s takes: one loop per body kind, so
  // that a name's run costs a table lookup per character.
  const char* end_of_run(const repeat_state* s, const char* limit) const {
    const char* p = position_;
    const state* body = s->next.pointer;
    switch (s->kind) {
      case state_kind::repeat_byte_set: {
        const std::uint8_t* map = as<byte_set_state>(body)->map;
        while (p != limit && map[static_cast<unsigned char>(*p)] != 0) ++p;
        return p;
      }
      case state_kind::repeat_literal_char: {
        const char c = literal_chars(as<literal_state>(body))[0];
        while (p != limit && *p == c) ++p;
        return p;
      }
      case state_kind::repeat_any_char:
        if (as<any_char_state>(body)->newline_mode != newline_modes::never) return limit;
        while (p != limit && !is_line_break(*p)) ++p;
        return p;
      default:
        while (p != limit && set_takes(pattern_, body, p, last_)) ++p;
        return p;
    }
  }
  // The matcher tries a lazy repeat's way out before each further
  // character; the way passes its test or fails on it at once, and once past
  // it cannot fail, so the run takes one more character exactly where the
  // test fails.
  bool extend_lazy_single(const repeat_state* s, std::uint64_t count) {
    const state* test = lazy_exit_test(s);
    for (;;) {
      if ((path_bits(s) & first_map_bits::target_path) != 0 && test_passes(test)) return true;
      if (count == s->max || position_ == last_ || !body_takes(pattern_, s, position_, last_)) return false;
      ++position_;
      ++count;
    }
  }
  // Whether the test state passes at the position, which stays where it is.
  bool test_passes(const state* test) {
    const char* at = position_;
    bool passed = false;
    switch (test->kind) {
      case state_kind::literal: passed = pass_literal(as<literal_state>(test)); break;
      case state_kind::line_start: passed = at_line_start(); break;
      case state_kind::line_end: passed = at_line_end(); break;
      default: passed = passes(test); break;
    }
    furthest_ = std::max(furthest_, position_);
    position_ = at;
    return passed;
  }
  // ^ and $ as the matcher reads them under a search with no flag but
  // previous_char_available.
  bool at_line_start() const noexcept {
    if (position_ == base_ && !previous_char_available_) return true;
    return line_starts_after_break(position_, last_);
  }
  bool at_line_end() const noexcept {
    if (position_ == last_) return true;
    return line_ends_before_break(position_, position_ != base_ || previous_char_available_);
  }
  // The matcher's generic repeat, greedy or lazy, with its count; a greedy
  // iteration that leaves a way out bound to succeed keeps it as the fallback.
  bool run_repeat(const one_pass_step* step, const one_pass_step*& next) {
    const auto* s = as<repeat_state>(step->source);
    if (s != active_repeat_) {
      active_repeat_ = s;
      count_ = 0;
    } else if (count_ != 0 && position_ == iteration_start_) {
      // An iteration that consumed nothing would repeat for ever: the
      // matcher ends the loop here, and so does the run.
      count_ = s->max;
    }
    iteration_start_ = position_;
    if (s->fused != nullptr) run_steady_iterations(s, *s->fused);
    const std::uint8_t bits = path_bits(s);
    const std::uint8_t body = body_entry(step);
    const bool take = (bits & first_map_bits::next_path) != 0 && body != one_pass_dead_body;
    const bool out = (bits & first_map_bits::target_path) != 0;
    if (count_ >= s->min && (out || s->greedy)) {
      if (s->greedy && count_ < s->max && take) {
        if (out) {
          // Every way kept before is older than this one, which cannot fail.
          fallback_ = step->target;
          fallback_position_ = position_;
          kept_ = nullptr;
        }
      } else {
        next = step->target;
        return out;
      }
    } else if (!take || count_ >= s->max) {
      return false;
    }
    ++count_;
    if (body >= one_pass_first_hop) return take_hop(pattern_.plan.one_pass_hops[body - one_pass_first_hop], next);
    next = step->next;
    return true;
  }
  // The plan's entry for the generic repeat of step s and the character at the
  // position; 0 at the range end.
  std::uint8_t body_entry(const one_pass_step* s) const noexcept {
    if (position_ == last_ || s->bodies == nullptr) return 0;
    return s->bodies[static_cast<unsigned char>(*position_)];
  }
  // The states the hop passes over would cost a dispatch each and do nothing.
  bool take_hop(const one_pass_hop& hop, const one_pass_step*& next) {
    if (!run_single(hop.single_repeat)) return false;
    next = hop.after;
    return true;
  }
  // Iterations on characters with which the repeat can only iterate and
  // whose path is one test passing the character: each is that character
  // consumed and counted, with nothing else to record.
  void run_steady_iterations(const repeat_state* s, const fused_body& body) {
    while (position_ != last_ && count_ < s->max && body.steady_states[static_cast<unsigned char>(*position_)] != 0) {
      ++position_;
      ++count_;
    }
    iteration_start_ = position_;
  }
  // The program end is one of the step's cases, so that each state costs
  // the run loop one dispatch.
  enum class step_outcome { went_on, failed, ended };
  static step_outcome went_on_if(bool passed) { return passed ? step_outcome::went_on : step_outcome::failed; }
  step_outcome step(const one_pass_step*& s) {
    switch (s->kind) {
      case state_kind::program_end:
        if (s->group > 0) close_group(s->group);
        return step_outcome::ended;
      case state_kind::group_open: open_group(s->group); break;
      case state_kind::group_close: close_group(s->group); break;
      case state_kind::literal:
        if (!pass_literal(as<literal_state>(s->source))) return step_outcome::failed;
        break;
      case state_kind::text_start:
        if (position_ != base_) return step_outcome::failed;
        break;
      case state_kind::line_start:
        if (!at_line_start()) return step_outcome::failed;
        break;
      case state_kind::line_end:
        if (!at_line_end()) return step_outcome::failed;
        break;
      case state_kind::branch: return went_on_if(take_branch(s, s));
      case state_kind::repeat: return went_on_if(run_repeat(s, s));
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set:
        if (!run_single(as<repeat_state>(s->source))) return step_outcome::failed;
        s = s->target;
        return step_outcome::went_on;
      case state_kind::jump: break;
      default:
        if (!passes(s->source)) return step_outcome::failed;
        break;
    }
    s = s->next;
    return step_outcome::went_on;
  }

  const regex_pattern& pattern_;
  const char* first_;
  const char* last_;
  const char* base_;
  const char* position_;
  const char* furthest_;  // the furthest position a test read
  match_results& results_;
  const one_pass_step* fallback_ = nullptr;  // the way out of a greedy iteration that is bound to succeed
  const char* fallback_position_ = nullptr;
  const repeat_state* active_repeat_ = nullptr;  // the generic repeat whose count_ this is
  std::uint64_t count_ = 0;
  const char* iteration_start_ = nullptr;          // where the active repeat's latest iteration began
  const bool previous_char_available_;  // the character before the base may be read
  const one_pass_step* kept_ = nullptr;  // a branch's second way, kept as the matcher keeps it
  const char* kept_position_ = nullptr;  // the branch's position
};

// The record at the start of a run. A record of the program's size whose
// captures every match writes keeps its captures as they are: a match
// overwrites them and a failure resets the whole record.
[[gnu::always_inline]] inline void prepare_record(match_results& results, const char* first, const char* last,
                                                  const std::shared_ptr<const regex_pattern>& pattern) {
  const regex_pattern& p = *pattern;
  const auto entries = static_cast<std::size_t>(p.mark_count) + 2;
  if (!p.plan.one_pass_writes_captures || results.entry_count() != entries) {
    results.begin_search(static_cast<std::size_t>(p.mark_count), first, last, pattern);
    return;
  }
  // measured: the token search 3-4 % faster than resetting every entry (4 % fewer instructions).
  results.restart_keeping_groups(first, last, pattern);
}

// The run, inlined into both entries below.
[[gnu::always_inline]] inline one_pass_outcome run_program(
    const char* first, const char* last, match_results& results,
    const std::shared_ptr<const regex_pattern>& pattern, match_flag flags, const char* base) {
  const regex_pattern& p = *pattern;
  // The run writes only the captures; the whole match, the prefix and the
  // suffix are written once it has ended.
  prepare_record(results, first, last, pattern);
  const auto start_capture = static_cast<std::size_t>(p.plan.one_pass_start_capture);
  if (start_capture > 0) results.group(start_capture).begin = first;
  one_pass_run run(p, first, last, base, has_flag(flags, match_flags::previous_char_available), results);
  const bool found = (first == base || !p.plan.one_pass_at_text_start) && run.run(p.plan.one_pass_start);
  if (run.characters_read() > p.plan.one_pass_reach) return one_pass_outcome::undecided;
  if (!found) {
    results.reset_entries(static_cast<std::size_t>(p.mark_count), first, last);
    return one_pass_outcome::no_match;
  }
  record_match(results, first, run.position(), last);
  return one_pass_outcome::match;
}

// Out of line and cold, so that the run keeps no more registers for it than
// it needs for its own answer.
[[gnu::noinline, gnu::cold]] bool search_by_matcher(const char* first, const char* last,
                                                    match_results& results,
                                                    const std::shared_ptr<const regex_pattern>& pattern,
                                                    match_flag flags, const char* base) {
  return backtracking_matcher::search(first, last, results, pattern, flags, base);
}

}  // namespace

one_pass_outcome run_one_pass(const char* first, const char* last, match_results& results,
                              const std::shared_ptr<const regex_pattern>& pattern, match_flag flags,
                              const char* base) {
  return run_program(first, last, results, pattern, flags, base);
}

// Aligned to a cache line: the run loop inlined here costs a dispatch per
// state, and its speed moved by a sixth with where the code before it in this
// file happened to end. measured: one call less per run than asking
// run_one_pass and then the matcher, the token search 2-3 % faster.
[[gnu::aligned(64)]] bool search_one_pass(const char* first, const char* last, match_results& results,
                                          const std::shared_ptr<const regex_pattern>& pattern,
                                          match_flag flags, const char* base) {
  const one_pass_outcome outcome = run_program(first, last, results, pattern, flags, base);
  if (outcome != one_pass_outcome::undecided) return outcome == one_pass_outcome::match;
  return search_by_matcher(first, last, results, pattern, flags, base);
}
}  // namespace re_detail
}  // namespace ostrel
