// Repeats whose iterations run fused (without the state loop) against the
// same repeats made unfusable by a capture group searched without captures:
// the same matches, and errors 18 and 19 from the same subject lengths, since
// a fused iteration counts the states and pushes the records the state loop
// would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;
namespace so = ostrel::syntax_options;
using ostrel_test::search;

struct twin_row {
  const char* fused;    // a pattern whose generic repeat runs fused
  const char* unfused;  // the same pattern with a capture in the repeat's body
  ostrel::syntax_option options;
  match_flag flags;
  const char* subject;
  const char* expected;  // the whole match, as search() writes it
};

TEST(fused_repeat_search, matches_as_the_unfused_repeat) {
  const twin_row rows[] = {
      {R"("(?:[^"\\]|\\.)*")", R"("([^"\\]|\\.)*")", 0, 0, R"(x"ab\"c" x)", "(1,8)"},
      {R"("(?:[^"\\]|\\.)*")", R"("([^"\\]|\\.)*")", 0, 0, R"("ab\)", "none"},
      {R"("(?:[^"\\]|\\.)*")", R"("([^"\\]|\\.)*")", 0, match_flags::accept_partial, R"("ab\)",
       "partial(0,4)"},
      {R"("(?:[^"\\]|\\.)*")", R"("([^"\\]|\\.)*")", 0, 0, "\"a\\\nb\"", "(0,6)"},
      {R"("(?:[^"\\]|\\.)*")", R"("([^"\\]|\\.)*")", 0, match_flags::dot_skips_line_breaks, "\"a\\\nb\"",
       "none"},
      {R"(<(?:[^>'"]|'[^']*')*?>)", R"(<([^>'"]|'[^']*')*?>)", 0, 0, "<a 'x>' b>", "(0,10)"},
      {"(?:a|b)+", "(a|b)+", so::ignore_case, 0, "xAbBa", "(1,5)"},
      {"a(?i)b|c(?:de|f)*x", "a(?i)b|c(de|f)*x", 0, 0, "cDeFx", "(0,5)"},
      {"(?:a|b){2,3}", "(a|b){2,3}", 0, 0, "ababab", "(0,3)"},
      {"(?:a|b){2,3}b", "(a|b){2,3}b", 0, 0, "aab", "(0,3)"},
      {"(?:a|b){2,3}c", "(a|b){2,3}c", 0, 0, "ababc", "(1,5)"},
      {"(?:a|b){0,5}c", "(a|b){0,5}c", 0, 0, "aaaaaaac", "(2,8)"},
      {"(?:ab|c){3,}", "(ab|c){3,}", 0, 0, "abcababcx", "(0,8)"},
      {"(?:ab|c){3,}", "(ab|c){3,}", 0, 0, "abcx", "none"},
      {"(?:a|b)*b", "(a|b)*b", 0, 0, "aabab", "(0,5)"},
      {"(?:a|b)*", "(a|b)*", 0, match_flags::any_match_will_do, "abab", "(0,0)"},
      {"(?:a|b)*", "(a|b)*", 0, match_flags::posix_rules, "abab", "(0,4)"},
      {"(?>(?:a|b)*)b", "(?>(a|b)*)b", 0, 0, "abb", "none"},
      {"x(?=(?:a|b)*c)", "x(?=(a|b)*c)", 0, 0, "xabbc", "(0,1)"},
      {"(?:a|b)*?c", "(a|b)*?c", 0, 0, "ababc", "(0,5)"},
      {"(?:a|b)*c", "(a|b)*c", 0, match_flags::must_reach_end, "abcabc", "(3,6)"},
  };
  for (const twin_row& r : rows) {
    SCOPED_TRACE(std::string(r.fused) + " on " + r.subject);
    EXPECT_EQ(search(r.fused, r.options, r.flags, r.subject), r.expected);
    EXPECT_EQ(search(r.unfused, r.options, r.flags | match_flags::skip_captures, r.subject), r.expected);
  }
}

// The smallest length in [low, high] whose subject makes the search raise
// the error; high + 1 when none does. The outcome must not go back from the
// error as the subject grows.
std::size_t first_length_with(const std::string& outcome, const std::string& pattern, match_flag flags,
                              const std::function<std::string(std::size_t)>& subject, std::size_t low,
                              std::size_t high) {
  std::size_t first = high + 1;
  while (low <= high) {
    const std::size_t middle = low + (high - low) / 2;
    if (search(pattern, 0, flags, subject(middle)) == outcome) {
      first = middle;
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return first;
}

std::string repeated(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

// Past length L*L the bound of a subject of length n is n*n + 100000 for both
// patterns whatever their lengths, so a different state count would show as
// a different first length.
TEST(fused_repeat_search, raises_error_18_at_the_same_subject_length) {
  struct row {
    const char* fused;
    const char* unfused;
    const char* unit;  // the subject is this repeated
  };
  const row rows[] = {
      {"(?:a|b)*c", "(a|b)*c", "ab"},
      {R"((?:\\.|a)*c)", R"((\\.|a)*c)", R"(\a)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.fused);
    const std::string unit = r.unit;
    auto subject = [&unit](std::size_t n) { return repeated(unit, n); };
    const std::size_t fused = first_length_with("error 18", r.fused, 0, subject, 1, 400);
    const std::size_t unfused =
        first_length_with("error 18", r.unfused, match_flags::skip_captures, subject, 1, 400);
    const std::size_t pattern_length = std::string(r.fused).size();
    ASSERT_GE(fused * unit.size(), pattern_length * pattern_length);
    ASSERT_LE(fused, 400u);
    EXPECT_EQ(fused, unfused);
    EXPECT_EQ(search(r.fused, 0, 0, subject(fused - 1)), "none");
    EXPECT_EQ(search(r.fused, 0, 0, subject(fused)), "error 18");
  }
}

// Every a pushes the repeat's way out (the c could follow it), every b runs
// fused: the stack fills at the same length either way.
TEST(fused_repeat_search, raises_error_19_at_the_same_subject_length) {
  const match_flag once = match_flags::anchor_at_start;
  auto subject = [](std::size_t n) { return repeated("abbbb", n); };
  const std::size_t fused = first_length_with("error 19", "(?:a|b)*ac", once, subject, 1000, 200000);
  const std::size_t unfused =
      first_length_with("error 19", "(a|b)*ac", once | match_flags::skip_captures, subject, 1000, 200000);
  ASSERT_LE(fused, 200000u);
  EXPECT_EQ(fused, unfused);
  EXPECT_EQ(search("(?:a|b)*ac", 0, once, subject(fused - 1)), "none");
  EXPECT_EQ(search("(?:a|b)*ac", 0, once, subject(fused)), "error 19");
}

}  // namespace
