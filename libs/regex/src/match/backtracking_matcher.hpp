// backtracking_matcher: runs a compiled program over a range of characters
// and finds the first match, under first-match (Perl) or leftmost-longest
// (POSIX) rules. It never recurses on the native stack for ordinary matching:
// every choice is a record on backtrack_stack, and failing pops records until
// one offers another way forward. Only atomic groups and look-around
// conditions nest run loops, at most max_run_nesting deep. One matcher serves
// one call of find_match.
//
// The set-up, the search strategies, the run loop and the unwinding live in
// match/match_matcher.cpp; the ordinary states in match/match_states.cpp; the
// repeats in match/match_repeats.cpp; look-around, atomic groups,
// conditionals, recursion and the verbs in match/match_control.cpp.
// Tested by tests/regex/match/.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACKING_MATCHER_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACKING_MATCHER_HPP

#include <cstdint>
#include <optional>
#include <vector>

#include "error_codes.hpp"
#include "ostrel/regex/basic_regex_implementation.hpp"
#include "limits.hpp"
#include "match/backtrack_stack.hpp"
#include "match/stack_records.hpp"
#include "ostrel/regex/match_flag.hpp"
#include "ostrel/regex/match_results.hpp"

namespace ostrel {
namespace re_detail {

// The complexity bound of a search over n characters with a pattern text of
// length characters: max(L*L*n + floor, min(n*n + floor, cap)), with n and L
// taken as 1 when 0, or the overflow fallback.
std::int64_t complexity_bound(std::uint64_t subject_length, std::uint64_t pattern_length) noexcept;

// One active recursion.
struct recursion_frame {
  std::int32_t group;        // the called group (0 for the whole pattern)
  const state* return_state;  // the state after the recurse_call
  match_results saved;       // the working result at the call
  const char* start;         // position at the call
};

class backtracking_matcher {
 public:
  // Throws std::invalid_argument when the pattern is missing or failed to compile.
  backtracking_matcher(const char* first, const char* last, match_results& results,
                       const std::shared_ptr<const regex_pattern>& pattern,
                       match_flag flags, const char* base);
  backtracking_matcher(const backtracking_matcher&) = delete;
  backtracking_matcher& operator=(const backtracking_matcher&) = delete;
  ~backtracking_matcher() = default;

  // The whole search; called once.
  bool find();

  // A search through a matcher that lives for this call only: find_match's
  // way in. The constructor, find and the strategies are compiled into it,
  // since their calls cost as much as a short search's whole set-up.
  static bool search(const char* first, const char* last, match_results& results,
                     const std::shared_ptr<const regex_pattern>& pattern, match_flag flags, const char* base);

 private:
  // Search strategies (match/match_matcher.cpp). search() compiles the
  // set-up, the strategies and the tear-down into itself; match_here, which
  // every strategy calls, and the rare continued search stay apart so that
  // it does not grow a copy of them for each caller.
  bool find_at_any_position();
  bool find_at_line_starts();
  bool find_at_word_starts();
  bool find_at_text_start();
  bool start_search();
  [[gnu::noinline]] bool continue_search();
  bool run_strategy();
  bool may_start(char c) const noexcept;
  [[gnu::noinline]] bool match_here();
  bool match_here_if_possible();
  void record_partial_match();
  bool run_states();
  bool exceeds_state_limit();  // computes the bound on first use
  bool unwind(bool have_match);
  bool unwind_record(bool have_match);
  void discard_records() noexcept;
  void fail_whole_attempt();
  [[noreturn]] void raise_error(std::int32_t code) const;

  template <class Record, class... Args>
  Record& push(Args&&... args) {
    if (!stack_.make_room(sizeof(Record))) raise_error(error_codes::stack_exhausted);
    return stack_.emplace<Record>(static_cast<Args&&>(args)...);
  }
  void push_bare(record_kind kind) { push<bare_record>(kind); }
  void push_alternative(const state* resume, const char* at, bool from_branch) {
    push<alternative_record>(record_kind::alternative, from_branch, resume, at);
  }

  // Ordinary states (match/match_states.cpp).
  bool run_state(const state* s);
  bool match_literal(const literal_state* s);
  bool match_line_start() const noexcept;
  bool match_line_end() const noexcept;
  bool match_any_char(const any_char_state* s);
  bool match_program_end();
  bool match_word_boundary() const noexcept;
  bool match_not_word_boundary() const noexcept;
  bool match_word_start() const noexcept;
  bool match_word_end() const noexcept;
  bool match_text_end_or_final_newline() const noexcept;
  bool match_back_reference(const back_reference_state* s);
  bool match_class_set(const class_set_state* s);
  bool match_byte_set(const byte_set_state* s);
  bool match_branch(const branch_state* s);
  bool match_group_open(const group_state* s);
  bool match_group_close(const group_state* s);
  bool close_group(const group_state* s);  // match_group_close, inlined into the run loop
  bool match_case_switch(const case_switch_state* s);
  bool is_word_char(char c) const noexcept;
  bool passes_dot(char c, std::uint8_t newline_mode) const noexcept;
  bool has(match_flag flag) const noexcept { return has_flag(flags_, flag); }
  bool at_base_without_previous() const noexcept;
  std::int32_t resolve_group(std::int32_t index) const;
  bool group_matched(std::int32_t index) const;
  void restore_group(const saved_group_record& r);
  void keep_captures_of_body(std::size_t mark);
  void undo_captures_of_body(std::size_t mark);

  // Repeats (match/match_repeats.cpp).
  static std::uint8_t path_bits(const branch_state* s, const char* at, const char* last) noexcept {
    if (at == last) return static_cast<std::uint8_t>(s->can_be_empty);
    return s->first_map[static_cast<unsigned char>(*at)];
  }
  bool can_continue(const repeat_state* s, const char* at) const noexcept;
  bool match_repeat(const repeat_state* s);
  bool enter_body(const repeat_state* s, repeat_counter& counter);
  void run_fused_iterations(const repeat_state* s, const fused_body& body, repeat_counter& counter);
  const char* pass_fused_item(const fused_item& path, const char* p) const;
  repeat_counter& find_counter(const repeat_state* s, bool& carried_over);
  bool search_counter(repeat_counter& counter, std::int32_t id, const recursion_frame* current) const noexcept;
  void push_marker_counter(std::int32_t group, const recursion_frame* current);
  bool match_single_repeat(const repeat_state* s);
  const char* run_single(const repeat_state* s, const char* from, std::uint64_t want) const;
  bool passes_single(const repeat_state* s, const char* at) const;
  bool is_fast_dot(const repeat_state* s) const noexcept;
  record_kind lazy_record_kind(const repeat_state* s) const noexcept;
  bool unwind_greedy_single();
  bool unwind_lazy_single(bool fast_dot);
  bool unwind_lazy_repeat_step();

  // Control constructs (match/match_control.cpp).
  bool match_look_around(const group_state* s);
  bool match_atomic_group(const group_state* s);
  bool match_conditional(const group_state* s);
  bool evaluate_condition(const condition_test_state* s) const;
  bool match_recurse_call(const recurse_call_state* s);
  bool return_from_recursion();
  bool return_at_program_end();
  bool match_accept();
  bool skip_to_group_close(std::int32_t group, bool close_it);
  bool match_cut(const cut_verb_state* s);
  bool unwind_assertion(bool have_match);
  bool unwind_past_verbs(bool have_match);
  bool unwind_cut(bool have_match);
  bool unwind_then(bool have_match);
  bool resume_alternative(bool have_match);
  bool unwind_recursion_entry(bool have_match);
  bool unwind_recursion_return(bool have_match);
  const recursion_frame* innermost_frame() const noexcept;

  // What the constructor sets from its arguments and the pattern's search plan.
  match_results& caller_results_;                  // the record the caller receives
  match_results* working_results_;                 // the record the states write
  const char* range_first_;                        // the range being searched
  const char* range_last_;
  const char* base_;                               // earliest position backward looks may read
  const std::shared_ptr<const regex_pattern>& pattern_;  // the pattern; the caller's handle keeps it alive
  const pattern_traits* traits_;                   // its traits
  match_flag flags_;                               // after the set-up's adjustments
  class_mask word_class_mask_;                     // which characters are word characters
  std::uint8_t dot_newline_mask_;                  // 2 when dot_skips_line_breaks is given, else 3
  bool ignore_case_;                               // the case mode in force
  bool posix_;                                     // posix_rules after the set-up
  bool capture_groups_;                            // no skip_captures
  bool then_verbs_;                                // the program has (*THEN): alternations mark their scopes

  // The state of a search, all of it zero (or empty) at the start, kept
  // together so that the constructor clears it with a few wide stores.
  const char* position_ = nullptr;                 // the current position
  const char* restart_ = nullptr;                  // where the next attempt may resume
  const char* attempt_start_ = nullptr;            // where the current attempt began
  const char* search_start_ = nullptr;             // where the current search began
  const state* current_state_ = nullptr;           // null: the end of a path was reached
  std::int64_t state_count_ = 0;                   // states visited in this search
  std::int32_t nesting_depth_ = 0;                 // active run loops
  std::int32_t open_assertions_ = 0;               // look-arounds whose body is running
  bool state_limit_known_ = false;                 // state_limit_ is this search's own bound
  bool partial_seen_ = false;                      // a path ran into the range end
  bool match_found_ = false;                       // the current attempt found a match
  bool in_atomic_ = false;                         // matching inside an atomic group
  bool attempted_ = false;                         // match_here ran at least once
  bool accept_pending_ = false;                    // (*ACCEPT) is leaving an atomic group
  bool unwind_result_ = false;                     // result carried through unwinding
  bool unwound_to_assertion_ = false;              // the last unwinding was stopped by an assertion record
  // The state of the control constructs: recursion frames, and the restore
  // records of captures made inside an atomic group or a look-around body,
  // popped when the body ended in a match; they go back on the stack once the
  // construct has succeeded, so that failing later still undoes those
  // captures. Both stay empty, and cost only their clearing, in a search
  // without such constructs.
  std::vector<recursion_frame> recursion_frames_;  // active recursions, innermost last
  std::vector<saved_group_record> kept_groups_;
  const then_verb_state* escaping_then_ = nullptr;  // a (*THEN) looking on for its alternation outside a run
  std::optional<match_results> posix_candidate_;   // scratch record under POSIX rules

  // The complexity bound. It starts as the smallest bound any search has and
  // is computed only once a search visits that many states, so that short
  // searches never pay for it.
  std::int64_t state_limit_ = state_limit_floor + 1;
  repeat_counter root_counter_{nullptr, -1, 0, nullptr};  // sentinel: id -1, count 0
  repeat_counter* counter_head_ = &root_counter_;  // the innermost repeat counter
  backtrack_stack stack_;                          // the records
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACKING_MATCHER_HPP
