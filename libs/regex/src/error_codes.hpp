// Every error code the pattern engine can report, by name. regex_error
// carries the number (regex_error::code), a pattern that failed to compile
// keeps it as its status, and the character traits hold the default text of
// each (traits/regex_traits.cpp). The numbers are fixed: callers and message
// catalogues (which look a text up as 200 + code) rely on them.
#ifndef OSTREL_LIBS_REGEX_SRC_ERROR_CODES_HPP
#define OSTREL_LIBS_REGEX_SRC_ERROR_CODES_HPP

#include <cstdint>

namespace ostrel {
namespace re_detail {
namespace error_codes {

constexpr std::int32_t ok = 0;                       // no error: a usable pattern
constexpr std::int32_t no_match = 1;                 // never reported; the text of a failed search
constexpr std::int32_t bad_pattern = 2;              // the builder refused the program; bad conditionals
constexpr std::int32_t bad_collating_element = 3;    // [.x.] or [=x=] names no collating element
constexpr std::int32_t bad_range = 4;                // unknown class name, or a range the builder refused
constexpr std::int32_t bad_escape = 5;               // an escape that is incomplete or names no character
constexpr std::int32_t bad_back_reference = 6;       // a reference to a group that does not exist
constexpr std::int32_t unmatched_bracket = 7;        // a [ without its ]
constexpr std::int32_t unmatched_paren = 8;          // a ( without its ), or a ) without its (
constexpr std::int32_t unmatched_brace = 9;          // a { without its }, or a } without its {
constexpr std::int32_t bad_brace_content = 10;       // a repeat range or braced hex value that does not read
constexpr std::int32_t bad_range_end = 11;           // a set's range that ends in a class, or a stray -
constexpr std::int32_t out_of_memory = 12;           // never reported: allocation failures propagate
constexpr std::int32_t bad_repeat_operand = 13;      // a quantifier with nothing it may repeat
constexpr std::int32_t premature_end = 14;           // never reported
constexpr std::int32_t too_large = 15;               // never reported
constexpr std::int32_t unmatched_close_paren = 16;   // never reported: a stray ) is unmatched_paren
constexpr std::int32_t empty_pattern = 17;           // an empty pattern or alternative where none is allowed
constexpr std::int32_t complexity = 18;              // a search's state or nesting bound; the nesting limit
constexpr std::int32_t stack_exhausted = 19;         // the matcher ran out of backtracking blocks
constexpr std::int32_t bad_perl_extension = 20;      // a (?...) or (*...) construct that does not read
constexpr std::int32_t unknown = 21;                 // an invalid combination of options, an internal fault
constexpr std::int32_t last = unknown;               // the highest code with a text of its own

}  // namespace error_codes
}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_ERROR_CODES_HPP
