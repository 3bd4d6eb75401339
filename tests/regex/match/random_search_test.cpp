// Random patterns over random subjects with random flags: every outcome is a
// result, a regex_error or one of the matcher's logic errors, never a crash
// or a hang; and a result always lies inside the searched range.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "ostrel/regex.hpp"

namespace {

// Joins random pieces of pattern syntax into a pattern, compiles it and, when that succeeds, runs
// one search with random flags over a random subject. The generators take the test's one engine by
// reference, so each draw moves the shared sequence on, and reordering the calls changes the cases
// that follow. Broken patterns are expected, since the pieces hold unpaired parentheses and bare
// repeats; they are skipped after the compile step.
const char* const atoms[] = {
    "a", "b", "ab", ".", "[ab]", "[^a]", "\\w", "\\s", "\\d", "\\b", "\\B", "^", "$", "\\A", "\\z", "\\Z", "\\G",
    "(", ")", "(?:", "(?=", "(?!", "(?<=a", "(?<!b", "(?>", "(?|", "|", "*", "+", "?", "*?", "+?", "??", "*+",
    "{2}", "{1,3}", "{0,}?", "\\1", "\\2", "(?1)", "(?R)", "(?(1)", "(?(?=a)", "(*COMMIT)", "(*PRUNE)", "(*SKIP)",
    "(*THEN)", "(*FAIL)", "(*ACCEPT)", "\\K", "(?i)", "(?-i)", "(?<n>", "\\k<n>", "(?&n)", "\n", "\\X", "x",
};

const ostrel::syntax_option option_choices[] = {
    0, ostrel::syntax_options::ignore_case, ostrel::syntax_options::basic, ostrel::syntax_options::literal,
    ostrel::syntax_options::dot_matches_newline, ostrel::syntax_options::disable_perl_extensions,
};

std::string random_pattern(std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> count(1, 10);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof atoms / sizeof atoms[0] - 1);
  std::string pattern;
  for (std::size_t i = count(rng); i > 0; --i) pattern += atoms[pick(rng)];
  return pattern;
}

std::string random_subject(std::mt19937& rng) {
  // The letters a and b stand twice, so each comes up with a chance of 2 in 8.
  static const char alphabet[] = "aabbx \n1";
  std::uniform_int_distribution<std::size_t> length(0, 40);
  // The array has 9 elements with its terminating zero, so the last index drawn is 7 and the zero
  // stays out of the subject.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::string subject;
  for (std::size_t i = length(rng); i > 0; --i) subject += alphabet[pick(rng)];
  return subject;
}

TEST(random_search, every_outcome_is_a_result_or_a_documented_error) {
  // The fixed seed brings a failing case back on the next run with the same standard library;
  // another library's distributions may map the engine's numbers differently.
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<std::uint32_t> flag_bits(0, 0x1fffff);
  std::uniform_int_distribution<std::size_t> option_pick(0, sizeof option_choices / sizeof option_choices[0] - 1);
  int searched = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = random_pattern(rng);
    const ostrel::syntax_option options = option_choices[option_pick(rng)];
    ostrel::regex re;
    try {
      re.assign(pattern.data(), pattern.data() + pattern.size(), options);
    } catch (const ostrel::regex_error&) {
      continue;
    }
    // previous_char_available lets the matcher read the character before the
    // base, so the subject always has one.
    const std::string subject = random_subject(rng);
    const std::string padded = "#" + subject;
    const char* first = padded.data() + 1;
    const char* last = first + subject.size();
    // continue_search needs a record from an earlier search; keep it out.
    const auto flags = static_cast<ostrel::match_flag>(flag_bits(rng) & ~0x200u);
    SCOPED_TRACE("/" + pattern + "/ on \"" + subject + "\" flags " + std::to_string(static_cast<unsigned>(flags)));
    ostrel::match_results m;
    try {
      if (ostrel::find_match(first, last, m, re, flags, first)) {
        ++searched;
        // A partial match also counts as found but leaves entry 0 unmatched, so its bounds are
        // checked without asking for matched.
        const ostrel::submatch& whole = m.entry(0);
        EXPECT_TRUE(first <= whole.begin && whole.begin <= whole.end && whole.end <= last);
        for (std::size_t g = 1; g < m.size(); ++g) {
          const ostrel::submatch& s = m.entry(static_cast<int>(g));
          if (s.matched) {
            EXPECT_TRUE(first <= s.begin && s.begin <= s.end && s.end <= last);
          }
        }
      }
    } catch (const ostrel::regex_error& e) {
      EXPECT_TRUE(e.code() == 18 || e.code() == 19) << e.what();
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "Usage Error: Can't mix regular expression captures with POSIX matching rules");
    }
  }
  // Without this the test would pass even if no search found anything and the range checks never
  // ran.
  EXPECT_GT(searched, 0);
}

}  // namespace
