// The engine's error raising and the parser's error message format.
// Tested by tests/regex/program/pattern_error_test.cpp.
#include "program/pattern_error.hpp"

#include <algorithm>

#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace ostrel {
namespace re_detail {
namespace {

// Characters of context shown on each side of the error position.
constexpr std::int64_t fragment_context = 10;

}  // namespace

void throw_pattern_error(const std::string& message, std::int32_t code, std::int64_t position) {
  throw_wrapped(regex_error(message, code, position));
}

void raise_pattern_error(const pattern_traits& traits, std::int32_t code) {
  throw_pattern_error(traits.error_text(code), code, 0);
}

std::string pattern_error_message(const std::string& message, const char* first, const char* last,
                                  std::int64_t position, std::int32_t code) {
  if (code == error_codes::empty_pattern) return message;
  const std::int64_t length = last - first;
  // Clamps position to [0, length], so the pointers formed from it stay inside the pattern or at
  // its end even for a negative or too large position.
  const std::int64_t p = std::min(std::max<std::int64_t>(position, 0), length);
  const std::int64_t s = std::max<std::int64_t>(p - fragment_context, 0);
  const std::int64_t e = std::min(p + fragment_context, length);
  std::string text = message;
  // The text says fragment when a side was cut off: with length 30 and position 15, s is 5 and e
  // is 25. With length 12 and position 5, s is 0 and 15 < 12 fails, so the whole pattern is shown.
  text += (p + fragment_context < length || s != 0)
              ? "  The error occurred while parsing the regular expression fragment: '"
              : "  The error occurred while parsing the regular expression: '";
  // s equals e only for an empty pattern, which leaves the quotes empty and without a marker.
  if (s != e) {
    text.append(first + s, first + p);
    text += ">>>HERE>>>";
    text.append(first + p, first + e);
  }
  text += "'.";
  return text;
}

}  // namespace re_detail
}  // namespace ostrel
