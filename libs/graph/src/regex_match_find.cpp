// find_match: one search with a compiled pattern through a
// backtracking_matcher that lives for this call only, unless the first
// character decides the search at once: one that cannot begin a match, or one
// with which the pattern can only match empty, or unless the program is
// one-pass and needs no matcher at all. Declared in
// include/ostrel/regex/find_match.hpp; tested by tests/regex/match/.
#include "ostrel/regex/find_match.hpp"

#include "ostrel/regex/detail/match/backtracking_matcher.hpp"
#include "ostrel/regex/detail/match/one_pass.hpp"
#include "ostrel/regex/detail/match/search_setup.hpp"

namespace ostrel {

namespace {

// A search that may run one-pass: the outcomes the other searches reach by
// fails_on_first_char and matches_empty_at_first, read from the plan's
// route, else the run, and the matcher where the run cannot stand for it.
bool find_one_pass(const char* first, const char* last, match_results& results,
                   const std::shared_ptr<const re_detail::regex_pattern>& pattern, match_flag flags, const char* base) {
  const auto groups = static_cast<std::size_t>(pattern->mark_count);
  switch (re_detail::route_of(*pattern, first, last, flags, base)) {
    case re_detail::one_pass_route::fails: results.begin_search(groups, first, last, pattern); return false;
    case re_detail::one_pass_route::empty_match:
      re_detail::record_empty_match_at_first(results, groups, first, last, pattern);
      return true;
    case re_detail::one_pass_route::run: break;
  }
  const re_detail::one_pass_outcome outcome = re_detail::run_one_pass(first, last, results, pattern, flags, base);
  if (outcome != re_detail::one_pass_outcome::undecided) return outcome == re_detail::one_pass_outcome::match;
  return re_detail::backtracking_matcher::search(first, last, results, pattern, flags, base);
}

}  // namespace

bool find_match(const char* first, const char* last, match_results& results, const regex& re, match_flag flags,
                const char* base) {
  const auto& pattern = re.pattern();
  if (pattern && re_detail::may_run_one_pass(*pattern, flags)) return find_one_pass(first, last, results, pattern, flags, base);
  if (pattern && (pattern->flags & syntax_options::never_match) != 0) return false;
  if (re_detail::fails_on_first_char(pattern, first, last, flags)) {
    results.begin_search(re_detail::recorded_groups(*pattern, flags), first, last, pattern);
    return false;
  }
  if (re_detail::matches_empty_at_first(pattern, first, last, flags, base)) {
    re_detail::record_empty_match_at_first(results, re_detail::recorded_groups(*pattern, flags), first, last, pattern);
    return true;
  }
  return re_detail::backtracking_matcher::search(first, last, results, pattern, flags, base);
}

}  // namespace ostrel
