// find_match over the ordinary state kinds, both rule sets, every search
// flag and partial matches, and what the result record holds afterwards.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;
namespace so = ostrel::syntax_options;

// One search and its expected outcome. The options shape how the pattern is compiled, while the
// flags apply to the single search.
struct search_case {
  const char* pattern;
  ostrel::syntax_option options;
  match_flag flags;
  // A std::string rather than a char pointer, so that a subject can hold a NUL:
  // std::string("a\0c", 3) keeps all three characters.
  std::string subject;
  // Offsets into the subject with the end excluded, the whole match first and then the groups.
  // Unset groups at the end are left out, so "(a)(b)" under skip_captures gives just "(0,2)". A
  // search without a match is written "none", and a partial one carries the word "partial" before
  // its span.
  const char* expected;  // see ostrel_test::describe_results
};

// The expectation is not fatal, so a failing row does not hide the ones after it. The trace lasts
// for one iteration and names the row by index, pattern and subject.
void run_table(const search_case* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const search_case& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": /" + row.pattern + "/ on \"" + row.subject + "\"");
    EXPECT_EQ(ostrel_test::search(row.pattern, row.options, row.flags, row.subject), row.expected);
  }
}

constexpr match_flag none = match_flags::none;

// For the case rows, W is 0x57 and lies within 0x3f to 0x5f while w does not; one of the two is
// enough, so the negated set refuses W. The backquote is 0x60, past Z, and has no other case, so
// [@-Z] refuses it. In "`wBc{" the range W to c takes w through W and B through b, but { has no
// other case to bring it in. The option dot_matches_newline wins over the flag
// dot_skips_line_breaks.
TEST(find_match, matches_characters_and_sets) {
  const search_case rows[] = {
      {"abc", 0, none, "xabcx", "(1,4)"},
      {"abc", 0, none, "ab", "none"},
      {"abc", so::ignore_case, none, "xABc", "(1,4)"},
      {"a.c", 0, none, "a\nc", "(0,3)"},
      {"a.c", 0, match_flags::dot_skips_line_breaks, "a\nc", "none"},
      {"a.c", 0, match_flags::dot_skips_line_breaks, "a\fc", "none"},
      {"a.c", 0, match_flags::dot_skips_line_breaks, "a\rc", "none"},
      {"a.c", 0, match_flags::dot_skips_line_breaks, "a\vc", "(0,3)"},
      {"a.c", 0, match_flags::dot_skips_nul, std::string("a\0c", 3), "none"},
      {"a.c", 0, none, std::string("a\0c", 3), "(0,3)"},
      {"a.c", so::dot_excludes_newline, none, "a\nc", "none"},
      {"a.c", so::dot_matches_newline, match_flags::dot_skips_line_breaks, "a\nc", "(0,3)"},
      {"[b-d]+", 0, none, "abcde", "(1,4)"},
      {"[^a]", 0, none, "aab", "(2,3)"},
      {"[B-D]+", so::ignore_case, none, "abcde", "(1,4)"},
      // Without regard to case a character is in a range when it or its
      // other case is; the ends are compared as written.
      {"[\\x3f-\\x5f]", so::ignore_case, none, "W", "(0,1)"},
      {"[^\\x3f-\\x5f]", so::ignore_case, none, "W", "none"},
      {"[@-Z]", so::ignore_case, none, "`", "none"},
      {"[W-c]+", so::ignore_case, none, "`wBc{", "(0,4)"},
      {"\\d+", 0, none, "ab12c", "(2,4)"},
      {"a\\Xc", 0, none, "a\nc", "(0,3)"},
  };
  // The count has to be taken here, where rows is still an array; inside run_table it is only a
  // pointer.
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// A carriage return and newline form one line break: on "\r\n" the $ holds at 0, before the pair,
// but neither ^ nor $ holds between the two. \Z accepts a whole run of closing line breaks, so
// "a\n\r\n" matches at (0,1), whereas \z wants the very end. The flags change only the ends of the
// range: with first_is_not_line_start, ^ still holds after the newline in "b\na".
TEST(find_match, tests_lines_and_text_ends) {
  const search_case rows[] = {
      {"^b", 0, none, "a\nb", "(2,3)"},
      {"^b", 0, none, "a\fb", "(2,3)"},
      {"^b", 0, none, "a\r\nb", "(3,4)"},
      {"^\n", 0, none, "a\r\n", "none"},
      {"a$", 0, none, "a\nb", "(0,1)"},
      {"a$", 0, none, "a\r\n", "(0,1)"},
      {"\r$", 0, none, "\r\n", "none"},
      {"$", 0, none, "\r\n", "(0,0)"},
      {"^", 0, match_flags::first_is_not_line_start, "ab", "none"},
      {"^a", 0, match_flags::first_is_not_line_start, "b\na", "(2,3)"},
      {"a$", 0, match_flags::last_is_not_line_end, "a", "none"},
      {"^b", 0, match_flags::anchors_at_range_ends, "a\nb", "none"},
      {"a$", 0, match_flags::anchors_at_range_ends, "a\nb", "none"},
      {"^a$", 0, match_flags::anchors_at_range_ends, "a", "(0,1)"},
      {"^b", so::anchors_match_text_ends, none, "a\nb", "none"},
      {"\\Aa", 0, none, "ba", "none"},
      {"\\Aa", 0, none, "ab", "(0,1)"},
      {"\\Aa", 0, match_flags::first_is_not_text_start, "ab", "none"},
      {"a\\z", 0, none, "a\n", "none"},
      {"a\\z", 0, match_flags::last_is_not_text_end, "a", "none"},
      {"a\\Z", 0, none, "a\n\r\n", "(0,1)"},
      {"a\\Z", 0, none, "a\nb", "none"},
      {"a\\Z", 0, match_flags::last_is_not_text_end, "a", "none"},
      {"\\Gb", 0, none, "ab", "none"},
      {"\\Ga", 0, none, "ab", "(0,1)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// In an empty text there is no word character on either side, so \B holds and \b does not. The
// flags affect only the ends of the range: under first_is_not_word_start, "foo foo" still matches
// at its second word, (4,7). With last_is_not_word_end the end of "foo" stops being a boundary,
// which makes \B hold there.
TEST(find_match, tests_word_boundaries) {
  const search_case rows[] = {
      {"\\bfoo\\b", 0, none, "a foo b", "(2,5)"},
      {"\\bfoo\\b", 0, none, "afoo", "none"},
      {"\\Boo", 0, none, "foo", "(1,3)"},
      {"\\B", 0, none, "", "(0,0)"},
      {"\\b", 0, none, "", "none"},
      {"\\<b", 0, none, "ab b", "(3,4)"},
      {"a\\>", 0, none, "ab a", "(3,4)"},
      {"\\bfoo", 0, match_flags::first_is_not_word_start, "foo", "none"},
      {"\\<foo", 0, match_flags::first_is_not_word_start, "foo foo", "(4,7)"},
      {"foo\\b", 0, match_flags::last_is_not_word_end, "foo", "none"},
      {"foo\\>", 0, match_flags::last_is_not_word_end, "foo", "none"},
      {"foo\\B", 0, match_flags::last_is_not_word_end, "foo", "(0,3)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// Skipping start positions must not change the result, so a start that is wrongly skipped shows as
// a later match or as none. In "ab\nab\nb" the lines begin at 0, 3 and 6, and only the last begins
// with b. "\\Ab|c" must still be tried at 1, because its second alternative is not tied to the
// text start.
TEST(find_match, starts_attempts_where_the_pattern_can_begin) {
  const search_case rows[] = {
      // Line starts: after each line break, skipping lines whose first
      // character cannot begin a match; an empty last line is tried when the
      // pattern can match empty.
      {"^b", 0, none, "ab\nab\nb", "(6,7)"},
      {"^$", 0, none, "a\n", "(2,2)"},
      {"^b", 0, none, "a\rb", "(2,3)"},
      {"^b*$", 0, none, "a\nbb", "(2,4)"},
      // Word starts: only at the first character of a word.
      {"\\<b\\w*", 0, none, "ab bc", "(3,5)"},
      {"\\<", 0, none, "  ", "none"},
      // Text start: one attempt at the start of the range.
      {"\\Ab|c", 0, none, "ac", "(1,2)"},
      {"\\Ab", 0, none, "ab", "none"},
      // A start map that no character of the subject passes.
      {"[xy]z", 0, none, "abcabc", "none"},
      {"a|", 0, none, "bbb", "(0,0)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// The range begins at the a of "xab". When the x before it may be read, \b fails, as x and a are
// both word characters, and ^ fails, as x is no line break. When it may not, the range start
// serves as both a word boundary and a line start.
TEST(find_match, reads_the_character_before_the_range_only_when_allowed) {
  const std::string text = "xab";
  const ostrel::regex word("\\bab");
  const ostrel::regex line("^ab");
  ostrel::match_results m;
  const char* first = text.data() + 1;
  const char* last = text.data() + text.size();
  EXPECT_TRUE(ostrel::find_match(first, last, m, word, none, first));
  // The flag and the last argument change together: the flag says a character precedes the range,
  // and text.data() puts x within the text that may be looked at.
  EXPECT_FALSE(ostrel::find_match(first, last, m, word, match_flags::previous_char_available, text.data()));
  EXPECT_TRUE(ostrel::find_match(first, last, m, line, none, first));
  EXPECT_FALSE(ostrel::find_match(first, last, m, line, match_flags::previous_char_available, text.data()));
}

// A reference to a group that has not matched fails instead of matching empty, hence "none" for
// "(?:(a)|b)\\1" on "bb". For "(a+)b\\1" on "aaba" the attempt at 0 captures "aa" and finds only
// one a after the b; the attempt at 1 captures "a" and succeeds with (1,4).
TEST(find_match, compares_back_references) {
  const search_case rows[] = {
      {"(a+)b\\1", 0, none, "aabaa", "(0,5)(0,2)"},
      {"(a+)b\\1", 0, none, "aaba", "(1,4)(1,2)"},
      {"(a)\\1", so::ignore_case, none, "aA", "(0,2)(0,1)"},
      {"(?:(a)|b)\\1", 0, none, "bb", "none"},
      {"(?<n>a)\\k<n>", 0, none, "xaa", "(1,3)(1,2)"},
      // A reference to its own group, reopened past the old capture's end.
      {"(?:(a\\1?)b)+", 0, none, "abab", "(0,4)(2,3)"},
      // Failing back past a group's close gives the group its earlier
      // capture again, so the next alternative does not see the failed one.
      {"(b|\\1*)a", 0, none, "bba", "(1,3)(1,2)"},
      // A repeated group's reference sees the previous iteration.
      {"^(a\\1?){4}$", 0, none, "aaaaaaaaaa", "none"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// For "(a|ab)(c|bcd)(d*)" both rule sets cover all of "abcd" but divide it differently. First
// match keeps a, then needs bcd and leaves the last group empty at 4. The POSIX rules prefer the
// longer first group, ab, and then take c and d. Adding any_match_will_do to posix_rules gives up
// the search for the longest, and on its own it lets a+ stop after one character.
TEST(find_match, chooses_by_first_match_or_leftmost_longest) {
  const search_case rows[] = {
      {"a|ab", 0, none, "ab", "(0,1)"},
      {"a|ab", 0, match_flags::posix_rules, "ab", "(0,2)"},
      {"a|ab", 0, match_flags::posix_rules | match_flags::any_match_will_do, "ab", "(0,1)"},
      {"(a|ab)(c|bcd)(d*)", 0, none, "abcd", "(0,4)(0,1)(1,4)(4,4)"},
      {"(a|ab)(c|bcd)(d*)", 0, match_flags::posix_rules, "abcd", "(0,4)(0,2)(2,3)(3,4)"},
      {"xy|x", 0, match_flags::posix_rules, "zxy", "(1,3)"},
      {"a+", 0, match_flags::any_match_will_do, "aaa", "(0,1)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

TEST(find_match, runs_repeats) {
  const search_case rows[] = {
      {"a*?b", 0, none, "aaab", "(0,4)"},
      {"a{2,3}", 0, none, "aaaa", "(0,3)"},
      {"a{2,3}?", 0, none, "aaaa", "(0,2)"},
      {"a{3}", 0, none, "aab", "none"},
      {"(ab)*c", 0, none, "ababc", "(0,5)(2,4)"},
      {"(ab)*?c", 0, none, "ababc", "(0,5)(2,4)"},
      {"(ab){2}", 0, none, "abababab", "(0,4)(2,4)"},
      // A repeat whose body matches nothing at the end of the text may still
      // leave there: its start map holds its way out after an empty body.
      {"c(?:$)+", 0, none, "abc", "(2,3)"},
      {"(?:$){1}", 0, none, "", "(0,0)"},
      {"(ab){1,2}?c", 0, none, "ababc", "(0,5)(2,4)"},
      {"(a|b)*c", 0, none, "abac", "(0,4)(2,3)"},
      {"(a*)*b", 0, none, "aab", "(0,3)(2,2)"},
      {"(a*)+b", 0, none, "b", "(0,1)(0,0)"},
      {"(?:a|b)*?c", 0, none, "abc", "(0,3)"},
      {"x*", 0, none, "abc", "(0,0)"},
      {"a+", 0, none, "baaa", "(1,4)"},
      {"[a-c]+?d", 0, none, "abcd", "(0,4)"},
      {"[a-c]{2}?", 0, none, "abc", "(0,2)"},
      {".*x", 0, none, "abxcx", "(0,5)"},
      {".*?x", 0, none, "abxcx", "(0,3)"},
      {".*?x", 0, match_flags::dot_skips_line_breaks, "ab\nx", "(3,4)"},
      {"a*b", 0, none, "aaac", "none"},
      {"a*b", 0, none, "aaacab", "(4,6)"},
      {"a*ab", 0, none, "aaxab", "(3,5)"},
      {"a*?ab", 0, none, "aaab", "(0,4)"},
      {"b{0}c", 0, none, "bc", "(1,2)"},
      {"(?:a?)*b", 0, none, "ab", "(0,2)"},
      // A bounded lazy leading run must not skip the start positions past its bound.
      {"[^a]??X", 0, none, "BCX", "(1,3)"},
      {"b{1,2}?c", 0, none, "bbbc", "(1,4)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// The refused matches do not end the search: with reject_empty_match, a* on "ba" passes over the
// empty match at 0 and finds (1,2). With must_reach_end, a+ fails on "aab" because the b stands
// between the run and the end. Under skip_captures a back reference has no capture to compare
// with, so "(a)\\1" finds nothing in "aa".
TEST(find_match, honours_search_flags) {
  const search_case rows[] = {
      {"a*", 0, match_flags::reject_empty_match, "bbb", "none"},
      {"a*", 0, match_flags::reject_empty_match, "ba", "(1,2)"},
      {"a+", 0, match_flags::must_reach_end, "aab", "none"},
      {"a+", 0, match_flags::must_reach_end, "baa", "(1,3)"},
      {"b", 0, match_flags::anchor_at_start, "ab", "none"},
      {"a", 0, match_flags::anchor_at_start, "ab", "(0,1)"},
      {"a*", 0, match_flags::reject_empty_at_start, "ab", "(0,1)"},
      {"a*", 0, match_flags::reject_empty_at_start, "ba", "(1,2)"},
      {"(a)(b)", 0, match_flags::skip_captures, "ab", "(0,2)"},
      {"(a)\\1", 0, match_flags::skip_captures, "aa", "none"},
      {"(a)", 0, match_flags::capture_history, "a", "(0,1)(0,1)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// A partial match is one that ran into the end of the range while more characters were still
// needed. In "abxabc" the first attempt fails on x, not on the end, so nothing partial is kept and
// the full match at (3,6) is reported. Full matches are written without the word, as "abc" on
// itself shows. Reaching the end without matching any character, as with "ab" on "xy", is no
// partial match.
TEST(find_match, reports_partial_matches) {
  const search_case rows[] = {
      {"abcd", 0, match_flags::accept_partial, "abc", "partial(0,3)"},
      {"abcd", 0, match_flags::accept_partial, "xab", "partial(1,3)"},
      {"abc", 0, match_flags::accept_partial, "abc", "(0,3)"},
      {"abc", 0, match_flags::accept_partial, "abxabc", "(3,6)"},
      {"ab", 0, match_flags::accept_partial, "xy", "none"},
      {"a+b", 0, match_flags::accept_partial, "aaa", "partial(0,3)"},
      {"a.*?b", 0, match_flags::accept_partial, "axx", "partial(0,3)"},
      {"a{5}", 0, match_flags::accept_partial, "aaa", "partial(0,3)"},
      {"abcd", 0, match_flags::accept_partial | match_flags::posix_rules, "abc", "partial(0,3)"},
  };
  run_table(rows, sizeof rows / sizeof rows[0]);
}

// Entry -1 is the text before the match and -2 the text after it; neither is counted in size().
TEST(find_match, fills_prefix_suffix_and_null_entry) {
  const std::string abc = "abc";
  const ostrel::regex b("b");
  ostrel::match_results m;
  ASSERT_TRUE(ostrel::find_match(abc.data(), abc.data() + 3, m, b, none, abc.data()));
  EXPECT_FALSE(m.unset());
  EXPECT_EQ(m.size(), 1u);
  EXPECT_EQ(ostrel_test::describe_span(m.entry(-1), abc), "(0,1)");
  EXPECT_EQ(ostrel_test::describe_span(m.entry(-2), abc), "(2,3)");
  EXPECT_EQ(m.entry(-2).str(), "c");
  // An index past the groups does not throw after a successful search. It gives an unmatched,
  // empty span, placed here at 2, where the match ended.
  const ostrel::submatch& missing = m.entry(5);
  EXPECT_FALSE(missing.matched);
  EXPECT_EQ(missing.begin, abc.data() + 2);
  EXPECT_EQ(missing.end, abc.data() + 2);

  const std::string alone = "b";
  // The record from the search in abc is used again, so its spans must all be replaced by ones
  // into the new text. The match covers the whole text here, which leaves the prefix and suffix
  // empty, and an empty one counts as not matched.
  ASSERT_TRUE(ostrel::find_match(alone.data(), alone.data() + 1, m, b, none, alone.data()));
  EXPECT_FALSE(m.entry(-1).matched);
  EXPECT_FALSE(m.entry(-2).matched);
  EXPECT_EQ(m.entry(-1).begin, m.entry(-1).end);
}

// A failed search still sizes the record for the pattern, one entry for the match and two for the
// groups. The entries are unmatched and stand at the end of the range, while the prefix begins at
// its start.
TEST(find_match, leaves_a_fresh_record_unset_after_failing) {
  const std::string text = "xyz";
  const ostrel::regex re("(a)(b)");
  ostrel::match_results m;
  EXPECT_FALSE(ostrel::find_match(text.data(), text.data() + 3, m, re, none, text.data()));
  EXPECT_TRUE(m.unset());
  // Fatal, because the loop below relies on there being three entries.
  ASSERT_EQ(m.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(m.entry(i).matched);
    EXPECT_EQ(m.entry(i).begin, text.data() + 3);
  }
  EXPECT_EQ(m.entry(-1).begin, text.data());
  EXPECT_FALSE(m.entry(-1).matched);
}

TEST(find_match, clears_groups_of_an_earlier_attempt) {
  // The attempt at 0 sets group 1 before failing; the match at 2 must not show it.
  const std::string text = "axb";
  const ostrel::regex re("(a)?b|(a)y");
  ostrel::match_results m;
  ASSERT_TRUE(ostrel::find_match(text.data(), text.data() + 3, m, re, none, text.data()));
  // A capture left over from the attempt at 0 would add "(0,1)" to this text. Both groups are
  // unset, so only the match itself is written.
  EXPECT_EQ(ostrel_test::describe_results(true, m, text), "(2,3)");
}

// After (0,1) the search may match empty at 1, right where the last match ended. After that empty
// match it may not return the same one again, so it moves on to the a at 2. The empty match at 3
// is the last, and the next call ends the loop.
TEST(find_match, continues_after_the_held_match) {
  const std::string text = "a1a";
  const ostrel::regex re("a|");
  ostrel::match_results m;
  const char* first = text.data();
  const char* last = first + text.size();
  std::string seen;
  bool found = ostrel::find_match(first, last, m, re, none, first);
  while (found) {
    seen += ostrel_test::describe_span(m.entry(0), text);
    // The range start is passed unchanged; the position to go on from comes from the match held in
    // m, so m must not be reset between calls.
    found = ostrel::find_match(first, last, m, re, match_flags::continue_search, first);
  }
  EXPECT_EQ(seen, "(0,1)(1,1)(2,3)(3,3)");
}

// A continued search takes its starting point from the held match, and a fresh record has none.
// The call must throw even though the pattern would match the text.
TEST(find_match, refuses_a_continued_search_without_a_held_match) {
  const std::string text = "a";
  const ostrel::regex re("a");
  ostrel::match_results m;
  EXPECT_THROW(ostrel::find_match(text.data(), text.data() + 1, m, re, match_flags::continue_search, text.data()),
               std::logic_error);
}

// Two kinds of unusable pattern are refused with the same exception type: a handle that was never
// given a pattern, and one whose pattern did not compile.
TEST(find_match, rejects_empty_and_failed_patterns) {
  const std::string text = "a";
  ostrel::match_results m;
  const ostrel::regex empty;
  try {
    ostrel::find_match(text.data(), text.data() + 1, m, empty, none, text.data());
    FAIL() << "an empty handle was searched";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid regular expression object");
  }
  // The group is left open, and with this option the constructor records the error in status()
  // instead of throwing, so the handle lives on and can be passed to a search.
  const ostrel::regex failed("a(", so::report_without_throwing);
  // Fatal, because the throw expected below would prove nothing had the pattern compiled.
  ASSERT_NE(failed.status(), 0);
  EXPECT_THROW(ostrel::find_match(text.data(), text.data() + 1, m, failed, none, text.data()),
               std::invalid_argument);
}

// Unlike an ordinary failure, which sizes the record for the pattern, this one leaves it as
// constructed: it has no entries, and reading entry 0 throws.
TEST(find_match, never_matches_without_touching_the_record) {
  const std::string text = "a";
  // The second is a program the one-pass run could serve but for the option.
  for (const char* pattern : {"a", "\\Aa"}) {
    SCOPED_TRACE(pattern);
    const ostrel::regex re(pattern, so::never_match);
    ostrel::match_results m;
    EXPECT_FALSE(ostrel::find_match(text.data(), text.data() + 1, m, re, none, text.data()));
    EXPECT_EQ(m.size(), 0u);
    EXPECT_THROW(m.entry(0), std::logic_error);
  }
}

// The pattern would match, so the error has to come from the combination of flags alone.
TEST(find_match, refuses_captures_history_under_posix_rules) {
  const std::string text = "a";
  const ostrel::regex re("a");
  ostrel::match_results m;
  try {
    ostrel::find_match(text.data(), text.data() + 1, m, re, match_flags::posix_rules | match_flags::capture_history,
                       text.data());
    FAIL() << "no logic error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Usage Error: Can't mix regular expression captures with POSIX matching rules");
  }
}

// No search flag asks for the POSIX rules here; the syntax option alone makes "a|ab" take the
// longer alternative, where the default syntax gives (0,1). Under literal the bar is an ordinary
// character, so the pattern matches its own four characters.
TEST(find_match, chooses_posix_rules_for_posix_syntax) {
  EXPECT_EQ(ostrel_test::search("a|ab", so::disable_perl_extensions, none, "ab"), "(0,2)");
  EXPECT_EQ(ostrel_test::search("a|ab", so::literal, none, "a|ab"), "(0,4)");
}

}  // namespace
