// find_match: one search with a compiled pattern through a
// backtracking_matcher that lives for this call only, unless the start map
// decides the search at once. Declared in
// include/ostrel/regex/find_match.hpp; tested by tests/regex/match/.
#include "ostrel/regex/find_match.hpp"

#include "ostrel/regex/detail/match/backtracking_matcher.hpp"
#include "ostrel/regex/detail/match/search_setup.hpp"

namespace ostrel {

namespace {

// Apart from the caller, so that a search decided at once does not pay for
// the matcher's frame.
[[gnu::noinline]] bool run_matcher(const char* first, const char* last, match_results& results,
                                   const std::shared_ptr<const re_detail::regex_pattern>& pattern, match_flag flags,
                                   const char* base) {
  re_detail::backtracking_matcher matcher(first, last, results, pattern, flags, base);
  return matcher.find();
}

}  // namespace

bool find_match(const char* first, const char* last, match_results& results, const regex& re, match_flag flags,
                const char* base) {
  const auto& pattern = re.pattern();
  if (pattern && (pattern->flags & syntax_options::never_match) != 0) return false;
  if (re_detail::fails_on_first_char(pattern, first, last, flags)) {
    results.begin_search(re_detail::recorded_groups(*pattern, flags), first, last, pattern);
    return false;
  }
  return run_matcher(first, last, results, pattern, flags, base);
}

}  // namespace ostrel
