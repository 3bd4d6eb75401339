// Every compile error of the parser: code, exact text (with the fragment
// around the error position) and position, as regex_error carries them.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "error_codes.hpp"
#include "ostrel/regex.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

// One row is one pattern that must fail to compile, along with what the thrown regex_error must
// report. The tables fill rows by position without naming the fields, so the field order here is
// part of every table. Code and position are both integers, so a row with those two swapped would
// still compile and would fail only when the test runs. A row that left out its last value would
// hold a null text, which cannot equal a real message.
struct error_case {
  // Held as a bare C string, so a pattern with a zero character inside cannot be written as a row.
  // The backslashes are doubled for C++ only: the row "\\{2\\}" gives the parser the five
  // characters \{2\}.
  const char* pattern;
  // Part of the case, not decoration, because the same pattern can fail in different ways under
  // different options. "\\1" with 0x0 is a bad_back_reference at position 2, while with 0x100 it
  // is a bad_escape at position 0.
  ostrel::syntax_option flags;
  // The code is coarser than the message: bad_perl_extension, for one, goes with several different
  // texts. Close neighbours can also differ in code, as "\\x{" gives bad_escape but "\\x{41" gives
  // bad_brace_content. That is why a row checks both code and text.
  std::int32_t code;
  // Counted in pattern characters from 0, after C++ has undone the doubled backslashes. It may
  // equal the pattern's length, as in the first basic-style repeat row, where 5 is the end of
  // \{2\}. Some errors point to where reading stopped and others to the start of the construct:
  // the unclosed "(a" reports 2, but the unclosed "(?:a" reports 0.
  std::int64_t position;
  // The complete what() string, down to its double spaces. The >>>HERE>>> mark stands at the error
  // position, with at most ten characters on either side. The wording becomes "regular expression
  // fragment" when that cuts something off: "(?(1)a|b|c)" has eleven characters after position 0
  // and loses one, while "[a-[:digit:]]" has exactly ten after position 3 and is shown whole. The
  // empty_pattern rows carry the bare message without mark or fragment, though their position is
  // still checked.
  const char* text;
};

// Takes a half-open range: last points one past the final row and is never read, and an empty
// range checks nothing and passes. The rows are independent, since each compiles its own pattern,
// and the checks are non-fatal, so one run lists every row that disagrees instead of stopping at
// the first.
void expect_compile_errors(const error_case* first, const error_case* last) {
  // The pointer c walks the rows in table order. Nothing is carried from one row to the next, so
  // rows can be added or moved without changing the result of the others.
  for (const error_case* c = first; c != last; ++c) {
    // All rows share the assertions below, so a failure's source line alone would not tell which
    // row it came from. The trace adds the pattern and flags to any failure message and ends with
    // this iteration. The flags are printed in decimal although the tables write them in
    // hexadecimal: a row with 0x200 shows as 512, and one with 0x1001 as 4097.
    SCOPED_TRACE(std::string("pattern ") + c->pattern + ", flags " + std::to_string(c->flags));
    // The handler accepts regex_error alone. An exception of another type leaves the function, so
    // the remaining rows of that table are not checked and the test fails as a whole instead of
    // being counted against one row.
    try {
      // Construction is the whole operation under test: the parser runs here and should throw, so
      // the object is never searched with. It is given a name because the statement after it must
      // be reached exactly when construction succeeds.
      ostrel::regex pattern(c->pattern, c->flags);
      // Reached only when the constructor returned normally. Without this line a pattern that the
      // parser wrongly accepts would pass unnoticed, because the three comparisons below run only
      // in the handler. It records a failure without leaving the function, so the loop goes on.
      ADD_FAILURE() << "compiled without an error";
    } catch (const ostrel::regex_error& e) {
      // The three comparisons are separate and non-fatal, so an error with the right code but a
      // shifted position shows up as just that, and the text is still compared.
      EXPECT_EQ(e.code(), c->code);
      // The position is checked on its own even though the text marks it, because the mark is
      // relative to a fragment that may have been cut, and the empty_pattern messages have no mark
      // at all. For "(a|)" the 3 is visible nowhere else.
      EXPECT_EQ(e.position(), c->position);
      // Both sides are C strings, so the string form of the check is needed: EXPECT_EQ would
      // compare the two addresses and fail even for equal texts.
      EXPECT_STREQ(e.what(), c->text);
    }
  }
}

// Taking the array by reference keeps its length in the type, so n is deduced from the table and a
// new row is covered without a count to update. A pointer parameter would lose the length. The
// argument must therefore be the array itself, not a pointer to its first row.
template <std::size_t n>
void expect_compile_errors(const error_case (&cases)[n]) {
  // Two arguments select the pointer overload above, so this is not a recursive call. The array
  // name decays to its first row, and cases + n is the end mark: for the six rows of option_errors
  // the last row read is cases + 5.
  expect_compile_errors(cases, cases + n);
}

// Empty patterns and alternatives, families, groups, quantifiers.
const error_case frame_errors[] = {
    {"", 0x1, ec::empty_pattern, 0, "Empty regular expression."},
    {"\\{2\\}", 0x1, ec::bad_repeat_operand, 5, "Nothing to repeat.  The error occurred while parsing the regular expression: '\\{2\\}>>>HERE>>>'."},
    {"a\\}", 0x1, ec::unmatched_brace, 2, "Found a closing repetition operator } with no corresponding {.  The error occurred while parsing the regular expression: 'a\\>>>HERE>>>}'."},
    {"a\\{2}", 0x1, ec::unmatched_brace, 4, "Missing } in quantified repetition.  The error occurred while parsing the regular expression: 'a\\{2>>>HERE>>>}'."},
    {"a\\{x\\}", 0x1, ec::unmatched_brace, 3, "Missing } in quantified repetition.  The error occurred while parsing the regular expression: 'a\\{>>>HERE>>>x\\}'."},
    {"", 0x1000000, ec::empty_pattern, 0, "Empty regular expression."},
    {"|a", 0x1000000, ec::empty_pattern, 0, "A regular expression cannot start with the alternation operator |."},
    {"a|", 0x1000000, ec::empty_pattern, 2, "Can't terminate a sub-expression with an alternation operator |."},
    {"(a|)", 0x1000000, ec::empty_pattern, 3, "Can't terminate a sub-expression with an alternation operator |."},
    {"a", 0x3, ec::unknown, 0, "An invalid combination of regular expression syntax flags was used.  The error occurred while parsing the regular expression: '>>>HERE>>>a'."},
    {")", 0x0, ec::unmatched_paren, 0, "Found a closing ) with no corresponding opening parenthesis.  The error occurred while parsing the regular expression: '>>>HERE>>>)'."},
    {"a)b", 0x0, ec::unmatched_paren, 1, "Found a closing ) with no corresponding opening parenthesis.  The error occurred while parsing the regular expression: 'a>>>HERE>>>)b'."},
    {"\\1", 0x0, ec::bad_back_reference, 2, "Found a backreference to a non-existant sub-expression.  The error occurred while parsing the regular expression: '\\1>>>HERE>>>'."},
    {"*a", 0x0, ec::bad_repeat_operand, 0, "The repeat operator \"*\" cannot start a regular expression.  The error occurred while parsing the regular expression: '>>>HERE>>>*a'."},
    {"+a", 0x0, ec::bad_repeat_operand, 0, "The repeat operator \"+\" cannot start a regular expression.  The error occurred while parsing the regular expression: '>>>HERE>>>+a'."},
    {"?a", 0x0, ec::bad_repeat_operand, 0, "The repeat operator \"?\" cannot start a regular expression.  The error occurred while parsing the regular expression: '>>>HERE>>>?a'."},
    {"{2}", 0x0, ec::bad_repeat_operand, 3, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: '{2}>>>HERE>>>'."},
    {"a**", 0x0, ec::bad_repeat_operand, 3, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: 'a**>>>HERE>>>'."},
    {"^*", 0x0, ec::bad_repeat_operand, 2, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: '^*>>>HERE>>>'."},
    {"a|*", 0x0, ec::bad_repeat_operand, 3, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: 'a|*>>>HERE>>>'."},
    {"a*+*", 0x0, ec::bad_repeat_operand, 3, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: 'a*+>>>HERE>>>*'."},
    {"a++?", 0x0, ec::bad_repeat_operand, 3, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: 'a++>>>HERE>>>?'."},
    {"a{2,1}", 0x0, ec::bad_brace_content, 4, "Invalid content of repeat range.  The error occurred while parsing the regular expression: 'a{2,>>>HERE>>>1}'."},
    {"a{2, 1}", 0x0, ec::bad_brace_content, 5, "Invalid content of repeat range.  The error occurred while parsing the regular expression: 'a{2, >>>HERE>>>1}'."},
    {"(", 0x0, ec::unmatched_paren, 1, "Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the regular expression: '(>>>HERE>>>'."},
    {"(a", 0x0, ec::unmatched_paren, 2, "Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the regular expression: '(a>>>HERE>>>'."},
    {"(?:a", 0x0, ec::unmatched_paren, 0, "Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the regular expression: '>>>HERE>>>(?:a'."},
    {"abc(def", 0x0, ec::unmatched_paren, 7, "Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the regular expression: 'abc(def>>>HERE>>>'."},
};

// Escapes and back-references.
const error_case escape_errors[] = {
    {"\\", 0x0, ec::bad_escape, 1, "Incomplete escape sequence found.  The error occurred while parsing the regular expression: '\\>>>HERE>>>'."},
    {"\\0400", 0x0, ec::bad_escape, 0, "Octal escape sequence is invalid.  The error occurred while parsing the regular expression: '>>>HERE>>>\\0400'."},
    {"\\x{100}", 0x0, ec::bad_brace_content, 0, "Hexadecimal escape sequence was invalid.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x{100}'."},
    {"\\x{41", 0x0, ec::bad_brace_content, 0, "Hexadecimal escape sequence was invalid.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x{41'."},
    {"\\x{", 0x0, ec::bad_escape, 0, "Missing } in hexadecimal escape sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x{'."},
    {"\\x", 0x0, ec::bad_escape, 0, "Hexadecimal escape sequence terminated prematurely.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x'."},
    {"\\xg", 0x0, ec::bad_escape, 0, "Escape sequence did not encode a valid character.  The error occurred while parsing the regular expression: '>>>HERE>>>\\xg'."},
    {"\\c", 0x0, ec::bad_escape, 0, "ASCII escape sequence terminated prematurely.  The error occurred while parsing the regular expression: '>>>HERE>>>\\c'."},
    {"\\N{foo}", 0x0, ec::bad_collating_element, 0, "Invalid collation character.  The error occurred while parsing the regular expression: '>>>HERE>>>\\N{foo}'."},
    {"\\N{ch}", 0x0, ec::bad_escape, 0, "Invalid or unterminated escape sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>\\N{ch}'."},
    {"\\Nx", 0x0, ec::bad_escape, 0, "Invalid or unterminated escape sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>\\Nx'."},
    {"a\\N{space", 0x0, ec::bad_escape, 1, "Invalid or unterminated escape sequence.  The error occurred while parsing the regular expression: 'a>>>HERE>>>\\N{space'."},
    {"[\\", 0x0, ec::bad_escape, 1, "Escape sequence terminated prematurely.  The error occurred while parsing the regular expression: '[>>>HERE>>>\\'."},
    {"\\pQ", 0x0, ec::bad_range, 3, "Escape sequence was neither a valid property nor a valid character class name.  The error occurred while parsing the regular expression: '\\pQ>>>HERE>>>'."},
    {"\\p", 0x0, ec::bad_escape, 2, "Incomplete property escape found.  The error occurred while parsing the regular expression: '\\p>>>HERE>>>'."},
    {"\\p{alpha", 0x0, ec::bad_escape, 8, "Closing } missing from property escape sequence.  The error occurred while parsing the regular expression: '\\p{alpha>>>HERE>>>'."},
    {"\\g", 0x0, ec::bad_escape, 2, "Incomplete \\g escape found.  The error occurred while parsing the regular expression: '\\g>>>HERE>>>'."},
    {"\\g{1", 0x0, ec::bad_escape, 4, "Incomplete \\g escape found.  The error occurred while parsing the regular expression: '\\g{1>>>HERE>>>'."},
    {"\\g{", 0x0, ec::bad_escape, 3, "Incomplete \\g escape found.  The error occurred while parsing the regular expression: '\\g{>>>HERE>>>'."},
    {"(a)\\g{-2}", 0x0, ec::bad_back_reference, 8, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '(a)\\g{-2>>>HERE>>>}'."},
    {"\\g{name}", 0x0, ec::bad_back_reference, 7, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '\\g{name>>>HERE>>>}'."},
    {"\\g0", 0x0, ec::bad_back_reference, 3, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '\\g0>>>HERE>>>'."},
    {"\\k<n>", 0x0, ec::bad_back_reference, 4, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '\\k<n>>>HERE>>>>'."},
    {"(a)\\gx", 0x0, ec::bad_back_reference, 6, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '(a)\\gx>>>HERE>>>'."},
    {"\\Qab\\", 0x0, ec::bad_escape, 4, "Unterminated \\Q...\\E sequence.  The error occurred while parsing the regular expression: '\\Qab>>>HERE>>>\\'."},
    {"\\1", 0x100, ec::bad_escape, 0, "Invalid octal escape sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>\\1'."},
};

// Bracket sets.
const error_case set_errors[] = {
    {"[", 0x0, ec::unmatched_bracket, 1, "Character set declaration starting with [ terminated prematurely - either no ] was found or the set had no content.  The error occurred while parsing the regular expression: '[>>>HERE>>>'."},
    {"[a", 0x0, ec::unmatched_bracket, 2, "Unmatched [ or [^ in character class declaration.  The error occurred while parsing the regular expression: '[a>>>HERE>>>'."},
    {"[^", 0x0, ec::unmatched_bracket, 2, "Unmatched [ or [^ in character class declaration.  The error occurred while parsing the regular expression: '[^>>>HERE>>>'."},
    {"[a-", 0x0, ec::unmatched_bracket, 3, "Unmatched [ or [^ in character class declaration.  The error occurred while parsing the regular expression: '[a->>>HERE>>>'."},
    {"[[:alpha:", 0x0, ec::unmatched_bracket, 1, "Character class declaration starting with [ terminated prematurely - either no ] was found or the set had no content.  The error occurred while parsing the regular expression: '[>>>HERE>>>[:alpha:'."},
    {"[[=a", 0x0, ec::unmatched_bracket, 1, "Character class declaration starting with [ terminated prematurely - either no ] was found or the set had no content.  The error occurred while parsing the regular expression: '[>>>HERE>>>[=a'."},
    {"[[:foo:]]", 0x0, ec::bad_range, 3, "Invalid character class name, collating name, or character range.  The error occurred while parsing the regular expression: '[[:>>>HERE>>>foo:]]'."},
    {"[[=foo=]]", 0x0, ec::bad_collating_element, 3, "Invalid collation character.  The error occurred while parsing the regular expression: '[[=>>>HERE>>>foo=]]'."},
    {"[[.foo.]]", 0x0, ec::bad_collating_element, 3, "Invalid collation character.  The error occurred while parsing the regular expression: '[[.>>>HERE>>>foo.]]'."},
    {"[[.a]", 0x0, ec::bad_collating_element, 3, "Invalid collation character.  The error occurred while parsing the regular expression: '[[.>>>HERE>>>a]'."},
    {"[a-c-e]", 0x0, ec::bad_range_end, 5, "Invalid range end in character class  The error occurred while parsing the regular expression: '[a-c->>>HERE>>>e]'."},
    {"[z-a]", 0x0, ec::bad_range, 5, "Invalid character class name, collating name, or character range.  The error occurred while parsing the regular expression: '[z-a]>>>HERE>>>'."},
    {"[a-[:digit:]]", 0x0, ec::bad_range_end, 3, "Invalid range end in character class  The error occurred while parsing the regular expression: '[a->>>HERE>>>[:digit:]]'."},
    {"[a-\\d]", 0x0, ec::bad_range_end, 3, "Invalid range end in character class  The error occurred while parsing the regular expression: '[a->>>HERE>>>\\d]'."},
};

// (? and (* constructs.
const error_case extension_errors[] = {
    {"(?", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?'."},
    {"(?)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?)'."},
    {"(?P<n>a)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?P<n>a)'."},
    {"(?<n", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?<n'."},
    {"(?z)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?z)'."},
    {"(?i", 0x0, ec::unmatched_paren, 0, "Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the regular expression: '>>>HERE>>>(?i'."},
    {"(?=)", 0x0, ec::bad_perl_extension, 0, "Invalid or empty zero width assertion.  The error occurred while parsing the regular expression: '>>>HERE>>>(?=)'."},
    {"(?>)", 0x0, ec::bad_perl_extension, 0, "Invalid or empty zero width assertion.  The error occurred while parsing the regular expression: '>>>HERE>>>(?>)'."},
    {"(?1x)", 0x0, ec::bad_perl_extension, 0, "The recursive sub-expression refers to an invalid marking group, or is unterminated.  The error occurred while parsing the regular expression: '>>>HERE>>>(?1x)'."},
    {"(?+x)", 0x0, ec::bad_perl_extension, 0, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression: '>>>HERE>>>(?+x)'."},
    {"(?-1)", 0x0, ec::bad_perl_extension, 0, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression: '>>>HERE>>>(?-1)'."},
    {"(?+99999999999)", 0x0, ec::bad_perl_extension, 0, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression fragment: '>>>HERE>>>(?+9999999'."},
    {"(?1073741824)", 0x0, ec::bad_perl_extension, 0, "The recursive sub-expression refers to an invalid marking group, or is unterminated.  The error occurred while parsing the regular expression fragment: '>>>HERE>>>(?10737418'."},
    {"(?&n", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?&n'."},
    {"(?(1)a|b|c)", 0x0, ec::bad_pattern, 0, "More than one alternation operator | was encountered inside a conditional expression.  The error occurred while parsing the regular expression fragment: '>>>HERE>>>(?(1)a|b|c'."},
    {"(?(DEFINE)a|b)", 0x0, ec::bad_pattern, 0, "Alternation operators are not allowed inside a DEFINE block.  The error occurred while parsing the regular expression fragment: '>>>HERE>>>(?(DEFINE)'."},
    {"(?(?=a)*b)", 0x0, ec::bad_repeat_operand, 0, "A repetition operator cannot be applied to a zero-width assertion.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(?=a)*b)'."},
    {"(?(1)*a)", 0x0, ec::bad_repeat_operand, 0, "A repetition operator cannot be applied to a zero-width assertion.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(1)*a)'."},
    {"(?(x)a)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(x)a)'."},
    {"(?(1", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(1'."},
    {"(?(?:a)b)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(?:a)b)'."},
    {"(?(0)a)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(0)a)'."},
    {"(*ACCEP)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(*ACCEP)'."},
    {"(*FAIL", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(*FAIL'."},
};

// Errors that only some options make.
const error_case option_errors[] = {
    {"\\c", 0x1001, ec::bad_escape, 1, "The \\c and \\C escape sequences are not supported by POSIX basic regular expressions: try the Perl syntax instead.  The error occurred while parsing the regular expression: '\\>>>HERE>>>c'."},
    {"\\sx", 0x1001, ec::bad_range, 2, "Invalid character class name, collating name, or character range.  The error occurred while parsing the regular expression: '\\s>>>HERE>>>x'."},
    {"\\s", 0x1001, ec::bad_range, 2, "Invalid character class name, collating name, or character range.  The error occurred while parsing the regular expression: '\\s>>>HERE>>>'."},
    {"a}", 0x200, ec::unmatched_brace, 1, "Found a closing repetition operator } with no corresponding {.  The error occurred while parsing the regular expression: 'a>>>HERE>>>}'."},
    {"a{x}", 0x200, ec::unmatched_brace, 2, "Missing } in quantified repetition.  The error occurred while parsing the regular expression: 'a{>>>HERE>>>x}'."},
    {"a*+ *", 0x800, ec::bad_repeat_operand, 4, "Invalid preceding regular expression prior to repetition operator.  The error occurred while parsing the regular expression: 'a*+ >>>HERE>>>*'."},
};

// A sign or white space before digits is no number, and relative group numbers
// never wrap around to a group that exists.
const error_case number_errors[] = {
    {"(?+9223372036854775807)", 0x0, ec::bad_perl_extension, 0, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression fragment: '>>>HERE>>>(?+9223372'."},
    {"(a)(?-9223372036854775807)", 0x0, ec::bad_perl_extension, 3, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression fragment: '(a)>>>HERE>>>(?-9223372'."},
    {"(a)\\g-3", 0x0, ec::bad_back_reference, 7, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '(a)\\g-3>>>HERE>>>'."},
    {"(a)\\g{-99999999999}", 0x0, ec::bad_back_reference, 18, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression fragment: '9999999999>>>HERE>>>}'."},
    {"(a)(?-2)", 0x0, ec::bad_perl_extension, 3, "An invalid or unterminated recursive sub-expression.  The error occurred while parsing the regular expression: '(a)>>>HERE>>>(?-2)'."},
    {"\\x-1", 0x0, ec::bad_escape, 0, "Escape sequence did not encode a valid character.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x-1'."},
    {"\\x{-41}", 0x0, ec::bad_brace_content, 0, "Hexadecimal escape sequence was invalid.  The error occurred while parsing the regular expression: '>>>HERE>>>\\x{-41}'."},
    {"\\g{ 1}(a)", 0x0, ec::bad_back_reference, 5, "Invalid back reference: specified capturing group does not exist.  The error occurred while parsing the regular expression: '\\g{ 1>>>HERE>>>}(a)'."},
    {"(?(R-1)a)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(R-1)a)'."},
    {"(?(-1)a)", 0x0, ec::bad_perl_extension, 0, "Invalid or unterminated Perl (?...) sequence.  The error occurred while parsing the regular expression: '>>>HERE>>>(?(-1)a)'."},
    {"a{-2,}", 0x200, ec::unmatched_brace, 2, "Missing } in quantified repetition.  The error occurred while parsing the regular expression: 'a{>>>HERE>>>-2,}'."},
    {"a{+2}", 0x200, ec::unmatched_brace, 2, "Missing } in quantified repetition.  The error occurred while parsing the regular expression: 'a{>>>HERE>>>+2}'."},
};

// Repeat errors need care with positions. In "a**" the 3 lies past the second star, but in "a*+*"
// the 3 is the last star itself, because a*+ is taken as one operator first. In "a{2,1}" the 4 is
// where the second bound starts, and in "a{2, 1}" the space before that bound is skipped, which
// moves it to 5.
TEST(parse_error, reports_frame_errors) { expect_compile_errors(frame_errors); }
// Numeric escapes are bounded by the character range: octal 400 and hexadecimal 100 are both 256,
// one more than eight bits can hold, and both are refused. Many rows point back to the backslash,
// so "a\\N{space" reports 1. The \p and \g rows instead report how far reading got, so the
// unclosed "\\g{1" reports 4.
TEST(parse_error, reports_escape_errors) { expect_compile_errors(escape_errors); }
// Two range errors look alike but are reported at different places. "[z-a]" has its ends in the
// wrong order and reports 5, past the closing bracket. "[a-c-e]" also reports 5, but there it is
// the e inside the set: a-c is already a complete range and cannot start another.
TEST(parse_error, reports_set_errors) { expect_compile_errors(set_errors); }
// Every row here expects position 0, the opening parenthesis, however far into the construct the
// fault lies. Some rows also fix which error wins: "(?(1)a|b|c)" names a group that does not
// exist, yet the second | is what gets reported. A conditional may hold one |, and a DEFINE block
// none.
TEST(parse_error, reports_extension_errors) { expect_compile_errors(extension_errors); }
// The flags decide these rows, so they must stay with their patterns. Under 0x800 the space in
// "a*+ *" is skipped, so the final star at position 4 has nothing to repeat, just as in "a*+*".
// Were the space an ordinary character, that star would repeat it and the pattern would compile.
TEST(parse_error, reports_option_dependent_errors) { expect_compile_errors(option_errors); }
// Number parsers in the style of strtol skip leading white space and accept a sign, which would
// let "\\x{-41}" or "a{+2}" through, so these rows hold the parser to plain digits.
// 9223372036854775807 is the largest signed 64-bit value: adding a positive group count to it
// would overflow and might land on a real group. The small cases guard the same edge, as
// "(a)(?-2)" counts back past the first group.
TEST(parse_error, rejects_signed_and_out_of_range_numbers) { expect_compile_errors(number_errors); }

// A long pattern shows at most ten characters on each side of the error.
TEST(parse_error, shows_a_fragment_of_a_long_pattern) {
  // The pattern has 37 characters and the stray parenthesis is at 15. Of the fifteen characters
  // before it the first five are dropped, leaving 56789abcde. The parenthesis itself counts
  // towards the ten after the mark, so just nine letters follow it, f to n. The position stays 15,
  // counted from the start of the pattern and not of the fragment. The code is given as the number
  // 8, where frame_errors has ec::unmatched_paren for the same message, so this row also pins the
  // numeric value.
  const error_case cases[] = {
      {"0123456789abcde)fghijklmnopqrstuvwxyz", 0, 8, 15,
       "Found a closing ) with no corresponding opening parenthesis.  The error occurred while parsing the "
       "regular expression fragment: '56789abcde>>>HERE>>>)fghijklmn'."},
  };
  // The local array goes through the same overload as the file-level tables, here with n equal to
  // 1, so the long pattern gets the same checks of code, position and text.
  expect_compile_errors(cases);
}

}  // namespace
