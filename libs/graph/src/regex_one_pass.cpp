// One-pass programs: which programs qualify, and the run that stands for the
// matcher on them. Declared in include/ostrel/regex/detail/match/one_pass.hpp;
// tested by tests/regex/match/one_pass_test.cpp.
//
// A program qualifies when every state it can reach is one of: a capturing
// or non-capturing group's open or close without case folding, a literal, a
// byte set, a set of single characters, any_char, \A, a jump, the program
// end, and
//  - a branch whose two ways never both match empty at the range end, and
//    whose second way is dead (below) on every character with which its
//    first map lets both ways on;
//  - a greedy single-character repeat (of a literal character, a byte set,
//    a set of single characters or any_char) whose way out is ruled out by
//    the repeat's first map or dead on every character the body takes, or
//    whose way out is bound to succeed (below);
//  - a generic repeat whose body cannot match empty and holds no generic
//    repeat, and whose body and way out never share a first character, or
//    whose way out is bound to succeed and whose body captures nothing.
// A way is dead on a character when it fails on it before consuming it or
// writing anything failing leaves behind (fails_at_once). A way out is bound
// to succeed when it passes only group closes, jumps and repeats allowed no
// iteration on its way to the program end: its first map holds every
// character, so each such repeat either leaves or iterates with its way out
// kept, and nothing on it can fail but an iteration.
//
// The run takes the matcher's own path. Where the matcher keeps another way
// for later, that way is ruled out (the matcher never resumes it), dead (it
// resumes it and turns back at once), or a greedy repeat's way out that is
// bound to succeed. The run keeps the newest of those as its fallback: every
// record above it is a dead way, a given-back character on which the way out
// is dead, or a restore record of a body that captures nothing, so the
// matcher resumes exactly that way, and from there it cannot fail again but
// in a newer iteration that keeps a newer fallback.
//
// Why no such run can meet the matcher's bounds. Let P be the program's
// states (a single-character repeat's body counted), G its generic repeats,
// D the most states any dead way it relies on takes to fail, and m the
// characters the run read past its start. The matcher's path is the run's
// path in at most G + 1 stretches (a fallback leads to the way out of a
// later repeat each time), each consuming at most m characters and passing
// each state at most once between two of them (a generic repeat's body
// consumes): at most (G + 1)P(m + 1) visits. Besides those it resumes at most
// one dead way per visit, and gives back at most (G + 1)m characters, each one
// visit and a dead way. So it visits at most (G + 1)(P + 1)(D + 1)(m + 1)
// states. The plan admits a program only when K = (G + 1)(P + 1)(D + 1) is at
// most half the bound's floor of 100000, and when K is at most L^2 (L the
// pattern's length) too, then with m <= n, K(m + 1) <= L^2.n + 100000, the
// least bound of any search: error 18 cannot occur, whatever the run read.
// Otherwise one_pass_reach is at most 100000 / K - 1, so that K(m + 1) stays
// within the floor. The stack holds at most 2P(m + 1) + D + 2 records (two
// per visit on the way from the start, a dead way, the bottom and the run
// loop's stop); one_pass_reach is the largest m (or less) for which that many
// of the largest record fit in the matcher's blocks, allowing each block a
// link and an unused tail of one record, so error 19 cannot occur either. A
// run that reads further is undecided and the matcher searches instead.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ostrel/regex/detail/limits.hpp"
#include "ostrel/regex/detail/match/one_pass.hpp"
#include "ostrel/regex/detail/match/stack_records.hpp"
#include "ostrel/regex/detail/program/class_set_test.hpp"

namespace ostrel {
namespace re_detail {

namespace {

constexpr std::uint8_t both_paths = first_map_bits::next_path | first_map_bits::target_path;

bool is_line_break(unsigned char c) { return c == '\n' || c == '\f' || c == '\r'; }

// The records the matcher pushes on a one-pass program, the largest first.
constexpr std::uint64_t largest_record =
    std::max({sizeof(alternative_record), sizeof(saved_group_record), sizeof(repeat_counter_record),
              sizeof(single_repeat_record), sizeof(bare_record), sizeof(block_link_record)});

bool is_single_repeat(state_kind kind) {
  return kind == state_kind::repeat_any_char || kind == state_kind::repeat_literal_char ||
         kind == state_kind::repeat_byte_set || kind == state_kind::repeat_class_set;
}

bool is_capturing_group(const state* s) {
  return (s->kind == state_kind::group_open || s->kind == state_kind::group_close) &&
         as<group_state>(s)->index > 0;
}

// No character and no range end lets both ways of s on.
bool ways_are_disjoint(const branch_state* s) {
  if ((s->can_be_empty & both_paths) == both_paths) return false;
  for (unsigned c = 0; c < 256; ++c)
    if ((s->first_map[c] & both_paths) == both_paths) return false;
  return true;
}

// The path from s passes only group closes, jumps and repeats allowed no
// iteration to the program end.
bool bound_to_succeed(const state* s) {
  for (std::size_t steps = 0; s != nullptr && steps < 64; ++steps) {
    switch (s->kind) {
      case state_kind::program_end: return true;
      case state_kind::group_close:
        if (as<group_state>(s)->index < 0) return false;
        s = s->next.pointer;
        break;
      case state_kind::jump: s = as<jump_state>(s)->target.pointer; break;
      default:
        if (!is_repeat_kind(s->kind) || as<repeat_state>(s)->min != 0) return false;
        s = as<jump_state>(s)->target.pointer;
        break;
    }
  }
  return false;
}

// Whether the set of single characters s takes the character at p.
bool set_takes(const regex_pattern& pattern, const state* s, const char* p, const char* last) {
  return class_set_test(pattern, as<class_set_state>(s), p, last, false) != p;
}

// Whether a search with no flags lets the body of the single-character
// repeat s take the character at p.
bool body_takes(const regex_pattern& pattern, const repeat_state* s, const char* p, const char* last) {
  const state* body = s->next.pointer;
  const auto c = static_cast<unsigned char>(*p);
  switch (s->kind) {
    case state_kind::repeat_class_set: return set_takes(pattern, body, p, last);
    case state_kind::repeat_literal_char:
      return static_cast<unsigned char>(literal_chars(as<literal_state>(body))[0]) == c;
    case state_kind::repeat_byte_set: return as<byte_set_state>(body)->map[c] != 0;
    default: return !is_line_break(c) || as<any_char_state>(body)->newline_mode != newline_modes::never;
  }
}

// The states a walk from `from` reaches without passing `stop`, each once:
// a single-character repeat goes on at its way out (its body is tested in
// place), a jump at its target, a branch or generic repeat at both ways.
std::vector<const state*> reachable_states(const state* from, const state* stop) {
  std::vector<const state*> found;
  std::vector<const state*> pending{from};
  while (!pending.empty()) {
    const state* s = pending.back();
    pending.pop_back();
    if (s == nullptr || s == stop || std::find(found.begin(), found.end(), s) != found.end()) continue;
    found.push_back(s);
    switch (s->kind) {
      case state_kind::program_end: break;
      case state_kind::jump: pending.push_back(as<jump_state>(s)->target.pointer); break;
      case state_kind::branch:
      case state_kind::repeat:
        pending.push_back(s->next.pointer);
        pending.push_back(as<jump_state>(s)->target.pointer);
        break;
      default:
        pending.push_back(is_single_repeat(s->kind) ? as<jump_state>(s)->target.pointer : s->next.pointer);
        break;
    }
  }
  return found;
}

// The budget of one dead-way walk (fails_at_once), in states looked at.
constexpr std::size_t dead_way_budget = 64;

// Decides whether every state of a program qualifies, and measures the
// longest dead way it relies on: the states the matcher visits when it
// resumes such a way, which the bound on its visits must allow for.
class one_pass_check {
 public:
  explicit one_pass_check(const regex_pattern& pattern) : pattern_(pattern) {}

  bool qualifies(const state* s) {
    switch (s->kind) {
      case state_kind::group_open:
      case state_kind::group_close: {
        const auto* g = as<group_state>(s);
        return g->index >= 0 && !g->icase;
      }
      case state_kind::literal:
      case state_kind::byte_set:
      case state_kind::any_char:
      case state_kind::text_start:
      case state_kind::jump:
      case state_kind::program_end: return true;
      case state_kind::class_set: return as<class_set_state>(s)->singles_only;
      case state_kind::branch: return branch_qualifies(as<branch_state>(s));
      case state_kind::repeat: return generic_repeat_qualifies(as<repeat_state>(s));
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set: return single_repeat_qualifies(as<repeat_state>(s));
      default: return false;
    }
  }
  std::uint64_t longest_dead_way() const noexcept { return longest_dead_way_; }

 private:
  // Where a character lets both ways of the branch on, the matcher takes the
  // first and keeps the second for later: that one must be dead on it.
  bool branch_qualifies(const branch_state* s) {
    if ((s->can_be_empty & both_paths) == both_paths) return false;
    for (unsigned c = 0; c < 256; ++c) {
      if ((s->first_map[c] & both_paths) == both_paths && !is_dead_way(s->target.pointer, static_cast<char>(c)))
        return false;
    }
    return true;
  }
  // A character the repeat gives back is one its body took: the way out must
  // be ruled out on it by the repeat's first map (the matcher does not try
  // it) or be dead on it (the matcher tries it and turns back).
  bool single_repeat_qualifies(const repeat_state* s) {
    if (!s->greedy) return false;
    if (s->kind == state_kind::repeat_class_set && !as<class_set_state>(s->next.pointer)->singles_only) return false;
    if (bound_to_succeed(s->target.pointer)) return true;
    for (unsigned c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      if (!body_takes(pattern_, s, &ch, &ch + 1) || (s->first_map[c] & first_map_bits::target_path) == 0) continue;
      if (!is_dead_way(s->target.pointer, ch)) return false;
    }
    return true;
  }
  bool generic_repeat_qualifies(const repeat_state* s) const {
    if ((s->can_be_empty & first_map_bits::next_path) != 0) return false;
    const std::vector<const state*> body = reachable_states(s->next.pointer, s);
    auto nested = [](const state* b) { return b->kind == state_kind::repeat; };
    if (std::any_of(body.begin(), body.end(), nested)) return false;
    if (ways_are_disjoint(s)) return true;
    return bound_to_succeed(s->target.pointer) && std::none_of(body.begin(), body.end(), is_capturing_group);
  }
  bool is_dead_way(const state* s, char c) {
    std::size_t steps = dead_way_budget;
    if (!fails_at_once(s, c, steps)) return false;
    longest_dead_way_ = std::max<std::uint64_t>(longest_dead_way_, dead_way_budget - steps);
    return true;
  }
  // Whether the way from s is dead on the character c: it fails before it
  // consumes c or writes anything that failing leaves behind. It passes only
  // states that write nothing (non-capturing group ends, jumps); a literal
  // or a set decides on c, a single-character repeat that must take a
  // character by its body, a generic repeat by its first map (with neither
  // way open on c the matcher turns back there), and a branch when each way
  // its map lets on is dead itself. Anything else may go on. Every state
  // looked at spends one of `steps`.
  bool fails_at_once(const state* s, char c, std::size_t& steps) const {
    const auto byte = static_cast<unsigned char>(c);
    for (; s != nullptr && steps != 0;) {
      --steps;
      switch (s->kind) {
        case state_kind::group_open:
        case state_kind::group_close:
          if (as<group_state>(s)->index != group_index::non_capturing) return false;
          s = s->next.pointer;
          break;
        case state_kind::jump: s = as<jump_state>(s)->target.pointer; break;
        case state_kind::literal: {
          const auto* l = as<literal_state>(s);
          return l->length != 0 && literal_chars(l)[0] != c;
        }
        case state_kind::byte_set: return as<byte_set_state>(s)->map[byte] == 0;
        case state_kind::class_set: return !set_takes(pattern_, s, &c, &c + 1);
        case state_kind::repeat: return (as<branch_state>(s)->first_map[byte] & both_paths) == 0;
        case state_kind::branch: {
          const auto* b = as<branch_state>(s);
          const std::uint8_t bits = b->first_map[byte];
          return ((bits & first_map_bits::next_path) == 0 || fails_at_once(b->next.pointer, c, steps)) &&
                 ((bits & first_map_bits::target_path) == 0 || fails_at_once(b->target.pointer, c, steps));
        }
        default: {
          const bool must_take = is_single_repeat(s->kind) && as<repeat_state>(s)->min > 0;
          return must_take && !body_takes(pattern_, as<repeat_state>(s), &c, &c + 1);
        }
      }
    }
    return false;
  }

  const regex_pattern& pattern_;
  std::uint64_t longest_dead_way_ = 0;  // the most states any dead way relied on takes
};

// The furthest a run may read and still stand for the matcher (see the
// proof above), for a program of `states` states, `repeats` generic repeats
// and dead ways of at most `dead_way` states; 0 with the program refused.
std::uint64_t reach_for(std::uint64_t states, std::uint64_t repeats, std::uint64_t dead_way,
                        std::uint64_t pattern_length) {
  const std::uint64_t length = pattern_length == 0 ? 1 : pattern_length;
  const std::uint64_t visits_per_char = (repeats + 1) * (states + 1) * (dead_way + 1);
  const auto floor = static_cast<std::uint64_t>(state_limit_floor);
  if (visits_per_char > floor / 2) return 0;
  const std::uint64_t records_per_block = stack_block_size / largest_record - 2;
  const std::uint64_t capacity = max_extra_stack_blocks * records_per_block;
  const std::uint64_t fixed = dead_way + 2;
  if (capacity <= fixed + 4 * states) return 0;
  const std::uint64_t stack_reach = (capacity - fixed) / (2 * states) - 1;
  if (visits_per_char <= length * length) return stack_reach;
  return std::min(stack_reach, floor / visits_per_char - 1);
}

// One search along the single way a one-pass program allows.
class one_pass_run {
 public:
  one_pass_run(const regex_pattern& pattern, const char* first, const char* last, const char* base,
               match_results& results)
      : pattern_(pattern),
        first_(first),
        last_(last),
        base_(base),
        position_(first),
        furthest_(first),
        results_(results) {}

  // Runs from s; true when the program end was reached.
  bool run(const state* s) {
    while (s->kind != state_kind::program_end) {
      if (step(s)) continue;
      furthest_ = std::max(furthest_, position_);
      if (fallback_ == nullptr) return false;
      s = fallback_;
      position_ = fallback_position_;
      fallback_ = nullptr;
    }
    furthest_ = std::max(furthest_, position_);
    return true;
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
        if (is_line_break(c) && as<any_char_state>(test)->newline_mode == newline_modes::never) return false;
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
    if (static_cast<std::size_t>(last_ - position_) < length) return false;
    if (std::memcmp(position_, literal_chars(s), length) != 0) return false;
    position_ += length;
    return true;
  }
  void open_group(const group_state* s) {
    if (s->index > 0 && static_cast<std::size_t>(s->index) < results_.size())
      results_.group(static_cast<std::size_t>(s->index)).begin = position_;
  }
  void close_group(const group_state* s) {
    if (s->index <= 0 || static_cast<std::size_t>(s->index) >= results_.size()) return;
    submatch& entry = results_.group(static_cast<std::size_t>(s->index));
    entry.end = position_;
    entry.matched = true;
    results_.set_last_closed_group(s->index);
  }
  bool take_branch(const branch_state* s, const state*& next) const {
    const std::uint8_t bits = path_bits(s);
    if ((bits & first_map_bits::next_path) != 0) {
      next = s->next.pointer;
    } else if ((bits & first_map_bits::target_path) != 0) {
      next = s->target.pointer;
    } else {
      return false;
    }
    return true;
  }
  bool run_single(const repeat_state* s, const state*& next) {
    const std::uint64_t left = static_cast<std::uint64_t>(last_ - position_);
    const char* limit = position_ + static_cast<std::ptrdiff_t>(s->max < left ? s->max : left);
    const char* from = position_;
    while (position_ != limit && body_takes(pattern_, s, position_, last_)) ++position_;
    if (static_cast<std::uint64_t>(position_ - from) < s->min) return false;
    next = s->target.pointer;
    return true;
  }
  // The matcher's generic repeat, greedy or lazy, with its count; a greedy
  // iteration that leaves a way out bound to succeed keeps it as the fallback.
  bool run_repeat(const repeat_state* s, const state*& next) {
    if (s != active_repeat_) {
      active_repeat_ = s;
      count_ = 0;
    }
    if (s->fused != nullptr) run_steady_iterations(s, *s->fused);
    const std::uint8_t bits = path_bits(s);
    const bool take = (bits & first_map_bits::next_path) != 0;
    const bool out = (bits & first_map_bits::target_path) != 0;
    if (count_ >= s->min && (out || s->greedy)) {
      if (s->greedy && count_ < s->max && take) {
        if (out) {
          fallback_ = s->target.pointer;
          fallback_position_ = position_;
        }
      } else {
        next = s->target.pointer;
        return out;
      }
    } else if (!take || count_ >= s->max) {
      return false;
    }
    ++count_;
    next = s->next.pointer;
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
  }
  bool step(const state*& s) {
    switch (s->kind) {
      case state_kind::group_open: open_group(as<group_state>(s)); break;
      case state_kind::group_close: close_group(as<group_state>(s)); break;
      case state_kind::literal:
        if (!pass_literal(as<literal_state>(s))) return false;
        break;
      case state_kind::text_start:
        if (position_ != base_) return false;
        break;
      case state_kind::jump: s = as<jump_state>(s)->target.pointer; return true;
      case state_kind::branch: return take_branch(as<branch_state>(s), s);
      case state_kind::repeat: return run_repeat(as<repeat_state>(s), s);
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set: return run_single(as<repeat_state>(s), s);
      default:
        if (!passes(s)) return false;
        break;
    }
    s = s->next.pointer;
    return true;
  }

  const regex_pattern& pattern_;
  const char* first_;
  const char* last_;
  const char* base_;
  const char* position_;
  const char* furthest_;  // the furthest position a test read
  match_results& results_;
  const state* fallback_ = nullptr;  // the way out of a greedy iteration that is bound to succeed
  const char* fallback_position_ = nullptr;
  const repeat_state* active_repeat_ = nullptr;  // the generic repeat whose count_ this is
  std::uint64_t count_ = 0;
};

}  // namespace

void plan_one_pass(regex_pattern& pattern) noexcept {
  search_plan& plan = pattern.plan;
  plan.one_pass = false;
  if (pattern.first_state == nullptr || plan.ignore_case || pattern.has_recursions || pattern.has_cut_verbs ||
      plan.strategy != start_strategy::text_start || plan.default_rules != match_flags::perl_rules)
    return;
  std::vector<const state*> states;
  try {
    states = reachable_states(pattern.first_state, nullptr);
  } catch (...) {
    return;  // out of memory: the matcher serves every search
  }
  one_pass_check check(pattern);
  auto qualifies = [&](const state* s) { return check.qualifies(s); };
  if (!std::all_of(states.begin(), states.end(), qualifies)) return;
  auto count_of = [&](auto kind_test) {
    return static_cast<std::uint64_t>(std::count_if(states.begin(), states.end(), kind_test));
  };
  const std::uint64_t singles = count_of([](const state* s) { return is_single_repeat(s->kind); });
  const std::uint64_t repeats = count_of([](const state* s) { return s->kind == state_kind::repeat; });
  plan.one_pass_reach = reach_for(states.size() + singles, repeats, check.longest_dead_way(), pattern.text_length);
  plan.one_pass = plan.one_pass_reach != 0;
}

one_pass_outcome run_one_pass(const char* first, const char* last, match_results& results,
                              const std::shared_ptr<const regex_pattern>& pattern, const char* base) {
  const regex_pattern& p = *pattern;
  results.begin_search(static_cast<std::size_t>(p.mark_count), first, last, pattern);
  results.prefix().end = first;
  results.group(0).begin = first;
  one_pass_run run(p, first, last, base, results);
  const bool found = run.run(p.first_state);
  if (run.characters_read() > p.plan.one_pass_reach) return one_pass_outcome::undecided;
  if (!found) {
    results.reset_entries(static_cast<std::size_t>(p.mark_count), first, last);
    return one_pass_outcome::no_match;
  }
  const char* end = run.position();
  results.group(0) = submatch{first, end, true};
  results.suffix().begin = end;
  results.suffix().matched = end != last;
  results.null_entry() = submatch{end, end, false};
  results.mark_set();
  return one_pass_outcome::match;
}

}  // namespace re_detail
}  // namespace ostrel
