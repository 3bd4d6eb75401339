// syntax_option: the option bits a pattern is compiled with. The low two bits
// choose the syntax family; several other bits mean different things in the
// Perl and the POSIX basic family (the comments give both where they differ).
#ifndef OSTREL_REGEX_SYNTAX_OPTION_HPP
#define OSTREL_REGEX_SYNTAX_OPTION_HPP

#include <cstdint>

namespace ostrel {

using syntax_option = std::uint32_t;

namespace syntax_options {

constexpr syntax_option perl = 0x0;          // Perl family (the default)
constexpr syntax_option basic = 0x1;         // POSIX basic family
constexpr syntax_option literal = 0x2;       // plain text: the whole pattern is one literal
constexpr syntax_option family_mask = 0x3;   // the family bits; the value 3 is an invalid family

constexpr syntax_option no_numbered_backrefs = 0x100;       // Perl: \1..\9 are no back-references; basic: [: :] not special
constexpr syntax_option disable_perl_extensions = 0x200;    // Perl: no (? (* lazy/possessive \g \k \K \R, # comments; basic: \{ \} literal
constexpr syntax_option anchors_match_text_ends = 0x400;    // Perl: ^ and $ only at the text's ends; basic: \+ \? quantify
constexpr syntax_option ignore_pattern_whitespace = 0x800;  // Perl: white space skipped, # comments; basic: \| alternates
constexpr syntax_option dot_matches_newline = 0x1000;       // . has newline mode 2; basic: also enables + ? and Perl escapes
constexpr syntax_option dot_excludes_newline = 0x2000;      // . has newline mode 0 (wins over dot_matches_newline)
constexpr syntax_option backslash_literal_in_sets = 0x10000;  // a backslash inside [ ] is an ordinary member
constexpr syntax_option newline_is_alternation = 0x20000;   // a newline outside sets acts as |
constexpr syntax_option report_without_throwing = 0x40000;  // errors are recorded in the pattern, not thrown
constexpr syntax_option never_match = 0x80000;              // every search fails at once, without an error
constexpr syntax_option ignore_case = 0x100000;             // case-insensitive matching
constexpr syntax_option locale_ordered_ranges = 0x200000;   // ranges compare sort keys, not character codes
constexpr syntax_option groups_do_not_capture = 0x400000;   // ( ) does not capture; named groups get index 0
constexpr syntax_option record_group_spans = 0x800000;      // keep each capturing group's ( and ) offsets
constexpr syntax_option forbid_empty_alternatives = 0x1000000;  // empty pattern, leading | and trailing | are errors

}  // namespace syntax_options
}  // namespace ostrel

#endif  // OSTREL_REGEX_SYNTAX_OPTION_HPP
