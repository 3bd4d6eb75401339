// match_flag: the options of one search (find_match). Each bit changes one
// rule of the matcher; the value none keeps every default. Tested by
// tests/regex/match/find_match_test.cpp.
#ifndef OSTREL_REGEX_MATCH_FLAG_HPP
#define OSTREL_REGEX_MATCH_FLAG_HPP

#include <cstdint>

namespace ostrel {

using match_flag = std::uint32_t;

// The bits, in their namespace as the syntax options are in theirs.
namespace match_flags {

constexpr match_flag none = 0;
// no line start at the base, unless previous_char_available
constexpr match_flag first_is_not_line_start = 0x1;
constexpr match_flag last_is_not_line_end = 0x2;  // a line-end test at the range end fails
constexpr match_flag first_is_not_text_start = 0x4;  // text-start tests fail everywhere
constexpr match_flag last_is_not_text_end = 0x8;  // text-end tests fail
constexpr match_flag first_is_not_word_start = 0x10;  // the base is not a word start
constexpr match_flag last_is_not_word_end = 0x20;  // the range end is not a word end
constexpr match_flag dot_skips_line_breaks = 0x40;  // a dot of newline mode 1 does not match line breaks
constexpr match_flag dot_skips_nul = 0x80;  // a dot never matches NUL
constexpr match_flag previous_char_available = 0x100;  // the character before the base may be read
constexpr match_flag continue_search = 0x200;  // continue after the match held in the result record
constexpr match_flag any_match_will_do = 0x400;  // stop at the first match, even under POSIX rules
constexpr match_flag reject_empty_match = 0x800;  // a match that consumes nothing is refused
constexpr match_flag anchor_at_start = 0x1000;  // one attempt only, at the start of the range
// a path that runs into the range end may count as a partial match
constexpr match_flag accept_partial = 0x2000;
constexpr match_flag reject_empty_at_start = 0x4000;  // a match ending at the search start is refused
constexpr match_flag must_reach_end = 0x8000;  // a match must end at the range end
constexpr match_flag perl_rules = 0x10000;  // first-match rules
constexpr match_flag posix_rules = 0x20000;  // leftmost-longest rules
constexpr match_flag skip_captures = 0x40000;  // only the whole match is recorded
constexpr match_flag capture_history = 0x80000;  // accepted; refused together with posix_rules
// line tests succeed only at the base and the range end
constexpr match_flag anchors_at_range_ends = 0x100000;

}  // namespace match_flags

// Whether any bit of wanted is in flags.
constexpr bool has_flag(match_flag flags, match_flag wanted) noexcept {
  return (flags & wanted) != 0;
}

}  // namespace ostrel

#endif  // OSTREL_REGEX_MATCH_FLAG_HPP
