// The syntax kinds: the role a pattern character plays, as the syntax table of
// the character traits gives it. One table serves the pattern body and the
// character after a backslash; each constant is named by its default character.
// Kinds 39 to 46 are unused.
// Tested by tests/regex/traits/traits_test.cpp.
#ifndef OSTREL_REGEX_DETAIL_TRAITS_SYNTAX_KIND_HPP
#define OSTREL_REGEX_DETAIL_TRAITS_SYNTAX_KIND_HPP

#include <cstdint>

namespace ostrel {
namespace re_detail {

using syntax_kind_type = std::uint8_t;

namespace syntax_kinds {

constexpr syntax_kind_type ordinary = 0;            // no special role
constexpr syntax_kind_type open_mark = 1;           // (
constexpr syntax_kind_type close_mark = 2;          // )
constexpr syntax_kind_type dollar = 3;              // $
constexpr syntax_kind_type caret = 4;               // ^
constexpr syntax_kind_type dot = 5;                 // .
constexpr syntax_kind_type star = 6;                // *
constexpr syntax_kind_type plus = 7;                // +
constexpr syntax_kind_type question = 8;            // ?
constexpr syntax_kind_type open_set = 9;            // [
constexpr syntax_kind_type close_set = 10;          // ]
constexpr syntax_kind_type alternation = 11;        // |
constexpr syntax_kind_type escape = 12;             // backslash
constexpr syntax_kind_type hash = 13;               // #
constexpr syntax_kind_type dash = 14;               // -
constexpr syntax_kind_type open_brace = 15;         // {
constexpr syntax_kind_type close_brace = 16;        // }
constexpr syntax_kind_type digit = 17;              // 0 to 9
constexpr syntax_kind_type word_boundary = 18;      // b
constexpr syntax_kind_type not_word_boundary = 19;  // B
constexpr syntax_kind_type word_start = 20;         // <
constexpr syntax_kind_type word_end = 21;           // >
constexpr syntax_kind_type class_letter = 22;       // a lower-case letter with no other kind (\d, \w, ...)
constexpr syntax_kind_type not_class_letter = 23;   // an upper-case letter with no other kind (\D, \W, ...)
constexpr syntax_kind_type text_start = 24;         // A and the grave accent
constexpr syntax_kind_type text_end = 25;           // z and the apostrophe
constexpr syntax_kind_type newline = 26;            // newline (10)
constexpr syntax_kind_type comma = 27;              // ,
constexpr syntax_kind_type escape_bell = 28;        // a
constexpr syntax_kind_type escape_form_feed = 29;   // f
constexpr syntax_kind_type escape_newline = 30;     // n
constexpr syntax_kind_type escape_return = 31;      // r
constexpr syntax_kind_type escape_tab = 32;         // t
constexpr syntax_kind_type escape_vertical = 33;    // v
constexpr syntax_kind_type escape_hex = 34;         // x
constexpr syntax_kind_type escape_control = 35;     // c
constexpr syntax_kind_type colon = 36;              // :
constexpr syntax_kind_type equals = 37;             // =
constexpr syntax_kind_type escape_escape = 38;      // e
constexpr syntax_kind_type quote_end = 47;          // E
constexpr syntax_kind_type quote_start = 48;        // Q
constexpr syntax_kind_type grapheme = 49;           // X
constexpr syntax_kind_type single_byte = 50;        // C
constexpr syntax_kind_type text_end_or_newline = 51;  // Z
constexpr syntax_kind_type search_continue = 52;    // G
constexpr syntax_kind_type exclamation = 53;        // !
constexpr syntax_kind_type property = 54;           // p
constexpr syntax_kind_type not_property = 55;       // P
constexpr syntax_kind_type named_char = 56;         // N
constexpr syntax_kind_type group_reference = 57;    // g and k
constexpr syntax_kind_type match_start_reset = 58;  // K
constexpr syntax_kind_type line_ending = 59;        // R

constexpr syntax_kind_type max_kind = 59;  // highest kind a syntax table entry can hold

}  // namespace syntax_kinds
}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_TRAITS_SYNTAX_KIND_HPP
