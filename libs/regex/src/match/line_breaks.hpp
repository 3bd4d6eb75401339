// Line breaks as ^, $ and . read them: "\n", "\f" and "\r", with "\r\n" one
// break. The matcher and the one-pass run both test them here, each after
// deciding what its flags make of the range's ends. Tested through
// tests/regex/match/.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_LINE_BREAKS_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_LINE_BREAKS_HPP

namespace ostrel {
namespace re_detail {

inline bool is_line_break(char c) noexcept { return c == '\n' || c == '\f' || c == '\r'; }

// Whether a line starts at p, whose character before may be read: after a
// break, but not between the "\r" and the "\n" of one.
inline bool line_starts_after_break(const char* p, const char* last) noexcept {
  const char before = p[-1];
  if (before == '\n' || before == '\f') return true;
  if (before != '\r') return false;
  return p == last || *p != '\n';
}

// Whether a line ends at p, before the range's end: before a break, but not
// between the "\r" and the "\n" of one. before_readable says whether the
// character before p may be read.
inline bool line_ends_before_break(const char* p, bool before_readable) noexcept {
  const char c = *p;
  if (c == '\f' || c == '\r') return true;
  if (c != '\n') return false;
  return !(before_readable && p[-1] == '\r');
}

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_LINE_BREAKS_HPP
