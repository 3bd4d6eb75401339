// The parser's own error messages, where a message differs from the default
// text of its code (the traits give those). Every parser throw site takes its
// text from here. Tested by tests/regex/parse/parse_error_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_PARSE_PARSE_MESSAGES_HPP
#define OSTREL_LIBS_REGEX_SRC_PARSE_PARSE_MESSAGES_HPP

namespace ostrel {
namespace re_detail {
namespace parse_messages {

// Frame and alternation.
constexpr const char* invalid_family = "An invalid combination of regular expression syntax flags was used.";
constexpr const char* unmatched_close = "Found a closing ) with no corresponding opening parenthesis.";
constexpr const char* missing_group = "Found a backreference to a non-existant sub-expression.";
constexpr const char* nesting_too_deep = "Exceeded nested brace limit.";
constexpr const char* leading_alternation = "A regular expression cannot start with the alternation operator |.";
constexpr const char* trailing_alternation = "Can't terminate a sub-expression with an alternation operator |.";
// Adjacent literals are joined without a separator, so the space before the closing quote of the
// first piece must stay.
constexpr const char* internal_logic =
    "Internal logic failed while compiling the expression, probably you added a repeat to something "
    "non-repeatable!";

// Quantifiers.
constexpr const char* star_starts_pattern = "The repeat operator \"*\" cannot start a regular expression.";
constexpr const char* plus_starts_pattern = "The repeat operator \"+\" cannot start a regular expression.";
constexpr const char* question_starts_pattern = "The repeat operator \"?\" cannot start a regular expression.";
constexpr const char* nothing_to_repeat = "Nothing to repeat.";
constexpr const char* stray_close_brace = "Found a closing repetition operator } with no corresponding {.";
constexpr const char* missing_close_brace = "Missing } in quantified repetition.";

// Escapes.
constexpr const char* incomplete_escape = "Incomplete escape sequence found.";
constexpr const char* escape_at_end = "Escape sequence terminated prematurely.";
constexpr const char* bad_octal_value = "Octal escape sequence is invalid.";
constexpr const char* octal_not_allowed = "Invalid octal escape sequence.";
constexpr const char* hex_brace_at_end = "Missing } in hexadecimal escape sequence.";
constexpr const char* bad_braced_hex = "Hexadecimal escape sequence was invalid.";
constexpr const char* bad_hex_value = "Escape sequence did not encode a valid character.";
constexpr const char* hex_at_end = "Hexadecimal escape sequence terminated prematurely.";
constexpr const char* control_at_end = "ASCII escape sequence terminated prematurely.";
constexpr const char* unknown_property = "Escape sequence was neither a valid property nor a valid character class name.";
constexpr const char* property_at_end = "Incomplete property escape found.";
constexpr const char* property_brace_missing = "Closing } missing from property escape sequence.";
constexpr const char* incomplete_group_reference = "Incomplete \\g escape found.";
// The doubled backslashes are C++ escapes; the user sees \Q...\E with single ones.
constexpr const char* unterminated_quote = "Unterminated \\Q...\\E sequence.";
constexpr const char* basic_control_escape =
    "The \\c and \\C escape sequences are not supported by POSIX basic regular expressions: try the Perl "
    "syntax instead.";

// Bracket sets.
constexpr const char* set_open_at_end =
    "Character set declaration starting with [ terminated prematurely - either no ] was found or the set had "
    "no content.";
// Differs from set_open_at_end only in naming a class where that one names a set, so a change of
// wording probably belongs in both.
constexpr const char* set_class_unclosed =
    "Character class declaration starting with [ terminated prematurely - either no ] was found or the set "
    "had no content.";

// Group extensions.
constexpr const char* bad_extension_alternation = "Invalid alternation operators within (?...) block.";
// close_extension also uses this for an empty atomic group such as (?>), although the text speaks
// of assertions. An empty negative look-ahead, (?!), does not raise it.
constexpr const char* empty_assertion = "Invalid or empty zero width assertion.";
// Covers an absolute number that is out of range and a missing ) after the target. A group that
// does not exist yet is not detected where this is raised.
constexpr const char* bad_recursion_group =
    "The recursive sub-expression refers to an invalid marking group, or is unterminated.";
// For the (?+n) and (?-n) forms: a number of zero, a result below 1, or a missing ). With two
// groups opened, (?-3) computes 2 + 1 - 3 = 0 and ends here.
constexpr const char* bad_relative_recursion = "An invalid or unterminated recursive sub-expression.";
// One | separates the yes part from the no part; this is raised when the no part itself begins
// with a branch, as in (?(1)a|b|c).
constexpr const char* conditional_alternations =
    "More than one alternation operator | was encountered inside a conditional expression.";
// A DEFINE group has no no part, so even a single | is refused, whereas other conditions allow
// one.
constexpr const char* define_alternation = "Alternation operators are not allowed inside a DEFINE block.";
// Raised when the first state of a conditional is neither a condition test nor a look-around, as
// when a quantifier follows the look-around: (?(?=a)*b). Unlike the other conditional errors, it
// is reported with the code bad_repeat_operand.
constexpr const char* repeated_condition = "A repetition operator cannot be applied to a zero-width assertion.";

}  // namespace parse_messages
}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PARSE_PARSE_MESSAGES_HPP
