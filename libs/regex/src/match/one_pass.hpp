// One-pass searches.
//
// A one-pass program is one that a search can run through the text once,
// never going back. At each choice (an alternation, a repeat) the next
// character leaves a single way that can still succeed. Any other way is
// ruled out by that character, or fails at once when the matcher tries it,
// so leaving it out changes no answer. Such a search needs none of the
// matcher's stack, counters or unwinding. The DOT reader's token patterns,
// all but the HTML tag, are such programs, and for them the matcher's fixed
// cost per search outweighs the match itself.
//
// \A[a-z]+=\d+ qualifies: letters, the = and digits never overlap, so at
// every character there is one thing to do. \A(?:a|ab)c does not: on an a
// both alternatives go on, and on the text abc the run would learn only at
// the b that it took the wrong one.
//
// Three files share the work. The check (one_pass_check.cpp) decides whether
// a program qualifies. The plan (one_pass_plan.cpp) builds the steps a run
// reads, and how far a run may read and still stand for the matcher.
// plan_one_pass does both, once, when the program is finished. The run
// (one_pass.cpp) serves a search whose flags change nothing it assumes.
// Tested by tests/regex/match/one_pass_test.cpp against the matcher.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_HPP

#include <memory>

#include "error_codes.hpp"
#include "ostrel/regex/basic_regex_implementation.hpp"
#include "ostrel/regex/match_flag.hpp"
#include "ostrel/regex/match_results.hpp"

namespace ostrel {
namespace re_detail {

// Sets the pattern's plan.one_pass and plan.one_pass_reach.
void plan_one_pass(regex_pattern& pattern) noexcept;

enum class one_pass_outcome {
  no_match,   // the record holds what the matcher leaves after a failed search
  match,      // the record holds the matcher's match
  undecided,  // the run read too far to stand for the matcher; the search is the matcher's
};

// Whether a search with these flags may be run one-pass: a one-pass program
// searched under first-match rules with no other flag but
// previous_char_available, which the run's ^ and $ read as the matcher does.
// A one-pass program's searches run under those rules unless they name
// others, and drop no flag (plan_one_pass admits no other), so the flags
// given are the flags searched with, perl_rules aside.
inline bool may_run_one_pass(const regex_pattern& pattern, match_flag flags) noexcept {
  constexpr match_flag allowed = match_flags::perl_rules | match_flags::previous_char_available;
  return pattern.plan.one_pass && pattern.status == error_codes::ok && (flags & ~allowed) == 0;
}

// The plan's route for a search that may_run_one_pass allows.
inline one_pass_route route_of(const regex_pattern& pattern, const char* first, const char* last, match_flag flags,
                               const char* base) noexcept {
  if (first == last) return one_pass_route::run;
  const one_pass_route route = pattern.plan.one_pass_routes[static_cast<unsigned char>(*first)];
  const bool at_text_start = first == base && !has_flag(flags, match_flags::previous_char_available);
  return route != one_pass_route::empty_match || at_text_start ? route : one_pass_route::run;
}

// The search of [first, last) as the matcher would do it, for a pattern and
// flags that may_run_one_pass allows.
one_pass_outcome run_one_pass(const char* first, const char* last, match_results& results,
                              const std::shared_ptr<const regex_pattern>& pattern, match_flag flags,
                              const char* base);

// find_match's search for such a pattern and flags: the run's answer, or the
// matcher's where the run is undecided. One call, so that a run costs
// find_match a jump.
bool search_one_pass(const char* first, const char* last, match_results& results,
                     const std::shared_ptr<const regex_pattern>& pattern, match_flag flags, const char* base);

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_HPP
