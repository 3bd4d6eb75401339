// The one rule by which the writers of UTF-8 formats (GraphML, JSON) turn the
// readers' bytes into characters. The readers convert nothing, so a text may
// hold bytes that are no UTF-8 (a DOT file in Latin-1) or characters that
// XML 1.0 cannot hold at all (control characters, NUL among them).
//  - A graph whose DOT charset attribute names Latin-1 has every byte read
//    as the Latin-1 character of that code, as Graphviz reads it.
//  - Otherwise well-formed UTF-8 stays as it is, and every byte that is not
//    part of a well-formed sequence is read as its Latin-1 character, which
//    is Graphviz's own fallback.
//  - In XML, a control character other than tab, line feed and carriage
//    return, and U+FFFE and U+FFFF, become the character that pictures them:
//    U+2400 + code for U+0000 to U+001F (U+2414 for 0x14), U+FFFD for the
//    other two.
// Tested by tests/attributed_graph/writer_test.cpp.
#ifndef OSTREL_GRAPH_DETAIL_UNICODE_TEXT_HPP
#define OSTREL_GRAPH_DETAIL_UNICODE_TEXT_HPP

#include <cstddef>
#include <string>

namespace ostrel {
namespace writer_detail {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
inline std::size_t utf8_sequence_length(const std::string& text, std::size_t i) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

inline void append_utf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Whether a DOT charset value names Latin-1, in the spellings Graphviz takes.
inline bool names_latin1(const std::string& charset) {
  std::string lowered = charset;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* name : {"latin1", "latin-1", "l1", "iso-8859-1", "iso_8859-1", "iso8859-1", "iso-ir-100"})
    if (lowered == name) return true;
  return false;
}

// What recoding a text changed.
struct recoding {
  bool latin1 = false;    // some byte was read as Latin-1
  bool pictured = false;  // some character XML cannot hold became its picture
};

// The character at text[i] as a code point, advancing i past it.
inline unsigned long next_code_point(const std::string& text, std::size_t& i, bool all_latin1,
                                     recoding& changes) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = all_latin1 ? (lead < 0x80 ? 1 : 0) : utf8_sequence_length(text, i);
  if (length == 0) {
    changes.latin1 = true;
    ++i;
    return lead;
  }
  unsigned long code = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k)
    code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += length;
  return code;
}

inline bool is_xml_char(unsigned long code) {
  if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
  return code != 0xFFFE && code != 0xFFFF;
}

// text as UTF-8 that XML 1.0 can hold, by the rule above; changes says what
// was not kept as it was.
inline std::string xml_utf8(const std::string& text, bool all_latin1, recoding& changes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned long code = next_code_point(text, i, all_latin1, changes);
    if (!is_xml_char(code)) {
      changes.pictured = true;
      code = code < 0x20 ? 0x2400 + code : 0xFFFD;
    }
    append_utf8(out, code);
  }
  return out;
}

}  // namespace writer_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_UNICODE_TEXT_HPP
