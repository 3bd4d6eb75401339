// find_match: the pattern engine's one search. It looks for the first match
// of a compiled pattern inside [first, last) and reports it in a
// match_results record; base is the earliest position that tests of the
// preceding character and look-behinds may read. Tested by
// tests/regex/match/.
#ifndef OSTREL_REGEX_FIND_MATCH_HPP
#define OSTREL_REGEX_FIND_MATCH_HPP

#include "ostrel/regex/match_flag.hpp"
#include "ostrel/regex/match_results.hpp"
#include "ostrel/regex/pattern_handle.hpp"

namespace ostrel {

// True when a match (or, with accept_partial, a partial match) was found.
// Throws std::invalid_argument for an empty or failed pattern, regex_error
// with code 18 or 19 when the search exceeds its time or memory bound.
bool find_match(const char* first, const char* last, match_results& results, const regex& re, match_flag flags,
                const char* base);

}  // namespace ostrel

#endif  // OSTREL_REGEX_FIND_MATCH_HPP
