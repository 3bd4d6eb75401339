// The matcher's control constructs: look-around, atomic groups and
// possessive repeats, conditionals, recursion, \K and the backtracking verbs.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;

struct control_case {
  const char* pattern;
  match_flag flags;
  const char* subject;
  const char* expected;  // see ostrel_test::describe_results
};

void run_table(const control_case* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const control_case& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": /" + row.pattern + "/ on \"" + row.subject + "\"");
    EXPECT_EQ(ostrel_test::search(row.pattern, 0, row.flags, row.subject), row.expected);
  }
}

constexpr match_flag none = match_flags::none;

TEST(control_constructs, look_around) {
  const control_case rows[] = {
      {"(?=(a))a", none, "a", "(0,1)(0,1)"},
      {"(?!a).", none, "ab", "(1,2)"},
      {"a(?=b)", none, "acab", "(2,3)"},
      {"a(?!b)", none, "abac", "(2,3)"},
      {"(?<=a)b", none, "cbab", "(3,4)"},
      {"(?<!a)b", none, "abcb", "(3,4)"},
      {"(?<=ab)c", none, "abc", "(2,3)"},
      {"(?<=a)b", none, "b", "none"},
      {"(?!(a))b", none, "b", "(0,1)"},
      {"(?=a)", none, "", "none"},
      {"(?!)", none, "a", "none"},
      {"x(?=(a)|b)b", none, "xb", "(0,2)"},
      // Captures made inside a construct are undone when matching later
      // fails back past it, or when a negative look-around fails.
      {"(?=(a))ab|(a)c", none, "ac", "(0,2)(?)(0,1)"},
      {"(?!(b))c|b", none, "Ab", "(1,2)"},
      {"(?:(?(?=(a))ab|x)|(a)c)", none, "ac", "(0,2)(?)(0,1)"},
      {"^(?(?!(a))def|abc)", none, "abc", "(0,3)(0,1)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(control_constructs, atomic_groups_and_possessive_repeats) {
  const control_case rows[] = {
      {"(?>a+)a", none, "aaaa", "none"},
      {"a++a", none, "aaaa", "none"},
      {"(?>a+)b", none, "aab", "(0,3)"},
      {"(?>a|ab)c", none, "abc", "none"},
      {"(?>ab|a)c", none, "abc", "(0,3)"},
      {"a*+b", none, "aab", "(0,3)"},
      {"(?:a|b)++b", none, "abab", "none"},
      {"(?>(a))b", none, "ab", "(0,2)(0,1)"},
      {"(?>(a))b|(a)c", none, "ac", "(0,2)(?)(0,1)"},
      {"(?:(?>([ab])))+a=", none, "=ba=", "(1,4)(1,2)"},
      {"((?>(a+)b)+(aabab))", none, "aaaabaaabaabab", "(0,14)(0,14)(5,8)(9,14)"},
      {"(?>x(?>a+)?)y", none, "xaay", "(0,4)"},
      {"(?>a+?)b", match_flags::any_match_will_do, "aab", "(1,3)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(control_constructs, conditionals) {
  const control_case rows[] = {
      {"(a)?(?(1)b|x)", none, "ab", "(0,2)(0,1)"},
      {"(a)?(?(1)b|x)", none, "x", "(0,1)"},
      {"(?(?=a)ab|cd)", none, "cd", "(0,2)"},
      {"(?(?=a)ab|cd)", none, "ab", "(0,2)"},
      {"(?(?!a)cd|ab)", none, "ab", "(0,2)"},
      {"(?<q>a)?(?(<q>)b|c)", none, "ab", "(0,2)(0,1)"},
      {"(?<q>a)?(?(<q>)b|c)", none, "c", "(0,1)"},
      {"(?(DEFINE)(a))b", none, "ab", "(1,2)"},
      {"(?(?<=a)b|c)", none, "ab", "(1,2)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(control_constructs, recursion) {
  const control_case rows[] = {
      {"a(?R)?b", none, "aaabbb", "(0,6)"},
      {"a(?R)?b", none, "xaabbb", "(1,5)"},
      {"\\((?:[^()]|(?R))*\\)", none, "x(a(b)c)y", "(1,8)"},
      {"(a|b(?1)c)", none, "bbacc", "(0,5)(0,5)"},
      {"(?1)(a)", none, "aa", "(0,2)(1,2)"},
      {"^(a(?1)?b)$", none, "aabb", "(0,4)(0,4)"},
      {"^(a(?1)?b)$", none, "aab", "none"},
      {"(a)(?(R1)b|(?1)c)", none, "aabc", "none"},
      {"(?<p>x(?&p)?y)", none, "xxyy", "(0,4)(0,4)"},
      {"(?:(?(R)a|b(?R)))", none, "ba", "(0,2)"},
      // A call entered again by backtracking keeps its own start position.
      {"^(.|(.)(?1)\\2)$", none, "abcba", "(0,5)(0,5)(0,1)"},
      // Inside a look-behind a call is as wide as the group it calls, when
      // that group has one width and does not call itself.
      {"(?<=b(?1))(a)", none, "zbaaz", "(3,4)(3,4)"},
      {"(a)(?<=b(?1))", none, "ba", "(1,2)(1,2)"},
      {"(?<=(?1))(a+)", none, "aa", "error 2"},
      {"(?<=(?1))(a(?1)?)", none, "aa", "error 2"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(control_constructs, match_start_reset) {
  const control_case rows[] = {
      {"a\\Kb", none, "ab", "(1,2)"},
      {"a\\Kc|ab", none, "ab", "(0,2)"},
      {"(a)\\K(b)", none, "ab", "(1,2)(0,1)(1,2)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(control_constructs, verbs) {
  const control_case rows[] = {
      {"a(*COMMIT)b", none, "acab", "none"},
      {"a(*COMMIT)b", none, "ab", "(0,2)"},
      {"a(*SKIP)b", none, "aab", "(1,3)"},
      // A skip back to before the attempt (from inside a look-behind) moves on by one.
      {"(?<=a(*SKIP)x)|d", none, "abcd", "(3,4)"},
      // A cut inside a look-around whose body fails goes on past it: the
      // alternative outside is dropped too.
      {"(?<=a(*SKIP)x)|c", none, "abcd", "none"},
      {"aa(*SKIP)b|a", none, "aaca", "(3,4)"},
      {"aa(*PRUNE)b|a", none, "aaca", "(1,2)"},
      {"a+(*PRUNE)b", none, "aaac", "none"},
      {"a(*ACCEPT)b", none, "ac", "(0,1)"},
      {"(a(*ACCEPT)b)c", none, "ac", "(0,1)(0,1)"},
      // Inside an atomic group (*ACCEPT) ends the whole match, also where
      // the group repeats and a recursion follows it.
      {"(?>a(*ACCEPT)b)c", none, "ac", "(0,1)"},
      {"(*ACCEPT)*+(?R)(*PRUNE)", none, "bxb", "(0,0)"},
      // Inside a look-around (*ACCEPT) ends only the look-around.
      {"(?=a(*ACCEPT)b)ac", none, "ac", "(0,2)"},
      {"(?!a(*ACCEPT)b)ac|x", none, "acx", "(2,3)"},
      {"a(*FAIL)|b", none, "ab", "(1,2)"},
      {"a(*F)", none, "a", "none"},
      // (*THEN) resumes at the next alternative, not the one after it.
      {"a(*THEN)b|ac", none, "ac", "(0,2)"},
      {"^(?:aa(*THEN)\\w{3}|\\w{2})", none, "aa+", "(0,2)"},
      // The exit of a repeat is no alternative of an alternation.
      {"^(?:(a)(*THEN)(*F))?", none, "a", "none"},
      {"(?!a(*COMMIT)b)ac|cd", none, "ac", "(0,2)"},
      {"(?>a(*COMMIT)b)|ac", none, "ac", "none"},
      {"a(*PRUNE)b", match_flags::any_match_will_do, "aab", "(1,3)"},
      // (*THEN) goes to the next alternative of the innermost alternation
      // around it; an alternation that has closed is none.
      {"(?:a|ab)(*THEN)c", none, "abc", "none"},
      {"aaaaa(*THEN)b|a+c", none, "aaaaaac", "(0,7)"},
      {"^(?:aaa(*THEN)\\w{6}|bbb(*THEN)\\w{5}|ccc(*THEN)\\w{4}|\\w{3})", none, "aaa++++++", "(0,3)"},
      // It finds its alternation also where the next alternative cannot
      // begin at that character.
      {"^.*?(?:a(*THEN)b|(*F))c", none, "aabc", "(0,4)"},
      {"^.*?(?:a(*THEN)b|(*F)a)c", none, "aabc", "(0,4)"},
      {"^((yes|no)(*THEN)(*F))?", none, "yes", "none"},
      // A path that passes (*THEN) and then fails is not refused by a start map.
      {"^(?:.*(?:x|)(*THEN)|y)z", none, "az", "none"},
      {"^(?:.*(?:x|)(*PRUNE)|y)z", none, "az", "none"},
      // A cut leaves the leading repeat's start positions to the search.
      {"a+?(*PRUNE)b", none, "aab", "(1,3)"},
      {"x?a+?(*PRUNE)b", none, "aab", "(1,3)"},
      // A look-around whose body matched drops the (*THEN) inside it.
      {"(?=a(*THEN)b)", none, "ab", "(0,0)"},
      {"(?<=a(*THEN)b)c", none, "xabcd", "(3,4)"},
      // A cut stops only at a look-around that its failure makes hold.
      {"(?=a(*COMMIT)b)|a", none, "a", "none"},
      {"(?=a(*COMMIT)b|ac)ac|ac", none, "ac", "none"},
      // A cut passed on the way to a negative look-around's match is not
      // backtracked onto: the look-around fails and matching goes on.
      {"(?!a(*COMMIT))b|a", none, "a", "(0,1)"},
      {"(((?!(*SKIP))|c(*THEN))+)", none, "ac", "(1,2)(1,2)(1,2)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

}  // namespace
