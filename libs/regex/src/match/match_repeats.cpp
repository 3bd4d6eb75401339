// Repeats in the matcher: the generic repeat with its iteration counters and
// its fused iterations, and the four single-character repeats, which consume
// their whole run in one step and give characters back (greedy) or take more
// (lazy) inside one stack record instead of one record per character. The
// first step of both kinds (match_repeat with its counter, and
// match_single_repeat) sits beside the run loop in match/match_states.cpp,
// which inlines it; the iterations and the unwinding are here.
// Tested by tests/regex/match/.
#include "match/backtracking_matcher.hpp"
#include "program/class_set_test.hpp"

namespace ostrel {
namespace re_detail {

bool backtracking_matcher::can_continue(const repeat_state* s, const char* at) const noexcept {
  return (path_bits(s, at, range_last_) & first_map_bits::target_path) != 0;
}

const recursion_frame* backtracking_matcher::innermost_frame() const noexcept {
  return recursion_frames_.empty() ? nullptr : &recursion_frames_.back();
}

// Looks for an earlier counter of the same id whose count a new counter
// carries on: an outer repeat's counter (a lower id) starts a fresh count,
// and so does the marker of the current recursion, which separates the
// counters of different recursion levels. True when a count was taken over.
bool backtracking_matcher::search_counter(repeat_counter& counter, std::int32_t id,
                                          const recursion_frame* current) const noexcept {
  const repeat_counter* c = counter.previous;
  if (c != nullptr && c->id >= 0 && c->id < id) return false;
  const std::int32_t marker = current != nullptr ? -current->group - 2 : -1;
  for (; c != nullptr; c = c->previous) {
    if (c->id == id) {
      counter.count = c->count;
      counter.start = c->start;
      return true;
    }
    if (current != nullptr && c->id == marker) return false;
  }
  return false;
}

void backtracking_matcher::push_marker_counter(std::int32_t group, const recursion_frame* current) {
  const std::int32_t id = -group - 2;
  repeat_counter_record& r =
      push<repeat_counter_record>(record_kind::repeat_counter, repeat_counter{counter_head_, id, 0, position_});
  counter_head_ = &r.counter;
  search_counter(r.counter, id, current);
  r.counter.start = position_;
}

// An iteration that pushes no record; with a fused body, the iterations
// after it that would push none either run here too.
bool backtracking_matcher::enter_body(const repeat_state* s, repeat_counter& counter) {
  ++counter.count;
  current_state_ = s->next.pointer;
  const fused_body* body = s->fused;
  if (body != nullptr && (body->group_icase < 0 || (body->group_icase != 0) == ignore_case_))
    run_fused_iterations(s, *body, counter);
  return true;
}

// Runs iterations while each one's path passes whole and the repeat, back at
// its state, would start the next without a record (it has no way out there,
// or must iterate): the state loop would then only have walked the path. Each
// iteration adds the states the loop would have visited. Stops with
// current_state_ where the loop takes over: the body when the path at
// position_ does not pass (the loop then fails it the same way), the repeat
// when it would push or leave.
void backtracking_matcher::run_fused_iterations(const repeat_state* s, const fused_body& body,
                                                repeat_counter& counter) {
  const char* p = position_;
  std::uint64_t count = counter.count;
  std::int64_t states = 0;
  const std::uint8_t as_is = ignore_case_ ? 0 : fused_entry::passes_as_is;
  for (;;) {
    if (p == range_last_) break;
    const std::uint8_t entry = body.item_of[static_cast<unsigned char>(*p)];
    const std::uint8_t item = entry & fused_entry::item_mask;
    if (item == 0) break;
    const fused_item& path = body.items[item - 1];
    const char* end = (entry & as_is) != 0 ? p + 1 : pass_fused_item(path, p);
    if (end == nullptr || end == p) break;
    states += path.states;
    // A stretch of characters where the repeat can only iterate and each path
    // passes without a test: one table lookup per iteration.
    if (as_is != 0) {
      const std::uint64_t room = count < s->max ? s->max - count : 0;
      const std::uint64_t left = static_cast<std::uint64_t>(range_last_ - end);
      const char* const stop = end + static_cast<std::ptrdiff_t>(room < left ? room : left);
      const char* q = end;
      while (q != stop) {
        const std::uint8_t steady = body.steady_states[static_cast<unsigned char>(*q)];
        if (steady == 0) break;
        states += steady;
        ++q;
      }
      if (q != end) {
        count += static_cast<std::uint64_t>(q - end);
        p = q - 1;
        end = q;
      }
    }
    const std::uint8_t bits = path_bits(s, end, range_last_);
    const bool take = (bits & first_map_bits::next_path) != 0;
    const bool alt = (bits & first_map_bits::target_path) != 0;
    if (!take || count >= s->max || (alt && count >= s->min)) {
      position_ = end;
      current_state_ = s;
      counter.start = p;
      counter.count = count;
      state_count_ += states;
      return;
    }
    ++states;  // the repeat's own visit
    ++count;
    p = end;
  }
  position_ = p;
  counter.start = p;
  counter.count = count;
  state_count_ += states;
}

// The end of the characters the path's tests accept from p, or null.
const char* backtracking_matcher::pass_fused_item(const fused_item& path, const char* p) const {
  for (std::uint32_t i = 0; i < path.test_count; ++i) {
    const state* test = path.tests[i];
    switch (test->kind) {
      case state_kind::byte_set: {
        const std::uint8_t* map = as<byte_set_state>(test)->map;
        if (p == range_last_) return nullptr;
        if (map[static_cast<unsigned char>(traits_->translate(*p, ignore_case_))] == 0) return nullptr;
        ++p;
        break;
      }
      case state_kind::any_char:
        if (p == range_last_ || !passes_dot(*p, as<any_char_state>(test)->newline_mode)) return nullptr;
        ++p;
        break;
      default: {
        const literal_state* literal = as<literal_state>(test);
        const char* chars = literal_chars(literal);
        for (std::uint32_t k = 0; k < literal->length; ++k, ++p) {
          if (p == range_last_ || traits_->translate(*p, ignore_case_) != chars[k]) return nullptr;
        }
        break;
      }
    }
  }
  return p;
}

bool backtracking_matcher::unwind_lazy_repeat_step() {
  const alternative_record& r = stack_.top<alternative_record>();
  position_ = r.position;
  current_state_ = r.resume;
  ++counter_head_->count;
  stack_.pop<alternative_record>();
  return false;
}

bool backtracking_matcher::is_fast_dot(const repeat_state* s) const noexcept {
  if (s->kind != state_kind::repeat_any_char || has(match_flags::dot_skips_nul)) return false;
  return (as<any_char_state>(s->next.pointer)->newline_mode & dot_newline_mask_) != 0;
}

bool backtracking_matcher::passes_single(const repeat_state* s, const char* at) const {
  const state* body = s->next.pointer;
  switch (s->kind) {
    case state_kind::repeat_any_char: return passes_dot(*at, as<any_char_state>(body)->newline_mode);
    case state_kind::repeat_literal_char:
      return traits_->translate(*at, ignore_case_) == literal_chars(as<literal_state>(body))[0];
    case state_kind::repeat_byte_set:
      return as<byte_set_state>(body)->map[static_cast<unsigned char>(traits_->translate(*at, ignore_case_))] != 0;
    default: return class_set_test(*pattern_, as<class_set_state>(body), at, range_last_, ignore_case_) != at;
  }
}

bool backtracking_matcher::unwind_greedy_single() {
  if (has(match_flags::accept_partial) && position_ == range_last_) partial_seen_ = true;
  single_repeat_record& r = stack_.top<single_repeat_record>();
  const repeat_state* s = r.repeat;
  std::uint64_t count = r.count;
  const char* p = r.position;
  do {
    --p;
    --count;
    ++state_count_;
  } while (count > s->min && !can_continue(s, p));
  if (count == s->min) {
    stack_.pop<single_repeat_record>();
    if (!can_continue(s, p)) return true;
  } else {
    r.count = count;
    r.position = p;
  }
  position_ = p;
  current_state_ = s->target.pointer;
  return false;
}

bool backtracking_matcher::unwind_lazy_single(bool fast_dot) {
  single_repeat_record& r = stack_.top<single_repeat_record>();
  const repeat_state* s = r.repeat;
  std::uint64_t count = r.count;
  position_ = r.position;
  for (;;) {
    if (position_ == range_last_) {
      stack_.pop<single_repeat_record>();
      if (has(match_flags::accept_partial) && position_ != search_start_) partial_seen_ = true;
      if ((s->can_be_empty & first_map_bits::target_path) == 0) return true;
      current_state_ = s->target.pointer;
      return false;
    }
    if (!fast_dot && !passes_single(s, position_)) {
      stack_.pop<single_repeat_record>();
      return true;
    }
    ++position_;
    ++count;
    ++state_count_;
    // A bounded run has not tried the positions past its bound, so only an
    // unbounded one may move the next attempt's start along.
    if (s->leading && s->max == unbounded_repeat) restart_ = position_;
    if (count == s->max) {
      stack_.pop<single_repeat_record>();
      if (!can_continue(s, position_)) return true;
      current_state_ = s->target.pointer;
      return false;
    }
    if (can_continue(s, position_)) {
      r.count = count;
      r.position = position_;
      current_state_ = s->target.pointer;
      return false;
    }
  }
}

}  // namespace re_detail
}  // namespace ostrel
