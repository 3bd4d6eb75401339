// How the DOT writer spells a text as a DOT identifier so that the DOT reader
// gives back exactly that text. Tested by tests/attributed_graph/dot_id_test.cpp.
//
// A text is written bare when the reader takes it as one token with that very
// text: an ASCII name that is no keyword (in any letter case), a numeral, or a
// complete HTML string (so HTML labels stay HTML labels for Graphviz too).
// Everything else is double-quoted. The reader's unquoting only removes a
// backslash before a double quote, and a backslash together with a line feed
// that follows it; every other backslash stays. So a double quote is written
// as backslash-quote, and a run of backslashes that would otherwise run into a
// double quote, a line feed or the closing quote is followed by a
// backslash-line-feed pair, which the reader (and Graphviz, as a line
// continuation) removes, and which keeps the run's backslashes from pairing
// with what follows.
#ifndef OSTREL_GRAPH_DETAIL_DOT_ID_HPP
#define OSTREL_GRAPH_DETAIL_DOT_ID_HPP

#include <cstddef>
#include <string>

namespace ostrel {
namespace writer_detail {

inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_dot_keyword(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* keyword : {"strict", "graph", "digraph", "node", "edge", "subgraph"})
    if (lowered == keyword) return true;
  return false;
}

inline bool is_plain_dot_name(const std::string& text) {
  if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
  for (char c : text)
    if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
  return !is_dot_keyword(text);
}

// An optional minus, then a point and digits, or digits with an optional point and digits.
inline bool is_dot_numeral(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t integer_digits = 0;
  while (i < text.size() && is_ascii_digit(text[i])) ++i, ++integer_digits;
  if (i == text.size()) return integer_digits > 0;
  if (text[i] != '.') return false;
  ++i;
  std::size_t fraction_digits = 0;
  while (i < text.size() && is_ascii_digit(text[i])) ++i, ++fraction_digits;
  return i == text.size() && (integer_digits > 0 || fraction_digits > 0);
}

// One XML tag starting at the "<" at pos, as the reader's tag pattern takes
// it: the end of the tag (npos when none) and whether it closes or is empty.
struct html_tag {
  std::size_t end;  // one past the ">"; npos when no tag starts at pos
  bool closing;     // written "</..."
  bool empty;       // written ".../>"
};

inline html_tag scan_html_tag(const std::string& text, std::size_t pos) {
  html_tag tag{std::string::npos, false, false};
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == '/') tag.closing = true, ++i;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '>') {
      tag.end = i + 2;
      tag.empty = true;
      return tag;
    }
    if (c == '>') {
      tag.end = i + 1;
      return tag;
    }
    if (c == '!' || c == '?') return tag;
    if (c == '\'' || c == '"') {
      const std::size_t close = text.find(c, i + 1);
      if (close == std::string::npos) return tag;
      i = close + 1;
    } else {
      ++i;
    }
  }
  return tag;
}

// The length of the HTML string that the reader takes from the start of
// text, or npos when text does not start one that ends inside it.
inline std::size_t html_string_length(const std::string& text) {
  static const std::string cdata_open = "<![CDATA[";
  if (text.empty() || text[0] != '<') return std::string::npos;
  std::size_t pos = 0;
  long depth = 0;
  for (;;) {
    if (text[pos] != '<') {
      ++pos;
    } else {
      const html_tag tag = scan_html_tag(text, pos);
      if (tag.end != std::string::npos) {
        pos = tag.end;
        if (tag.closing) {
          --depth;
        } else if (!tag.empty) {
          ++depth;
          if (pos == text.size()) return std::string::npos;
          continue;
        }
      } else if (text.compare(pos, cdata_open.size(), cdata_open) == 0) {
        const std::size_t close = text.find("]]>", pos + cdata_open.size());
        if (close == std::string::npos) return std::string::npos;
        pos = close + 3;
      } else {
        return std::string::npos;
      }
    }
    if (depth <= 0) return pos;
    if (pos == text.size()) return std::string::npos;
  }
}

inline std::string quoted_dot_string(const std::string& text) {
  std::string out = "\"";
  std::size_t backslash_run = 0;
  for (char c : text) {
    const bool run_needs_guard = backslash_run > 0 && (c == '"' || c == '\n');
    if (run_needs_guard) out += "\\\n";
    backslash_run = c == '\\' ? backslash_run + 1 : 0;
    if (c == '"') out += '\\';
    out += c;
  }
  if (backslash_run > 0) out += "\\\n";
  out += '"';
  return out;
}

// text as a DOT identifier that reads back as exactly text.
inline std::string dot_id(const std::string& text) {
  if (is_plain_dot_name(text) || is_dot_numeral(text) || html_string_length(text) == text.size()) return text;
  return quoted_dot_string(text);
}

}  // namespace writer_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_DOT_ID_HPP
