// How the DOT writer spells a text as a DOT identifier so that the DOT reader
// gives back exactly that text. Tested by tests/attributed_graph/dot_id_test.cpp.
//
// A text is written bare when the reader takes it as one token with that very
// text: an ASCII name that is no keyword (in any letter case), a numeral, or a
// complete HTML string (so HTML labels stay HTML labels for Graphviz too).
// Everything else is double-quoted, a double quote written as backslash-quote.
//
// Inside quotes a backslash and the byte after it form a pair. The reader (like
// Graphviz) turns backslash-quote into a quote, drops backslash-line-feed and
// backslash-CR-LF as line continuations, and keeps every other pair as
// written, a doubled backslash included. So a text in which a backslash that
// starts a pair is followed by a double quote, a line break or the end of the
// text comes out of no DOT text at all (is_dot_spellable is false for it):
// the writer can only come close. For every other text, a run of backslashes
// that runs into a double quote, a line feed or the closing quote is
// followed by a backslash-line-feed continuation, which the reader removes and
// which keeps the run's backslashes paired among themselves.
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

// Whether the tag [begin, end) holds a "<" outside its quoted runs, as the
// first tag of a Graphviz label written <<b>x</b>> does.
inline bool tag_holds_bracket(const std::string& text, std::size_t begin, std::size_t end) {
  char quote = 0;
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (quote != 0) {
      if (text[i] == quote) quote = 0;
    } else if (text[i] == '\'' || text[i] == '"') {
      quote = text[i];
    } else if (text[i] == '<') {
      return true;
    }
  }
  return false;
}

// One item of HTML content at pos, a "<": the depth change of the tag or
// CDATA section there and the position after it; false when neither starts there.
inline bool scan_html_markup(const std::string& text, std::size_t& pos, long& depth, bool& opened) {
  static const std::string cdata_open = "<![CDATA[";
  opened = false;
  const html_tag tag = scan_html_tag(text, pos);
  if (tag.end != std::string::npos) {
    pos = tag.end;
    if (tag.closing) {
      --depth;
    } else if (!tag.empty) {
      ++depth;
      opened = true;
    }
    return true;
  }
  if (text.compare(pos, cdata_open.size(), cdata_open) != 0) return false;
  const std::size_t close = text.find("]]>", pos + cdata_open.size());
  if (close == std::string::npos) return false;
  pos = close + 3;
  return true;
}

// An HTML string whose first "<" only delimits it: it ends at the first ">"
// outside markup once the depth is back to 0 or below.
inline std::size_t delimited_html_length(const std::string& text) {
  std::size_t pos = 1;
  long depth = 0;
  bool opened = false;
  for (;;) {
    if (pos == text.size()) return std::string::npos;
    if (text[pos] == '>' && depth <= 0) return pos + 1;
    if (text[pos] != '<') {
      ++pos;
    } else if (!scan_html_markup(text, pos, depth, opened)) {
      return std::string::npos;
    }
  }
}

// The length of the HTML string that the reader takes from the start of
// text, or npos when text does not start one that ends inside it. As the
// reader does, a string whose first tag holds another "<" is a delimited one;
// any other runs from its first tag until the depth falls to 0 or below.
inline std::size_t html_string_length(const std::string& text) {
  if (text.empty() || text[0] != '<') return std::string::npos;
  const html_tag first = scan_html_tag(text, 0);
  if (first.end != std::string::npos && tag_holds_bracket(text, 0, first.end)) return delimited_html_length(text);
  std::size_t pos = 0;
  long depth = 0;
  for (;;) {
    bool opened = false;
    if (text[pos] != '<') {
      ++pos;
    } else if (!scan_html_markup(text, pos, depth, opened)) {
      return std::string::npos;
    }
    if (!opened && depth <= 0) return pos;
    if (pos == text.size()) return std::string::npos;
  }
}

// Whether some DOT text reads back as exactly text (see above).
inline bool is_dot_spellable(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (i + 1 == text.size()) return false;
    const char next = text[i + 1];
    if (next == '"' || next == '\n' || (next == '\r' && i + 2 < text.size() && text[i + 2] == '\n')) return false;
    ++i;  // the pair's second byte
  }
  return true;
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
