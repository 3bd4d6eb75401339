// The XML parser's 256-entry character tables, indexed by the unsigned byte.
// Each byte carries one bit per class; the "plain" classes also exclude "&"
// (and white space, for condensed text), so a scanner skips a run that needs
// no rewriting with one table test per byte.
// Tested through the parser, by tests/xml/xml_dom_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_CHAR_TABLES_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_CHAR_TABLES_HPP

#include <array>
#include <cstdint>

namespace ostrel {
namespace property_tree {
namespace detail {
namespace xml_dom {

enum char_class : std::uint16_t {
  white_space = 1 << 0,           // tab, line feed, carriage return, space
  element_name_byte = 1 << 1,     // not NUL, white space, "/", ">", "?"
  attribute_name_byte = 1 << 2,   // not NUL, white space, "!", "/", "<", "=", ">", "?"
  text_byte = 1 << 3,             // not NUL, "<"
  plain_text_byte = 1 << 4,       // a text byte other than "&"
  plain_condensed_byte = 1 << 5,  // a plain text byte other than white space
  single_quoted_byte = 1 << 6,    // an attribute-value byte inside '...'
  double_quoted_byte = 1 << 7,    // an attribute-value byte inside "..."
  plain_single_quoted = 1 << 8,   // as single_quoted_byte, but not "&"
  plain_double_quoted = 1 << 9,   // as double_quoted_byte, but not "&"
  decimal_digit = 1 << 10,        // "0" to "9"
};

constexpr std::uint16_t classify(unsigned char c) noexcept {
  const bool nul = c == 0;
  const bool ws = c == 9 || c == 10 || c == 13 || c == 32;
  std::uint16_t bits = 0;
  if (ws) bits |= white_space;
  if (!nul && !ws && c != '/' && c != '>' && c != '?') bits |= element_name_byte;
  if (!nul && !ws && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' && c != '?')
    bits |= attribute_name_byte;
  if (!nul && c != '<') bits |= text_byte;
  if (!nul && c != '<' && c != '&') bits |= plain_text_byte;
  if (!nul && c != '<' && c != '&' && !ws) bits |= plain_condensed_byte;
  if (!nul && c != '\'') bits |= single_quoted_byte;
  if (!nul && c != '"') bits |= double_quoted_byte;
  if (!nul && c != '\'' && c != '&') bits |= plain_single_quoted;
  if (!nul && c != '"' && c != '&') bits |= plain_double_quoted;
  if (c >= '0' && c <= '9') bits |= decimal_digit;
  return bits;
}

constexpr std::array<std::uint16_t, 256> make_class_table() noexcept {
  std::array<std::uint16_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = classify(static_cast<unsigned char>(c));
  return table;
}

// Value of a hexadecimal digit, 255 for any other byte.
constexpr std::array<std::uint8_t, 256> make_hex_table() noexcept {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9')
      table[c] = static_cast<std::uint8_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    else
      table[c] = 255;
  }
  return table;
}

inline constexpr std::array<std::uint16_t, 256> class_table = make_class_table();
inline constexpr std::array<std::uint8_t, 256> hex_table = make_hex_table();

inline bool is(char c, std::uint16_t classes) noexcept {
  return (class_table[static_cast<unsigned char>(c)] & classes) != 0;
}

}  // namespace xml_dom
}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_CHAR_TABLES_HPP
