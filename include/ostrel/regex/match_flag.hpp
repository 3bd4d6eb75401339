// match_flag: the options of one search (find_match). Each bit changes one
// rule of the matcher; the value none keeps every default. Tested by
// tests/regex/match/find_match_test.cpp.
#ifndef OSTREL_REGEX_MATCH_FLAG_HPP
#define OSTREL_REGEX_MATCH_FLAG_HPP

#include <cstdint>

namespace ostrel {

enum class match_flag : std::uint32_t {
  none = 0,
  first_is_not_line_start = 0x1,     // a line-start test at the base fails, unless previous_char_available
  last_is_not_line_end = 0x2,        // a line-end test at the range end fails
  first_is_not_text_start = 0x4,     // text-start tests fail everywhere
  last_is_not_text_end = 0x8,        // text-end tests fail
  first_is_not_word_start = 0x10,    // the base is not a word start
  last_is_not_word_end = 0x20,       // the range end is not a word end
  dot_skips_line_breaks = 0x40,      // a dot of newline mode 1 does not match line breaks
  dot_skips_nul = 0x80,              // a dot never matches NUL
  previous_char_available = 0x100,   // the character before the base may be read
  continue_search = 0x200,           // continue after the match held in the result record
  any_match_will_do = 0x400,         // stop at the first match, even under POSIX rules
  reject_empty_match = 0x800,        // a match that consumes nothing is refused
  anchor_at_start = 0x1000,          // one attempt only, at the start of the range
  accept_partial = 0x2000,           // a path that runs into the range end may count as a partial match
  reject_empty_at_start = 0x4000,    // a match ending at the search start is refused
  must_reach_end = 0x8000,           // a match must end at the range end
  perl_rules = 0x10000,              // first-match rules
  posix_rules = 0x20000,             // leftmost-longest rules
  skip_captures = 0x40000,           // only the whole match is recorded
  capture_history = 0x80000,         // accepted; refused together with posix_rules
  anchors_at_range_ends = 0x100000,  // line tests succeed only at the base and the range end
};

constexpr match_flag operator|(match_flag a, match_flag b) noexcept {
  return static_cast<match_flag>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr match_flag operator&(match_flag a, match_flag b) noexcept {
  return static_cast<match_flag>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr match_flag operator~(match_flag a) noexcept {
  return static_cast<match_flag>(~static_cast<std::uint32_t>(a));
}
inline match_flag& operator|=(match_flag& a, match_flag b) noexcept { return a = a | b; }
inline match_flag& operator&=(match_flag& a, match_flag b) noexcept { return a = a & b; }

// Whether any bit of wanted is in flags.
constexpr bool has_flag(match_flag flags, match_flag wanted) noexcept {
  return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(wanted)) != 0;
}

}  // namespace ostrel

#endif  // OSTREL_REGEX_MATCH_FLAG_HPP
