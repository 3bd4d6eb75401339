// Counted repeats whose count must survive the records their bodies push
// (a counter carried over from the newest one), fused runs cut short by the
// repeat's bound or the range end, and one-character literals around them:
// the places where the matcher passes states without the run loop and must
// still end each iteration where the loop would.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

namespace so = ostrel::syntax_options;
using ostrel_test::search;

struct row {
  const char* pattern;
  ostrel::syntax_option options;
  const char* subject;
  const char* expected;  // as search() writes it
};

TEST(counted_repeat, ends_each_iteration_where_the_state_loop_would) {
  const row rows[] = {
      // The bound stops a run of iterations in the middle of the subject's run.
      {"(?:a|b){2,4}c", 0, "abababc", "(2,7)"},
      {"x(?:a|b){3,5}", 0, "xababababab", "(0,6)"},
      {R"("(?:[^"\\]|\\.){1,3}")", 0, R"("ab" "abcd" "a\"b")", "(0,4)"},
      {R"("(?:[^"\\]|\\.){4}")", 0, R"("abc" "ab\"c")", "(6,13)"},
      // The range end stops it before the bound.
      {"(?:a|b){0,50}", 0, "abab", "(0,4)"},
      // Alternatives that share a first character push a record in every
      // iteration, so the repeat's next visit carries the count over.
      {"(?:a|ab){3}c", 0, "aababc", "(0,6)"},
      {"(?:a|ab){2}c", 0, "aababc", "(1,6)"},
      {"(?:a|ab){2,}?c", 0, "aababc", "(0,6)"},
      {"(?:ab|a)*b", 0, "aabab", "(0,5)"},
      {"(?:a|b)+?c", 0, "abbc", "(0,4)"},
      // One-character literals, in and out of the case mode.
      {R"(-?(?:\.\d+|\d+(?:\.\d*)?))", 0, "-.5;", "(0,3)"},
      {R"(\d+(?:\.\d*)?)", 0, "12.5x", "(0,4)"},
      {"x(?:A|b){2}", so::ignore_case, "zXaB", "(1,4)"},
      // An iteration that matches nothing ends the loop only once the count
      // has reached the minimum; below it the other iterations are tried.
      {"(b|^){2}", 0, "b", "(0,1)(0,1)"},
      {"(((?=[a])|a){3})b", 0, "ab", "(0,2)(0,1)(0,1)"},
      {"(a|\\b){3}(?!a)", 0, "aab", "(0,2)(1,2)"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(search(r.pattern, r.options, 0, r.subject), r.expected) << r.pattern << " on " << r.subject;
  }
}

}  // namespace
