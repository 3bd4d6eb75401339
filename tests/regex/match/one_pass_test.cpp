// The one-pass run against the matcher. The plan admits a program only when
// every choice in it leaves one way that can still succeed; the first table
// pins that rule on patterns just inside and just outside it. Every admitted
// pattern is then searched over every piece of many generated texts three
// ways: the one-pass run called directly, find_match, and a matcher forced by
// calling it directly; all three must leave the same record, match or not.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dot_token_texts.hpp"
#include "match/backtracking_matcher.hpp"
#include "match/one_pass.hpp"
#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

namespace match_flags = ostrel::match_flags;
namespace so = ostrel::syntax_options;
using ostrel::re_detail::one_pass_outcome;

struct one_pass_case {
  const char* pattern;
  ostrel::syntax_option options;
  bool admitted;         // the plan lets searches run it one-pass
  const char* alphabet;  // the characters its generated texts are made of
};

const char* const* dot = ostrel::read_graphviz_detail::dot_token_patterns;
const char* const skip_star = R"re(\A(?:(?:\s+)|(?://.*?$)|(?:/\*.*?\*/)|(?:^#.*?$)|(?:[\\][\n]))*)re";
// More groups that do nothing in a row than the run's steps pass in one link.
const std::string deep_groups = "\\A" + std::string(70, '(') + "a" + std::string(70, ')') + "b";

std::vector<one_pass_case> cases() {
  return {
      // The DOT tokens: all but the HTML tag, whose lazy repeat may stop
      // on a character its body takes, run one-pass; the skip pattern also
      // in the starred form that takes a whole run of items.
      {dot[0], so::perl, true, " /*#\\\na\r"},
      {skip_star, so::perl, true, " /*#\\\na\r"},
      {dot[1], so::perl, true, "a_1\xe9 -"},
      {dot[2], so::perl, true, "[]{-->;=a"},
      {dot[3], so::perl, true, "-.12a"},
      {dot[4], so::perl, true, "\"\\ab\n"},
      {dot[5], so::perl, false, "<>/!'\"a"},
      {dot[6], so::perl, true, "<![CDATA]>x"},
      // As the tokenizer compiles four of them: the white space after the
      // token read by the same search.
      {R"re(\A([[:alpha:]_\x80-\xFF](?:[\w\x80-\xFF]*))\s*)re", so::perl, true, "a_1\xe9 -\n"},
      {R"re(\A([][{};=,:+()@]|[-][>-])\s*)re", so::perl, true, "[]{-->; \n"},
      {R"re(\A([-]?(?:(?:\.\d+)|(?:\d+(?:\.\d*)?)))\s*)re", so::perl, true, "-.12 \n"},
      {R"re(\A("(?:[^"\\]|(?:[\\].))*")\s*)re", so::perl, true, "\"\\a \n"},
      // Alternatives: apart by their first character, or sharing it.
      {"\\A(?:ab|cd)e", 0, true, "abcde"},
      {"\\Aabc(?:de|fg)", 0, true, "abcdefg"},
      {"\\A(?:ab|ac)", 0, true, "abc"},
      {"\\A(?:ab|a)", 0, false, "abc"},
      {"\\A(?:a|ab)", 0, false, "abc"},
      {"\\A(?:(a)b|ac)", 0, false, "abc"},
      {"\\A(?:ab|(a)c)", 0, false, "abc"},
      {"\\A(?:a|)b", 0, true, "ab"},
      // Captures where a run begins and closed one after the other at its end.
      {"\\A((a)b|(c))", 0, true, "abc"},
      {"\\A(a)b(c)", 0, true, "abc"},
      {deep_groups.c_str(), so::groups_do_not_capture, true, "ab"},
      {"\\A(?:a|)", 0, false, "ab"},
      // Captures in repeats: admitted where the body and the way out never
      // begin alike, refused where the way out may be taken after any
      // iteration.
      {"\\A(a|b)*c", 0, true, "abc"},
      {"\\A(?:(a)|(b))*c", 0, true, "abc"},
      {"\\A(?:a|b(c)|d)+e", 0, true, "abcde"},
      {"\\A(?:(a)|b)*", 0, false, "ab"},
      {"\\A(.)(.)?", 0, false, "a\n"},
      // A way out bound to succeed: the last iteration that fails falls back to it.
      {"\\A(?:ab)*", 0, true, "abx"},
      {"\\A(?:ab)*(?:ac)*", 0, true, "abc"},
      {"\\A((?:ab)+)", 0, true, "ab"},
      {"\\A(?:a[ab]*)*", 0, true, "abx"},
      {"\\A(?:ab)*ab", 0, false, "ab"},
      // Nested repeats and bodies that can match empty.
      {"\\A(?:a+b)+", 0, true, "ab"},
      {"\\A(?:a[bc]*)+d", 0, true, "abcd"},
      {"\\A(?:a+)+", 0, false, "ab"},
      {"\\A(?:a[ab]*)+", 0, false, "ab"},
      {"\\A(?:a(b)?)*", 0, false, "ab"},
      {"\\A(?:(?:ab)+c)+", 0, false, "abc"},
      {"\\A(?:a*)*", 0, false, "ab"},
      // Iterations whose way to a single-character repeat passes only states
      // that do nothing in the run, and what comes after that repeat: the
      // generic repeat itself, a test, a capture, a bound that stops the run.
      {"\\A(?:(?:x+)|(?:y+z))*", 0, true, "xyz"},
      {"\\A(?:a+b(c)|d)*e", 0, true, "abcde"},
      {"\\A(?:[ab]{1,2}c)*", 0, true, "abc"},
      {"\\A(?:a{2,}b|c)*d", 0, true, "abcd"},
      {"\\A(?:a+?b|c)*", 0, true, "abc"},
      // Lazy and counted repeats.
      {"\\A(?:ab)*?c", 0, true, "abc"},
      {"\\A(?:ab)*?", 0, true, "ab"},
      {"\\A(?:ab){2,3}c", 0, true, "abc"},
      {"\\A(?:ab){2,3}", 0, true, "ab"},
      {"\\Aa{2,3}b", 0, true, "ab"},
      {"\\Aa*?b", 0, true, "ab"},
      {"\\Aa*?bc", 0, true, "abc"},
      {"\\A(?:a*?b)*", 0, true, "abx"},
      {"\\A[ab]{1,3}?b", 0, true, "abx"},
      {"\\Aa*?b+", 0, false, "ab"},
      {"\\A.*?x(a)", 0, false, "ax"},
      {"\\Aa{2,3}a", 0, false, "ab"},
      // Single-character repeats and what follows them.
      {"\\Aa*", 0, true, "ab"},
      {"\\A[ab]*c", 0, true, "abc"},
      {"\\A[^\\n]*\\n", 0, true, "ab\n"},
      {"\\A", 0, true, "a"},
      {"\\Aa*a", 0, false, "ab"},
      {"\\A.*x", 0, false, "ax\n"},
      // Case folding, other anchors and other states.
      {"\\Aab", so::ignore_case, false, "abAB"},
      {"\\A(?i)ab", 0, false, "abAB"},
      {"\\A(?i:a)b", 0, false, "abAB"},
      {"ab", 0, false, "ab"},
      {"\\Gab", 0, false, "ab"},
      {"\\A^ab$", 0, true, "ab\n\r"},
      {"\\A(?:\\n|^a)*", 0, true, "ab\n\r"},
      // An iteration that passes only an assertion consumes nothing, and
      // the loop ends there, as the matcher ends it.
      {"\\A(?:$|a)*b", 0, true, "ab\n"},
      {"\\A(?:a|$)*?b", 0, true, "ab\n"},
      {"\\A(?:a|(?:$))*x", 0, true, "ax\n"},
      {"\\A[a-z]*$", 0, true, "ab\n\r\f"},
      {"\\A[^\\n]*$", 0, false, "ab\n\r"},
      {"\\A\\bab", 0, false, "ab"},
      {"\\A(a)\\1", 0, false, "ab"},
      {"\\A(?=a)a", 0, false, "ab"},
      {"\\A(?>ab)", 0, false, "ab"},
      {"\\Aa(*PRUNE)b", 0, false, "ab"},
  };
}

TEST(one_pass, admits_the_programs_with_one_way_at_every_choice) {
  for (const one_pass_case& c : cases()) {
    SCOPED_TRACE(std::string("/") + c.pattern + "/");
    const ostrel::regex re(std::string(c.pattern), c.options);
    EXPECT_EQ(re.pattern()->plan.one_pass, c.admitted);
  }
}

std::vector<std::string> generated_texts(const std::string& alphabet, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> length(0, 10);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> texts(150);
  for (std::string& text : texts)
    for (std::size_t i = length(rng); i > 0; --i) text += alphabet[pick(rng)];
  return texts;
}

// The three searches of [first, last) compared. Each way keeps one record
// for all its searches, as the DOT tokenizer does, so a field one way
// forgets to write shows as the previous search's value.
struct three_ways {
  ostrel::match_results by_one_pass;
  ostrel::match_results by_find_match;
  ostrel::match_results by_matcher;

  void compare(const ostrel::regex& re, const char* first, const char* last, ostrel::match_flag flags,
               const char* base, const char* origin) {
    const bool expected = ostrel::re_detail::backtracking_matcher::search(first, last, by_matcher, re.pattern(), flags, base);
    const one_pass_outcome outcome = ostrel::re_detail::run_one_pass(first, last, by_one_pass, re.pattern(), flags, base);
    ASSERT_NE(outcome, one_pass_outcome::undecided);
    EXPECT_EQ(outcome == one_pass_outcome::match, expected);
    EXPECT_EQ(ostrel::find_match(first, last, by_find_match, re, flags, base), expected);
    const std::string record = ostrel_test::describe_record(by_matcher, origin);
    EXPECT_EQ(ostrel_test::describe_record(by_one_pass, origin), record);
    EXPECT_EQ(ostrel_test::describe_record(by_find_match, origin), record);
  }
};

// Every range [i, j) of every text, with the range start as the base (a
// cursor, as the tokenizer searches; and with the character before it
// readable where there is one, as the tokenizer searches after its first
// item) and with the text start as the base, so that \A fails inside the
// text.
TEST(one_pass, records_what_the_matcher_records_on_every_piece_of_a_text) {
  std::mt19937 rng(20261222);
  for (const one_pass_case& c : cases()) {
    if (!c.admitted) continue;
    const ostrel::regex re(std::string(c.pattern), c.options);
    three_ways ways;
    for (const std::string& text : generated_texts(c.alphabet, rng)) {
      const char* origin = text.data();
      for (std::size_t i = 0; i <= text.size(); ++i) {
        for (std::size_t j = i; j <= text.size(); ++j) {
          const ostrel::match_flag previous = i == 0 ? match_flags::none : match_flags::previous_char_available;
          const std::pair<const char*, ostrel::match_flag> searches[] = {
              {origin + i, match_flags::none}, {origin + i, previous}, {origin, match_flags::none}};
          for (const auto& [base, flags] : searches) {
            SCOPED_TRACE("/" + std::string(c.pattern) + "/ on \"" + text + "\" [" + std::to_string(i) + "," +
                         std::to_string(j) + ") base " + std::to_string(base - origin) + " flags " +
                         std::to_string(flags));
            ways.compare(re, origin + i, origin + j, flags, base, origin);
            if (::testing::Test::HasFailure()) return;
          }
        }
      }
    }
  }
}

// One record for patterns of one size, in turn, as a caller that searches
// several patterns with one record does: a run that keeps the groups of the
// record it is handed (its matches write every capture whole) must leave
// none of another pattern's captures in it.
TEST(one_pass, a_record_shared_by_patterns_of_one_size_keeps_no_stale_capture) {
  const ostrel::regex whole(std::string("\\A(a*b)"), so::perl);
  const ostrel::regex optional(std::string("\\A(a)?b"), so::perl);
  ASSERT_TRUE(whole.pattern()->plan.one_pass && optional.pattern()->plan.one_pass);
  ASSERT_TRUE(whole.pattern()->plan.one_pass_writes_captures);
  ASSERT_FALSE(optional.pattern()->plan.one_pass_writes_captures);
  three_ways ways;
  for (const std::string text : {"aab", "b", "ab", "aac", "", "ac", "aaab"}) {
    const char* first = text.data();
    const char* last = first + text.size();
    for (const ostrel::regex* re : {&whole, &optional, &whole, &optional}) {
      SCOPED_TRACE("\"" + text + "\" by " + (re == &whole ? "(a*b)" : "(a)?b"));
      ways.compare(*re, first, last, match_flags::none, first, first);
    }
  }
}

// A quoted string longer than the run may read for the matcher: the run
// leaves it undecided and find_match gets the matcher's record.
TEST(one_pass, leaves_a_run_past_its_reach_to_the_matcher) {
  const ostrel::regex quoted(std::string(dot[4]), so::perl);
  const std::uint64_t reach = quoted.pattern()->plan.one_pass_reach;
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const std::string text = "\"" + std::string(reach + 10, 'x') + (closed ? "\"" : "");
    const char* first = text.data();
    const char* last = first + text.size();
    ostrel::match_results by_one_pass;
    EXPECT_EQ(ostrel::re_detail::run_one_pass(first, last, by_one_pass, quoted.pattern(), match_flags::none, first),
              one_pass_outcome::undecided);
    ostrel::match_results by_find_match;
    ostrel::match_results by_matcher;
    const bool expected =
        ostrel::re_detail::backtracking_matcher::search(first, last, by_matcher, quoted.pattern(), match_flags::none, first);
    EXPECT_EQ(expected, closed);
    EXPECT_EQ(ostrel::find_match(first, last, by_find_match, quoted, match_flags::none, first), expected);
    EXPECT_EQ(ostrel_test::describe_record(by_find_match, first), ostrel_test::describe_record(by_matcher, first));
  }
}

}  // namespace
