// The programs that compile emits, checked through the test-only program dump:
// one row per construct, in each syntax family, with the states in chain order.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_codes.hpp"
#include "dot_token_texts.hpp"
#include "ostrel/regex.hpp"
#include "regex/support/program_dump.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace so = ostrel::syntax_options;

// The dump without the leading place numbers (a row's position gives them).
std::vector<std::string> compiled_program(const std::string& text, ostrel::syntax_option flags) {
  // The constructor throws regex_error for a rejected pattern, so a table row that no longer
  // compiles ends the calling test with an exception, and the rows after it are not checked in
  // that run.
  const ostrel::regex pattern(text, flags);
  std::vector<std::string> lines = ostrel_test::dump_program(*pattern.pattern());
  // Cuts through the first space only, so later spaces in a line survive: "4 jump ->2" becomes
  // "jump ->2". For a line without a space, find gives npos, npos + 1 wraps to 0, and the line
  // stays whole.
  for (std::string& line : lines) line.erase(0, line.find(' ') + 1);
  return lines;
}

// One pattern with its full expected program. Targets written ->N are chain places counted from 0,
// and a place is the index of the string in the row. For abc* the places are 0 group_open, 1
// literal "ab", 2 the repeat, 3 literal "c", 4 the jump and 5 program_end: the repeat leaves to 5
// and the jump returns to 2. The quantifier takes only the last character, which is why the
// literal is split before it. Adding or removing a state therefore means renumbering each target
// behind it.
struct program_case {
  // Handed to the compiler as a C string, so a row can't hold a pattern with a zero byte in it.
  // Backslashes are doubled for C++: the row written \\Ka compiles the three characters \Ka.
  const char* pattern;
  // Zero selects the Perl family. Rows with basic or literal have no opening group_open 0, so
  // their first pattern state is place 0: the loop of \(a\)* jumps back to 0, while that of
  // (?:abc)* jumps to 1. Flags can also change a state's operand alone, as with the dot, which
  // gives any_char 1, 2 or 0 in the three rows that vary its newline options.
  ostrel::syntax_option flags;
  // One string per state, program_end included. Spaces, backslashes and control characters inside
  // literals and sets are spelled as hex escapes, so a literal backslash reads \x5c and a space
  // \x20. Under ignore_case the expected literals are already folded, as aB gives "ab", and the
  // icase suffix shows up on groups, back-references and case switches instead.
  std::vector<std::string> program;
};

const program_case program_cases[] = {
    // Literals and the quantifier's reach.
    {"abc", 0, {"group_open 0", "literal \"abc\"", "program_end"}},
    {"abc*", 0,
     {"group_open 0", "literal \"ab\"", "repeat_literal_char 0..inf ->5 id=0", "literal \"c\"", "jump ->2",
      "program_end"}},
    {"(?:abc)*", 0,
     {"group_open 0", "repeat 0..inf ->6 id=0", "group_open 0", "literal \"abc\"", "group_close 0", "jump ->1",
      "program_end"}},
    {"ab+c", 0,
     {"group_open 0", "literal \"a\"", "repeat_literal_char 1..inf ->5 id=0", "literal \"b\"", "jump ->2",
      "literal \"c\"", "program_end"}},
    // Alternation: branches inside the whole-pattern group, jumps to the end.
    {"a|b|c", 0,
     {"group_open 0", "branch ->4", "literal \"a\"", "jump ->8", "branch ->7", "literal \"b\"", "jump ->8",
      "literal \"c\"", "program_end"}},
    {"(a)|b", 0,
     {"group_open 0", "branch ->6", "group_open 1", "literal \"a\"", "group_close 1", "jump ->7", "literal \"b\"",
      "program_end"}},
    {"(?:a|)", 0,
     {"group_open 0", "group_open 0", "branch ->5", "literal \"a\"", "jump ->5", "group_close 0", "program_end"}},
    // Quantifier forms.
    {"a+?", 0, {"group_open 0", "repeat_literal_char 1..inf ->4 id=0 lazy leading", "literal \"a\"", "jump ->1", "program_end"}},
    {"a{2,5}?", 0,
     {"group_open 0", "repeat_literal_char 2..5 ->4 id=0 lazy leading", "literal \"a\"", "jump ->1", "program_end"}},
    {"a{3,}", 0, {"group_open 0", "repeat_literal_char 3..inf ->4 id=0 leading", "literal \"a\"", "jump ->1", "program_end"}},
    {"a{ 2 , 3 }", 0,
     {"group_open 0", "repeat_literal_char 2..3 ->4 id=0 leading", "literal \"a\"", "jump ->1", "program_end"}},
    {"a*+", 0,
     {"group_open 0", "group_open -3", "jump ->6", "repeat_literal_char 0..inf ->6 id=0 leading", "literal \"a\"",
      "jump ->3", "group_close -3", "program_end"}},
    // A quantifier after a possessive one with nothing between repeats the atomic wrapper.
    {"a*+\\Q\\E*", 0,
     {"group_open 0", "repeat 0..inf ->9 id=0", "group_open -3", "jump ->7", "repeat_literal_char 0..inf ->7 id=1",
      "literal \"a\"", "jump ->4", "group_close -3", "jump ->1", "program_end"}},
    // Braces that are no quantifier are characters.
    {"a{,2}", 0, {"group_open 0", "literal \"a{,2}\"", "program_end"}},
    {"a{x}", 0, {"group_open 0", "literal \"a{x}\"", "program_end"}},
    {"a{2", 0, {"group_open 0", "literal \"a{2\"", "program_end"}},
    {"a{-2,}", 0, {"group_open 0", "literal \"a{-2,}\"", "program_end"}},
    {"a{2,-3}", 0, {"group_open 0", "literal \"a{2,-3}\"", "program_end"}},
    {"a}", 0, {"group_open 0", "literal \"a}\"", "program_end"}},
    // Anchors, dot and the options that change them.
    {"^a$", 0, {"group_open 0", "line_start", "literal \"a\"", "line_end", "program_end"}},
    {"^a$", so::anchors_match_text_ends, {"group_open 0", "text_start", "literal \"a\"", "text_end", "program_end"}},
    {".", 0, {"group_open 0", "any_char 1", "program_end"}},
    {".", so::dot_matches_newline, {"group_open 0", "any_char 2", "program_end"}},
    {".", so::dot_matches_newline | so::dot_excludes_newline, {"group_open 0", "any_char 0", "program_end"}},
    // Escapes that are states.
    {"\\A\\z\\Z\\G\\b\\B\\<\\>\\`\\'", 0,
     {"group_open 0", "text_start", "text_end", "text_end_or_final_newline", "search_continue", "word_boundary",
      "not_word_boundary", "word_start", "word_end", "text_start", "text_end", "program_end"}},
    {"\\Ka", 0, {"group_open 0", "group_open -5", "literal \"a\"", "program_end"}},
    {"\\C\\X", 0, {"group_open 0", "any_char 1", "grapheme", "program_end"}},
    {"\\R", 0,
     {"group_open 0", "group_open 0", "group_open -3", "jump ->11", "branch ->10", "literal \"\\x0d\"",
      "repeat_literal_char 0..1 ->9 id=0", "literal \"\\x0a\"", "jump ->6", "jump ->11", "byte_set \\x0a-\\x0c\\x85",
      "group_close -3", "group_close 0", "program_end"}},
    // \R keeps its line feeds when a line feed means |.
    {"\\R", so::newline_is_alternation,
     {"group_open 0", "group_open 0", "group_open -3", "jump ->11", "branch ->10", "literal \"\\x0d\"",
      "repeat_literal_char 0..1 ->9 id=0", "literal \"\\x0a\"", "jump ->6", "jump ->11", "byte_set \\x0a-\\x0c\\x85",
      "group_close -3", "group_close 0", "program_end"}},
    // Character escapes and class escapes.
    {"\\d\\D\\q\\.", 0,
     {"group_open 0", "byte_set 0-9", "byte_set \\x00-/:-\\xff", "literal \"q.\"", "program_end"}},
    {"\\x41\\x{42}\\0103\\cA\\N{space}\\e\\t", 0, {"group_open 0", "literal \"ABC\\x01\\x20\\x1b\\x09\"", "program_end"}},
    {"\\p{alpha}\\PL\\h\\v", 0,
     {"group_open 0", "byte_set A-Za-z", "byte_set \\x00-`{-\\xff", "byte_set \\x09\\x20", "byte_set \\x0a-\\x0d",
      "program_end"}},
    {"\\v", so::disable_perl_extensions, {"group_open 0", "literal \"\\x0b\"", "program_end"}},
    {"\\Q.*\\E+", 0,
     {"group_open 0", "literal \".\"", "repeat_literal_char 1..inf ->5 id=0", "literal \"*\"", "jump ->2",
      "program_end"}},
    {"\\Qa\\b\\E", 0, {"group_open 0", "literal \"a\\x5cb\"", "program_end"}},
    // Back-references in every form.
    {"(a)(b)\\2\\g1\\g{-1}\\g-2\\k<2>", 0,
     {"group_open 0", "group_open 1", "literal \"a\"", "group_close 1", "group_open 2", "literal \"b\"",
      "group_close 2", "back_reference 2", "back_reference 1", "back_reference 2", "back_reference 1",
      "back_reference 2", "program_end"}},
    {"(?<n>a)\\k<n>\\k'n'\\g{n}", 0,
     {"group_open 0", "group_open 1", "literal \"a\"", "group_close 1", "back_reference 1580694056",
      "back_reference 1580694056", "back_reference 1580694056", "program_end"}},
    {"\\g{1}(a)", 0, {"group_open 0", "back_reference 1", "group_open 1", "literal \"a\"", "group_close 1", "program_end"}},
    {"(a)\\1", so::ignore_case,
     {"group_open 0 icase", "group_open 1 icase", "literal \"a\"", "group_close 1 icase", "back_reference 1 icase",
      "program_end"}},
    // Bracket sets.
    {"[]a]", 0, {"group_open 0", "byte_set ]a", "program_end"}},
    {"[^]a]", 0, {"group_open 0", "byte_set \\x00-\\x5c^-`b-\\xff", "program_end"}},
    {"[a-]", 0, {"group_open 0", "byte_set -a", "program_end"}},
    {"[-a]", 0, {"group_open 0", "byte_set -a", "program_end"}},
    {"[--/]", 0, {"group_open 0", "byte_set --/", "program_end"}},
    {"[a\\-z]", 0, {"group_open 0", "byte_set -az", "program_end"}},
    {"[\\d_]", 0, {"group_open 0", "byte_set 0-9_", "program_end"}},
    {"[^\\W]", 0, {"group_open 0", "byte_set 0-9A-Z_a-z", "program_end"}},
    {"[[:alpha:][:digit:]]", 0, {"group_open 0", "byte_set 0-9A-Za-z", "program_end"}},
    {"[[:^alpha:]]", 0, {"group_open 0", "byte_set \\x00-@[-`{-\\xff", "program_end"}},
    {"[[.hyphen.]a]", 0, {"group_open 0", "byte_set -a", "program_end"}},
    {"[[=a=]]", 0, {"group_open 0", "byte_set Aa", "program_end"}},
    {"[[.ch.]]", 0, {"group_open 0", "class_set s=1 r=0 e=0", "program_end"}},
    {"[[.ch.]-d]", 0, {"group_open 0", "class_set s=0 r=1 e=0", "program_end"}},
    {"[[:<:]][[:>:]]", 0, {"group_open 0", "word_start", "word_end", "program_end"}},
    {"[\\n\\b]", 0, {"group_open 0", "byte_set \\x08\\x0a", "program_end"}},
    {"[\\n]", so::backslash_literal_in_sets, {"group_open 0", "byte_set \\x5cn", "program_end"}},
    {"[\\d]", so::backslash_literal_in_sets, {"group_open 0", "byte_set 0-9", "program_end"}},
    // Case-insensitive literals are folded; a set holds both cases of its members.
    {"aB[b-c]", so::ignore_case, {"group_open 0 icase", "literal \"ab\"", "byte_set BCbc", "program_end"}},
    // Option letters and their scope.
    {"(?i)ab", 0,
     {"group_open 0", "group_open 0", "case_switch icase", "group_close 0 icase", "literal \"ab\"", "program_end"}},
    {"(?i:a)b", 0,
     {"group_open 0", "group_open 0", "case_switch icase", "literal \"a\"", "case_switch", "group_close 0",
      "literal \"b\"", "program_end"}},
    {"(?i)a|b", 0,
     {"group_open 0", "branch ->7", "group_open 0", "case_switch icase", "group_close 0 icase", "literal \"a\"",
      "jump ->9", "case_switch icase", "literal \"b\"", "program_end"}},
    {"(a(?i)b|c)d", 0,
     {"group_open 0", "group_open 1", "branch ->9", "literal \"a\"", "group_open 0", "case_switch icase",
      "group_close 0 icase", "literal \"b\"", "jump ->11", "case_switch icase", "literal \"c\"", "case_switch",
      "group_close 1", "literal \"d\"", "program_end"}},
    {"(?-i)a", so::ignore_case,
     {"group_open 0 icase", "group_open 0 icase", "case_switch", "group_close 0", "literal \"a\"", "program_end"}},
    {"(?s).(?-s).(?m)^(?-m)^", 0,
     {"group_open 0", "group_open 0", "group_close 0", "any_char 2", "group_open 0", "group_close 0", "any_char 0",
      "group_open 0", "group_close 0", "line_start", "group_open 0", "group_close 0", "text_start", "program_end"}},
    {"(?x: a b )c d", 0,
     {"group_open 0", "group_open 0", "literal \"ab\"", "group_close 0", "literal \"c\\x20d\"", "program_end"}},
    // White space and comments under ignore_pattern_whitespace.
    {"a b # c\nd", so::ignore_pattern_whitespace, {"group_open 0", "literal \"abd\"", "program_end"}},
    {"[ ]\\ ", so::ignore_pattern_whitespace, {"group_open 0", "byte_set \\x20", "literal \"\\x20\"", "program_end"}},
    {"a * ?", so::ignore_pattern_whitespace,
     {"group_open 0", "repeat_literal_char 0..inf ->4 id=0 lazy leading", "literal \"a\"", "jump ->1", "program_end"}},
    {"a\nb", so::newline_is_alternation,
     {"group_open 0", "branch ->4", "literal \"a\"", "jump ->5", "literal \"b\"", "program_end"}},
    {"(?#x)a(?#", 0, {"group_open 0", "literal \"a\"", "program_end"}},
    // Look-around, atomic and conditional groups.
    {"(?=a)b", 0,
     {"group_open 0", "group_open -1", "jump ->4", "literal \"a\"", "group_close -1", "literal \"b\"", "program_end"}},
    {"(?!)", 0, {"group_open 0", "group_open -2", "jump ->3", "group_close -2", "program_end"}},
    {"(?<=ab)c", 0,
     {"group_open 0", "group_open -1", "jump ->5", "look_behind_step 2", "literal \"ab\"", "group_close -1",
      "literal \"c\"", "program_end"}},
    {"(?<!a|b)", 0,
     {"group_open 0", "group_open -2", "jump ->8", "look_behind_step 1", "branch ->7", "literal \"a\"", "jump ->8",
      "literal \"b\"", "group_close -2", "program_end"}},
    {"(?>a|b)", 0,
     {"group_open 0", "group_open -3", "jump ->7", "branch ->6", "literal \"a\"", "jump ->7", "literal \"b\"",
      "group_close -3", "program_end"}},
    {"(?(1)a|b)(a)", 0,
     {"group_open 0", "group_open -4", "branch ->6", "condition_test 1", "literal \"a\"", "jump ->7", "literal \"b\"",
      "group_close -4", "group_open 1", "literal \"a\"", "group_close 1", "program_end"}},
    {"(?(?=a)a|b)", 0,
     {"group_open 0", "group_open -4", "branch ->9", "group_open -1", "jump ->6", "literal \"a\"", "group_close -1",
      "literal \"a\"", "jump ->10", "literal \"b\"", "group_close -4", "program_end"}},
    {"(?(R)a)(?(R2)b)", 0,
     {"group_open 0", "group_open -4", "branch ->5", "condition_test 0", "literal \"a\"", "group_close -4",
      "group_open -4", "branch ->10", "condition_test -3", "literal \"b\"", "group_close -4", "program_end"}},
    {"(?(DEFINE)(a))", 0,
     {"group_open 0", "group_open -4", "branch ->7", "condition_test 9999", "group_open 1", "literal \"a\"",
      "group_close 1", "group_close -4", "program_end"}},
    {"(?<n>a)(?(<n>)b)", 0,
     {"group_open 0", "group_open 1", "literal \"a\"", "group_close 1", "group_open -4", "branch ->8",
      "condition_test 1580694056", "literal \"b\"", "group_close -4", "program_end"}},
    // Branch reset numbers every alternative's groups from the same count.
    {"(?|(a)|(b))\\1", 0,
     {"group_open 0", "group_open 0", "branch ->7", "group_open 1", "literal \"a\"", "group_close 1", "jump ->10",
      "group_open 1", "literal \"b\"", "group_close 1", "group_close 0", "back_reference 1", "program_end"}},
    // Recursion and verbs.
    {"(?1)(a)", 0,
     {"group_open 0", "group_open 0", "recurse_call ->5 link=0", "case_switch", "group_close 0", "group_open 1",
      "literal \"a\"", "group_close 1", "program_end"}},
    {"a|b(?R)?", 0,
     {"group_open 0", "branch ->4", "literal \"a\"", "jump ->11", "literal \"b\"", "repeat 0..1 ->11 id=0",
      "group_open 0", "recurse_call ->0 link=0", "case_switch", "group_close 0", "jump ->5", "program_end"}},
    {"(?<n>a)(?&n)(?P>n)(?-1)(?+1)(b)", 0,
     {"group_open 0", "group_open 1", "literal \"a\"", "group_close 1", "group_open 0", "recurse_call ->1 link=0",
      "case_switch", "group_close 0", "group_open 0", "recurse_call ->1 link=0", "case_switch", "group_close 0",
      "group_open 0", "recurse_call ->1 link=0", "case_switch", "group_close 0", "group_open 0",
      "recurse_call ->20 link=0", "case_switch", "group_close 0", "group_open 2", "literal \"b\"", "group_close 2",
      "program_end"}},
    {"(*PRUNE)(*SKIP)(*COMMIT)(*THEN)(*ACCEPT)(*F)(*FAIL)", 0,
     {"group_open 0", "cut_verb 0", "cut_verb 1", "cut_verb 2", "then_verb", "accept_verb", "fail_verb", "fail_verb",
      "program_end"}},
    // Capture suppressed.
    {"(a)(?<n>b)", so::groups_do_not_capture,
     {"group_open 0", "group_open 0", "literal \"a\"", "group_close 0", "group_open 0", "literal \"b\"",
      "group_close 0", "program_end"}},
    // POSIX basic family: no whole-pattern group; escaped groups and braces.
    {"^a*$", so::basic,
     {"line_start", "repeat_literal_char 0..inf ->4 id=0 leading", "literal \"a\"", "jump ->1", "line_end",
      "program_end"}},
    {"*a\\{1,\\}", so::basic,
     {"literal \"*\"", "repeat_literal_char 1..inf ->4 id=0", "literal \"a\"", "jump ->1", "program_end"}},
    {"\\(a\\)*\\1", so::basic,
     {"repeat 0..inf ->5 id=0", "group_open 1", "literal \"a\"", "group_close 1", "jump ->0", "back_reference 1",
      "program_end"}},
    {"a^b$c+?|(\\w)", so::basic, {"literal \"a\"", "line_start", "literal \"b\"", "line_end", "literal \"c+?|(w)\"", "program_end"}},
    {"[[:digit:]]", so::basic, {"byte_set 0-9", "program_end"}},
    {"[[:a]", so::basic | so::no_numbered_backrefs, {"byte_set :[a", "program_end"}},
    {"a+?\\w\\s.", so::basic | so::dot_matches_newline,
     {"repeat_literal_char 1..inf ->3 id=0 lazy leading", "literal \"a\"", "jump ->0", "byte_set 0-9A-Z_a-z",
      "byte_set !-/:-@[-`{-~", "program_end"}},
    {"\\s(\\S_", so::basic | so::dot_matches_newline,
     {"byte_set ([{", "byte_set \\x00-#%'-),.-;=?-^`-\\xff", "program_end"}},
    {"\\(?:a\\)\\b", so::basic | so::dot_matches_newline,
     {"group_open 0", "literal \"a\"", "group_close 0", "word_boundary", "program_end"}},
    {"a\\{\\}", so::basic | so::disable_perl_extensions, {"literal \"a{}\"", "program_end"}},
    {"a\\+b\\?", so::basic | so::anchors_match_text_ends,
     {"repeat_literal_char 1..inf ->3 id=0 leading", "literal \"a\"", "jump ->0", "repeat_literal_char 0..1 ->6 id=1",
      "literal \"b\"", "jump ->3", "program_end"}},
    {"a\\|b", so::basic | so::ignore_pattern_whitespace,
     {"branch ->3", "literal \"a\"", "jump ->4", "literal \"b\"", "program_end"}},
    // Plain text: every character is a literal.
    {"a(b)*\\", so::literal, {"literal \"a(b)*\\x5c\"", "program_end"}},
    {"a b", so::literal | so::ignore_pattern_whitespace, {"literal \"a\\x20b\"", "program_end"}},
};

// Each row is compiled on its own, so repeat ids and place numbers start from 0 again and rows can
// be added, removed or moved without touching the others.
TEST(parse_program, emits_the_states_of_each_construct) {
  for (const program_case& c : program_cases) {
    // All rows share one assertion, so the trace is what tells a failing row from the others. It
    // prints the flags as a number because the same pattern text occurs under several option sets.
    SCOPED_TRACE(std::string("pattern ") + c.pattern + ", flags " + std::to_string(c.flags));
    // Comparing whole vectors also catches a missing or surplus state at the end. A mismatch does
    // not stop the loop, so one run lists each row that a change to the parser has altered.
    EXPECT_EQ(compiled_program(c.pattern, c.flags), c.program);
  }
}

// The empty pattern of the Perl family matches the empty string.
TEST(parse_program, compiles_the_empty_perl_pattern) {
  // Only the Perl family is meant here: under basic the same empty text is an error, which
  // parse_options_test.cpp expects as status 17.
  const ostrel::regex empty(std::string(), 0);
  EXPECT_EQ(compiled_program("", 0), (std::vector<std::string>{"group_open 0", "program_end"}));
  // The program has no state between its group and its end, so the flag that tells of a possible
  // empty match has to be set.
  EXPECT_NE(empty.pattern()->can_be_empty, 0u);
}

// The DOT reader's tokenizer compiles these seven texts; their programs fix
// the behaviour it relies on.
TEST(parse_program, compiles_the_dot_tokenizer_patterns) {
  const std::size_t lengths[] = {62, 43, 26, 39, 27, 51, 25};
  const std::size_t mark_counts[] = {1, 2, 2, 2, 2, 3, 1};
  static_assert(ostrel::read_graphviz_detail::dot_token_pattern_count == 7, "one row per tokenizer pattern");
  const auto& dot_patterns = ostrel::read_graphviz_detail::dot_token_patterns;
  for (std::size_t i = 0; i < ostrel::read_graphviz_detail::dot_token_pattern_count; ++i) {
    SCOPED_TRACE(dot_patterns[i]);
    ASSERT_EQ(std::string(dot_patterns[i]).size(), lengths[i]);
    const ostrel::regex pattern(dot_patterns[i]);
    EXPECT_EQ(pattern.status(), ec::ok);
    EXPECT_EQ(pattern.mark_count(), mark_counts[i]);
    EXPECT_EQ(pattern.pattern()->start_kind, 3u);
  }
  EXPECT_EQ(compiled_program(dot_patterns[2], 0),
            (std::vector<std::string>{"group_open 0", "text_start", "group_open 1", "branch ->6",
                                      "byte_set ()+,:;=@[]{}", "jump ->8", "byte_set -", "byte_set ->",
                                      "group_close 1", "program_end"}));
  EXPECT_EQ(compiled_program(dot_patterns[6], 0),
            (std::vector<std::string>{"group_open 0", "text_start", "literal \"<![CDATA[\"",
                                      "repeat_any_char 0..inf ->6 id=0 lazy", "any_char 1", "jump ->3",
                                      "literal \"]]>\"", "program_end"}));
}

}  // namespace
