// The matcher's bounds: the complexity bound and error 18, the nesting of
// run loops, the stack's block limit and error 19, and long subjects that
// must be matched without recursing per character.
#include <gtest/gtest.h>

#include <string>

#include "error_codes.hpp"
#include "match/backtracking_matcher.hpp"
#include "ostrel/regex.hpp"
#include "search_support.hpp"
#include "support/small_stack.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;

constexpr const char* complexity_text =
    "The complexity of matching the regular expression exceeded predefined bounds.  Try refactoring the regular "
    "expression to make each choice made by the state machine unambiguous.  This exception is thrown to prevent "
    "\"eternal\" matches that take an indefinite period time to locate.";
constexpr const char* stack_text = "Ran out of stack space trying to match the regular expression.";

TEST(matcher_bounds, computes_the_complexity_bound) {
  struct row {
    std::uint64_t subject_length;
    std::uint64_t pattern_length;
    std::int64_t bound;
  };
  const row rows[] = {
      {0, 1, 100001},
      {0, 5, 100025},
      {10, 3, 100100},
      {1000, 10, 1100000},            // the n*n term wins
      {100000, 10, 100000000},        // the n*n term, capped
      {1000000, 100, 10000100000},    // the pattern term is not capped
      {0, 0, 100001},                 // an empty pattern counts as one character
      {1ull << 40, 1ull << 20, 100000000},  // a term that overflows
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.subject_length) + " x " + std::to_string(r.pattern_length));
    EXPECT_EQ(ostrel::re_detail::complexity_bound(r.subject_length, r.pattern_length), r.bound);
  }
}

// Searches and returns the regex_error it raised; fails the test when none.
ostrel::regex_error search_error(const std::string& pattern, const std::string& subject) {
  const ostrel::regex re(pattern);
  ostrel::match_results m;
  try {
    ostrel::find_match(subject.data(), subject.data() + subject.size(), m, re, match_flags::none, subject.data());
  } catch (const ostrel::regex_error& e) {
    return e;
  }
  ADD_FAILURE() << "no regex_error for /" << pattern << "/";
  return ostrel::regex_error("", 0, 0);
}

TEST(matcher_bounds, stops_catastrophic_backtracking_with_error_18) {
  // The match at the end is never reached: the attempt at 0 explodes first.
  const std::string subject = std::string(40, 'a') + "c" + "b";
  for (const char* pattern : {"(a*)*b", "(a|a)*b", "(?:a+)+b"}) {
    SCOPED_TRACE(pattern);
    const ostrel::regex_error e = search_error(pattern, subject);
    EXPECT_EQ(e.code(), ec::complexity);
    EXPECT_STREQ(e.what(), complexity_text);
    EXPECT_EQ(e.position(), 0);
  }
}

std::string nested_atomic(int depth) {
  std::string pattern;
  for (int i = 0; i < depth; ++i) pattern += "(?>";
  pattern += "a";
  for (int i = 0; i < depth; ++i) pattern += ")";
  return pattern;
}

TEST(matcher_bounds, nests_at_most_80_run_loops) {
  // The outermost attempt is one run loop, so 79 atomic groups nest 80.
  EXPECT_EQ(ostrel_test::search(nested_atomic(79), 0, match_flags::none, "a"), "(0,1)");
  const ostrel::regex_error e = search_error(nested_atomic(80), "a");
  EXPECT_EQ(e.code(), ec::complexity);
  EXPECT_STREQ(e.what(), complexity_text);
}

TEST(matcher_bounds, runs_out_of_stack_with_error_19) {
  // Each iteration keeps a saved group and a counter on the stack.
  const std::string deep = std::string(200000, 'a') + "c";
  const ostrel::regex_error e = search_error("(a|b)*c", deep);
  EXPECT_EQ(e.code(), ec::stack_exhausted);
  EXPECT_STREQ(e.what(), stack_text);
  // The blocks came back: the same pattern still works on a shorter text.
  const std::string shallow = std::string(20000, 'a') + "c";
  EXPECT_EQ(ostrel_test::search("(a|b)*c", 0, match_flags::none, shallow), "(0,20001)(19999,20000)");
}

TEST(matcher_bounds, matches_ten_megabytes_without_recursing_per_character) {
  std::string alternating(10u << 20, 'a');
  for (std::size_t i = 1; i < alternating.size(); i += 2) alternating[i] = 'b';
  const std::string with_c = alternating + "c";
  const std::string end = std::to_string(with_c.size());
  EXPECT_EQ(ostrel_test::search("(?:a|b)*c", 0, match_flags::none, with_c), "(0," + end + ")");
  const std::string with_x = std::string(10u << 20, 'y') + "x";
  EXPECT_EQ(ostrel_test::search(".*?x", 0, match_flags::none, with_x), "(0," + std::to_string(with_x.size()) + ")");
  EXPECT_EQ(ostrel_test::search(".*?x", 0, match_flags::none, std::string(10u << 20, 'y')), "none");
  EXPECT_EQ(ostrel_test::search("y*x", 0, match_flags::none, std::string(10u << 20, 'y')), "none");
}

// Runs a search on a thread with a small native stack, so that unwinding
// which nested a native call per record would overflow it.
std::string search_on_small_stack(const std::string& pattern, const std::string& subject) {
  std::string result;
  ostrel_test::run_with_stack(256 * 1024,
                              [&] { result = ostrel_test::search(pattern, 0, match_flags::none, subject); });
  return result;
}

TEST(matcher_bounds, unwinds_many_verb_records_without_recursing) {
  const std::string subject = std::string(60000, 'a');
  EXPECT_EQ(search_on_small_stack("(?:a(*COMMIT))*b", subject), "none");
  EXPECT_EQ(search_on_small_stack("(*COMMIT)(?:a(*THEN))*b", subject.substr(0, 40000)), "none");
}

}  // namespace
