// The part of a search's set-up that needs no matcher: the search plan a
// pattern gets when its program is finished (the rules a search runs under,
// its start strategy, the flags it drops), how many groups a search's record
// holds, and whether the first character decides the search: the start map
// turns it away, or the plan says the pattern can only match empty there.
// find_match asks before it builds a matcher, so that the most common
// outcomes of an anchored search cost no more than the writes to the record.
// The matcher's own set-up uses the same functions. Tested by
// tests/regex/match/search_setup_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_SEARCH_SETUP_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_SEARCH_SETUP_HPP

#include <cstddef>
#include <cstdint>
#include <memory>

#include "error_codes.hpp"
#include "ostrel/regex/basic_regex_implementation.hpp"
#include "ostrel/regex/detail/match/search_plan.hpp"
#include "ostrel/regex/detail/program/state.hpp"
#include "ostrel/regex/match_flag.hpp"
#include "ostrel/regex/match_results.hpp"

namespace ostrel {
namespace re_detail {

// Fills the pattern's search plan (match/search_plan.cpp); called once its
// program is finished, when the syntax options, the start kind, the verbs and
// the start maps are known.
void plan_searches(regex_pattern& pattern) noexcept;

// The groups a search records: every capture group, or only the whole match
// under skip_captures.
inline std::size_t recorded_groups(const regex_pattern& pattern, match_flag flags) noexcept {
  return has_flag(flags, match_flags::skip_captures) ? 1 : static_cast<std::size_t>(pattern.mark_count);
}

// Whether the pattern's start map lets a match begin with c.
inline bool may_start_with(const regex_pattern& pattern, char c) noexcept {
  return (pattern.first_map[static_cast<unsigned char>(c)] &
          (first_map_bits::next_path | first_map_bits::target_path)) != 0;
}

// Searches that may begin only at the start of the range.
inline bool begins_only_at_first(start_strategy strategy) noexcept {
  return strategy == start_strategy::here_only || strategy == start_strategy::text_start;
}

// True when a new search under first-match rules may begin only at first and
// the start map rules out the character there. No state would run, so the
// search fails and all it does is reset the record (begin_search). Under
// POSIX rules, or when continuing, the set-up writes more than that, so those
// searches are left to the matcher, and so is an empty or failed pattern,
// whose error the matcher reports. Inline, and the start map tested first:
// every search asks, and most go on to a matcher.
inline bool fails_on_first_char(const std::shared_ptr<const regex_pattern>& pattern, const char* first,
                                const char* last, match_flag flags) noexcept {
  if (first == last || !pattern || may_start_with(*pattern, *first)) return false;
  const regex_pattern& p = *pattern;
  const match_flag f = p.plan.search_flags(flags);
  return p.status == error_codes::ok && !has_flag(f, match_flags::continue_search | match_flags::posix_rules) &&
         begins_only_at_first(p.plan.strategy_for(f));
}

// True when a new search is bound to match empty at first: the plan says so
// for the character there, the search starts at the text start (first is
// the base, so \A holds) and its flags change nothing of what the matcher
// would do: pass \A, fail every way into the repeat's body, leave the
// repeat and end the match where it began, with no capture taken and a few
// states visited, far below any bound. The flags let through are the rule
// set named (Perl), one attempt, and no captures recorded.
inline bool matches_empty_at_first(const std::shared_ptr<const regex_pattern>& pattern, const char* first,
                                   const char* last, match_flag flags, const char* base) noexcept {
  if (first == last || first != base || !pattern) return false;
  const regex_pattern& p = *pattern;
  if (p.plan.empty_match_chars[static_cast<unsigned char>(*first)] == 0) return false;
  constexpr match_flag harmless = match_flags::perl_rules | match_flags::anchor_at_start | match_flags::skip_captures;
  return p.status == error_codes::ok && (p.plan.search_flags(flags) & ~harmless) == 0;
}

// Writes a match of [first, end) into a record whose prefix and suffix were
// reset for a search of [first, last) and whose captures this match wrote
// (begin_search, restart_search or restart_keeping_groups): the whole match,
// the empty prefix, the suffix the rest of the range and the null entry, as
// the matcher's end of the program writes them.
inline void record_match(match_results& results, const char* first, const char* end, const char* last) noexcept {
  results.prefix().end = first;
  results.group(0) = submatch{first, end, true};
  results.suffix().begin = end;
  results.suffix().matched = end != last;
  results.null_entry() = submatch{end, end, false};
  results.mark_set();
}

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_SEARCH_SETUP_HPP
