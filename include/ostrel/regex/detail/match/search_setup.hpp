// The part of a search's set-up that needs no matcher: the rules the search
// runs under, how many groups its record holds, and whether the start map
// turns the search away on its first character. find_match asks the last
// question before it builds a matcher, so that the most common failure of an
// anchored search, a first character that cannot begin a match, costs no
// more than the reset of the record. The matcher's own set-up uses the same
// functions. Tested by tests/regex/match/search_setup_test.cpp.
#ifndef OSTREL_REGEX_DETAIL_MATCH_SEARCH_SETUP_HPP
#define OSTREL_REGEX_DETAIL_MATCH_SEARCH_SETUP_HPP

#include <cstddef>
#include <memory>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "ostrel/regex/detail/program/state.hpp"
#include "ostrel/regex/match_flag.hpp"

namespace ostrel {
namespace re_detail {

// Leftmost-longest (POSIX) rules: given by the caller, or chosen by the
// pattern's syntax when the caller names neither rule set: POSIX for the
// POSIX syntaxes and for Perl syntax without extensions, except for the basic
// syntax with dot_matches_newline and for plain text.
inline bool uses_posix_rules(const regex_pattern& pattern, match_flag flags) noexcept {
  if (has_flag(flags, match_flags::posix_rules)) return true;
  if (has_flag(flags, match_flags::perl_rules)) return false;
  const syntax_option options = pattern.flags;
  const syntax_option family = options & syntax_options::family_mask;
  if ((options & (syntax_options::family_mask | syntax_options::disable_perl_extensions)) == 0) return false;
  if (family == syntax_options::basic && (options & syntax_options::dot_matches_newline) != 0) return false;
  return family != syntax_options::literal;
}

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
inline bool begins_only_at_first(const regex_pattern& pattern, match_flag flags) noexcept {
  return has_flag(flags, match_flags::anchor_at_start) || pattern.start_kind == start_kinds::text_start ||
         pattern.start_kind == start_kinds::search_continue;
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
  return p.status == 0 && !has_flag(flags, match_flags::continue_search) && begins_only_at_first(p, flags) &&
         !uses_posix_rules(p, flags);
}

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_MATCH_SEARCH_SETUP_HPP
