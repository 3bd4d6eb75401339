// The parser's error message with its fragment and marker, and the engine's
// plain error for a code.
#include <gtest/gtest.h>

#include <string>

#include "error_codes.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "program/pattern_error.hpp"
#include "traits/traits_cache.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace rd = ostrel::re_detail;

// Pins the exact wording of regex errors and the code and position that the thrown exceptions
// carry. The first test builds messages from a pattern and a position without throwing, and the
// other two catch what the throwing helpers raise. Of the two lead-ins here, the first is expected
// when the quoted text is the whole pattern, the second when the pattern had to be cut.
const std::string regular = "  The error occurred while parsing the regular expression: '";
const std::string fragment = "  The error occurred while parsing the regular expression fragment: '";

TEST(pattern_error_message, fragment_around_the_position) {
  // The quote reaches at most ten characters to each side of the position. At position 15 that is
  // offsets 5 to 14 before the marker and 15 to 24 after it, so the text is cut and the fragment
  // wording applies. Ten characters at position 0 still fit whole and keep the regular wording.
  const std::string forty = "0123456789abcdefghijABCDEFGHIJklmnopqrst";
  const struct {
    const char* name;
    std::string pattern;
    std::int64_t position;
    std::int32_t code;
    std::string expected;
  } rows[] = {
      {"whole short pattern", "abc(def", 7, 8, "M" + regular + "abc(def>>>HERE>>>'."},
      {"middle of a long pattern", forty, 15, 4, "M" + fragment + "56789abcde>>>HERE>>>fghijABCDE'."},
      {"start of a long pattern", forty, 0, 4, "M" + fragment + ">>>HERE>>>0123456789'."},
      {"start of a short pattern", "abcde", 0, 4, "M" + regular + ">>>HERE>>>abcde'."},
      {"end of a long pattern", forty, 40, 4, "M" + fragment + "klmnopqrst>>>HERE>>>'."},
      {"exactly ten after", "0123456789", 0, 4, "M" + regular + ">>>HERE>>>0123456789'."},
      {"empty pattern text", "", 0, 4, "M" + regular + "'."},
      {"empty pattern error: bare text", "", 0, 17, "M"},
      {"position past the end is clamped", "ab", 9, 4, "M" + regular + "ab>>>HERE>>>'."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const char* first = row.pattern.data();
    EXPECT_EQ(rd::pattern_error_message("M", first, first + row.pattern.size(), row.position, row.code),
              row.expected);
  }
}

TEST(pattern_error_message, thrown_with_code_and_position) {
  try {
    // The arguments are text, code and position; the code 8 given as a plain number must come back
    // as unmatched_paren.
    rd::throw_pattern_error("text", 8, 7);
    FAIL() << "no error";
  } catch (const ostrel::wrapexcept<ostrel::regex_error>& e) {
    EXPECT_STREQ(e.what(), "text");
    EXPECT_EQ(e.code(), ec::unmatched_paren);
    EXPECT_EQ(e.position(), 7);
    EXPECT_EQ(e.site_function(), nullptr);
  }
}

TEST(raise_pattern_error, uses_the_text_of_the_code) {
  const rd::pattern_traits traits(rd::acquire_traits(std::locale()));
  const struct {
    std::int32_t code;
    const char* text;
  } rows[] = {{19, "Ran out of stack space trying to match the regular expression."}, {30, "Unknown error."}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    try {
      rd::raise_pattern_error(traits, row.code);
      // Unlike FAIL, this does not return from the test, so the remaining codes are still tried.
      ADD_FAILURE() << "no error";
    } catch (const ostrel::regex_error& e) {
      EXPECT_STREQ(e.what(), row.text);
      EXPECT_EQ(e.code(), row.code);
      EXPECT_EQ(e.position(), 0);
    }
  }
}

}  // namespace
