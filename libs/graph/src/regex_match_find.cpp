// find_match: one search with a compiled pattern through a
// backtracking_matcher that lives for this call only. Declared in
// include/ostrel/regex/find_match.hpp; tested by tests/regex/match/.
#include "ostrel/regex/find_match.hpp"

#include "ostrel/regex/detail/match/backtracking_matcher.hpp"

namespace ostrel {

bool find_match(const char* first, const char* last, match_results& results, const regex& re, match_flag flags,
                const char* base) {
  const auto& pattern = re.pattern();
  if (pattern && (pattern->flags & syntax_options::never_match) != 0) return false;
  re_detail::backtracking_matcher matcher(first, last, results, pattern, flags, base);
  return matcher.find();
}

}  // namespace ostrel
