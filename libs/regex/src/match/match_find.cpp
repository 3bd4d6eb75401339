// find_match: one search with a compiled pattern through a
// backtracking_matcher that lives for this call only, unless the first
// character decides the search at once: one that cannot begin a match, or one
// with which the pattern can only match empty, or unless the program is
// one-pass and needs no matcher at all. Declared in
// include/ostrel/regex/find_match.hpp; tested by tests/regex/match/.
#include "ostrel/regex/find_match.hpp"

#include "match/backtracking_matcher.hpp"
#include "match/one_pass.hpp"
#include "match/search_setup.hpp"

namespace ostrel {

namespace {

using pattern_pointer = std::shared_ptr<const re_detail::regex_pattern>;

// The outcomes below are out of line, and find_match only jumps to them, so
// that it saves no registers: the one-pass searches, the most common ones,
// are a few tests there and a jump.

// The record of a search its first character decides (failed, or matched
// empty at first), for a record not yet sized for the pattern it holds. Out
// of line, so that the searches that reuse their record, most of them, reset
// it in place and save no registers for a vector's growth or a pattern's
// sharing. measured: the token search 1-2 % faster.
[[gnu::noinline]] bool record_decided_anew(const char* first, const char* last, match_results& results,
                                           const pattern_pointer& pattern, std::size_t groups, bool matched) {
  results.begin_search(groups, first, last, pattern);
  if (matched) re_detail::record_match(results, first, first, last);
  return matched;
}

[[gnu::noinline]] bool fail_at_first_char(const char* first, const char* last, match_results& results,
                                          const pattern_pointer& pattern, match_flag flags) {
  const std::size_t groups = re_detail::recorded_groups(*pattern, flags);
  if (!results.holds(groups, pattern))
    return record_decided_anew(first, last, results, pattern, groups, false);
  results.restart_search(first, last);
  return false;
}

// The record as the matcher's attempt at first and the end of the program
// there would write it: the whole match empty at first, the prefix empty, the
// suffix the rest of the range.
[[gnu::noinline]] bool match_empty_at_first(const char* first, const char* last, match_results& results,
                                            const pattern_pointer& pattern, match_flag flags) {
  const std::size_t groups = re_detail::recorded_groups(*pattern, flags);
  if (!results.holds(groups, pattern))
    return record_decided_anew(first, last, results, pattern, groups, true);
  results.restart_search(first, last);
  re_detail::record_match(results, first, first, last);
  return true;
}

// A search the one-pass run does not serve.
[[gnu::noinline]] bool search_without_one_pass(const char* first, const char* last, match_results& results,
                                               const pattern_pointer& pattern, match_flag flags, const char* base) {
  if (pattern && (pattern->flags & syntax_options::never_match) != 0) return false;
  if (re_detail::fails_on_first_char(pattern, first, last, flags))
    return fail_at_first_char(first, last, results, pattern, flags);
  if (re_detail::matches_empty_at_first(pattern, first, last, flags, base))
    return match_empty_at_first(first, last, results, pattern, flags);
  return re_detail::backtracking_matcher::search(first, last, results, pattern, flags, base);
}

}  // namespace

bool find_match(const char* first, const char* last, match_results& results, const regex& re, match_flag flags,
                const char* base) {
  const pattern_pointer& pattern = re.pattern();
  if (!pattern || !re_detail::may_run_one_pass(*pattern, flags))
    return search_without_one_pass(first, last, results, pattern, flags, base);
  // The plan's route stands for fails_on_first_char and matches_empty_at_first.
  switch (re_detail::route_of(*pattern, first, last, flags, base)) {
    case re_detail::one_pass_route::fails: return fail_at_first_char(first, last, results, pattern, flags);
    case re_detail::one_pass_route::empty_match: return match_empty_at_first(first, last, results, pattern, flags);
    case re_detail::one_pass_route::run: break;
  }
  return re_detail::search_one_pass(first, last, results, pattern, flags, base);
}

}  // namespace ostrel
