// The in-place XML parser: one pass over a NUL-terminated buffer that builds
// the document's nodes, decodes references by rewriting the buffer over
// itself and writes a NUL behind every name and value. Elements are parsed in
// one loop with the innermost open element as its cursor, so nesting costs
// arena space, not native stack; the depth is still capped (xml_dom_limits.hpp)
// so that every later walk of the result is bounded. Every look-ahead compares
// byte by byte and stops at the first mismatch, so the terminating NUL is never
// passed. Included by xml_dom.hpp only. Tested by tests/xml/xml_dom_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_PARSER_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_PARSER_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/property_tree/detail/xml_char_tables.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/detail/xml_dom_limits.hpp"

namespace ostrel {
namespace property_tree {
namespace detail {
namespace xml_dom {

[[noreturn]] inline void fail(const char* text, char* position) {
  throw_wrapped(parse_error(text, position));
}

// Whether `p` starts with `literal`; stops at the first byte that differs, so
// it never reads past a NUL of the buffer.
inline bool starts_with(const char* p, const char* literal) noexcept {
  for (; *literal; ++p, ++literal)
    if (*p != *literal) return false;
  return true;
}

template <int Mode>
class dom_parser {
 public:
  dom_parser(dom_document& document, char* text)
      : document_(document), p_(text), last_child_(max_element_depth + 1) {}

  void parse() {
    if (starts_with(p_, "\xEF\xBB\xBF")) p_ += 3;
    dom_node* open = &document_;  // the element whose content is being read
    while (open) open = open == &document_ ? parse_top_level() : parse_content(open);
  }

 private:
  static constexpr bool condensing = (Mode & condense_text) != 0;
  static constexpr bool keeping_comments = (Mode & make_comment_nodes) != 0;

  void skip_white_space() noexcept {
    while (is(*p_, white_space)) ++p_;
  }

  // A new node, appended as the last child of `parent`, which is the node
  // open at the current depth.
  dom_node* append_node(dom_node& parent, dom_node_kind kind) {
    dom_node* node = document_.arena_.template make<dom_node>(kind);
    node->parent_ = &parent;
    dom_node*& last = last_child_[depth_];
    if (last)
      last->next_sibling_ = node;
    else
      parent.first_child_ = node;
    last = node;
    return node;
  }

  // One step at document level; the element to read the content of next, the
  // document itself to stay at the top, or null when the buffer is done.
  dom_node* parse_top_level() {
    skip_white_space();
    if (*p_ == 0) return nullptr;
    if (*p_ != '<') fail(messages::expected_lt, p_);
    dom_node* opened = parse_markup(document_, p_++);
    return opened ? opened : &document_;
  }

  // One step inside the content of `open`; the element whose content comes
  // next: a child just opened, `open` itself, or its parent once it closes.
  dom_node* parse_content(dom_node* open) {
    if (condensing) skip_white_space();
    char c = *p_;
    if (c != '<' && c != 0) c = parse_text(*open);
    if (c == 0) fail(messages::unexpected_end, p_);
    char* lt = p_++;
    if (*p_ == '/') return parse_closing_tag(open);
    dom_node* opened = parse_markup(*open, lt);
    return opened ? opened : open;
  }

  dom_node* parse_closing_tag(dom_node* open) {
    ++p_;
    while (is(*p_, element_name_byte)) ++p_;
    skip_white_space();
    if (*p_ != '>') fail(messages::expected_gt, p_);
    ++p_;
    --depth_;
    return open->parent_;
  }

  // After "<" (at `lt`): the element opened with content to read, or null.
  dom_node* parse_markup(dom_node& parent, char* lt) {
    if (*p_ == '?') {
      ++p_;  // so that "<?>" does not close itself
      skip_past("?>");
      return nullptr;
    }
    if (*p_ == '!') {
      parse_declaration(parent);
      return nullptr;
    }
    if (depth_ == max_element_depth) fail(messages::nesting_too_deep, lt);
    return parse_element(parent);
  }

  // Skips up to and including `terminator`, failing at the NUL if it never comes.
  void skip_past(const char* terminator) {
    while (!starts_with(p_, terminator)) {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      ++p_;
    }
    while (*terminator++) ++p_;
  }

  void parse_declaration(dom_node& parent) {
    if (starts_with(p_, "![CDATA[")) {
      p_ += 8;
      append_verbatim(parent, dom_node_kind::cdata_node, "]]>");
    } else if (starts_with(p_, "!--")) {
      p_ += 3;
      if (keeping_comments)
        append_verbatim(parent, dom_node_kind::comment_node, "-->");
      else
        skip_past("-->");
    } else if (starts_with(p_, "!DOCTYPE") && is(p_[8], white_space)) {
      p_ += 9;
      skip_doctype();
    } else {
      skip_past(">");
    }
  }

  // A CDATA section or a kept comment: everything up to `terminator`, untouched.
  void append_verbatim(dom_node& parent, dom_node_kind kind, const char* terminator) {
    char* start = p_;
    while (!starts_with(p_, terminator)) {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      ++p_;
    }
    append_node(parent, kind)->set_text(start, static_cast<std::uint64_t>(p_ - start));
    *p_ = 0;
    p_ += 3;
  }

  // The rest of a document type declaration: an internal subset in brackets
  // (which may hold ">") is skipped as a whole, then everything up to ">".
  void skip_doctype() {
    for (;;) {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      if (*p_ == '>') break;
      if (*p_ == '[') {
        skip_internal_subset();
        skip_past(">");
        return;
      }
      ++p_;
    }
    ++p_;
  }

  void skip_internal_subset() {
    std::size_t open_brackets = 0;
    do {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      if (*p_ == '[') ++open_brackets;
      if (*p_ == ']') --open_brackets;
      ++p_;
    } while (open_brackets != 0);
  }

  dom_node* parse_element(dom_node& parent) {
    char* name = p_;
    while (is(*p_, element_name_byte)) ++p_;
    if (p_ == name) fail(messages::expected_element_name, p_);
    char* const name_end = p_;
    dom_node* element = append_node(parent, dom_node_kind::element_node);
    element->set_text(name, static_cast<std::uint64_t>(name_end - name));
    skip_white_space();
    dom_attribute* last_attribute = nullptr;
    while (is(*p_, attribute_name_byte)) last_attribute = parse_attribute(*element, last_attribute);
    if (*p_ == '>') {
      ++p_;
      *name_end = 0;
      last_child_[++depth_] = nullptr;
      return element;
    }
    if (*p_ == '/') {
      ++p_;
      if (*p_ != '>') fail(messages::expected_gt, p_);
      ++p_;
      *name_end = 0;
      return nullptr;
    }
    fail(messages::expected_gt, p_);
  }

  // Parses one attribute and appends it after `last` (null for the first).
  dom_attribute* parse_attribute(dom_node& element, dom_attribute* last) {
    char* name = p_;
    while (is(*p_, attribute_name_byte)) ++p_;
    dom_attribute* attribute = document_.arena_.template make<dom_attribute>();
    attribute->name_ = name;
    attribute->name_length_ = static_cast<std::uint64_t>(p_ - name);
    if (last)
      last->next_ = attribute;
    else
      element.first_attribute_ = attribute;
    skip_white_space();
    if (*p_ != '=') fail(messages::expected_equals, p_);
    ++p_;
    name[attribute->name_length_] = 0;
    skip_white_space();
    const char quote = *p_;
    if (quote != '\'' && quote != '"') fail(messages::expected_quote, p_);
    ++p_;
    char* value = p_;
    char* end = quote == '"' ? decode_in_place<double_quoted_byte, plain_double_quoted>()
                             : decode_in_place<single_quoted_byte, plain_single_quoted>();
    if (*p_ == 0) fail(messages::expected_quote, p_);
    ++p_;
    *end = 0;
    attribute->value_ = value;
    attribute->value_length_ = static_cast<std::uint64_t>(end - value);
    skip_white_space();
    return attribute;
  }

  // Decodes references in place over the bytes of class ValueByte (an
  // attribute value up to its quote, or character data up to "<"); PlainByte is
  // that class without "&", skipped without copying. The cursor stops at the
  // first other byte (or a NUL); the result is the end of the decoded text.
  template <std::uint16_t ValueByte, std::uint16_t PlainByte>
  char* decode_in_place() {
    while (is(*p_, PlainByte)) ++p_;
    char* out = p_;
    while (is(*p_, ValueByte)) {
      if (*p_ == '&')
        out = decode_reference(out);
      else
        *out++ = *p_++;
    }
    return out;
  }

  // Character data up to "<" or NUL, made into a text node of `element`.
  // Returns the byte it stopped at, since the closing NUL may overwrite it.
  char parse_text(dom_node& element) {
    char* start = p_;
    char* end = condensing ? decode_condensed_text() : decode_in_place<text_byte, plain_text_byte>();
    const char stop = *p_;
    append_node(element, dom_node_kind::text_node)->set_text(start, static_cast<std::uint64_t>(end - start));
    *end = 0;
    return stop;
  }

  // Each white-space run becomes one space and a final space is dropped; a
  // character written by a reference is never taken for white space.
  char* decode_condensed_text() {
    char* start = p_;
    while (is(*p_, plain_condensed_byte)) ++p_;
    char* out = p_;
    while (is(*p_, text_byte)) {
      if (*p_ == '&') {
        out = decode_reference(out);
      } else if (is(*p_, white_space)) {
        *out++ = ' ';
        ++p_;
        skip_white_space();
      } else {
        *out++ = *p_++;
      }
    }
    if (out != start && out[-1] == ' ') --out;
    return out;
  }

  // At "&": writes the referenced character(s) at `out` and moves the cursor
  // past the reference; an unknown reference leaves a plain "&".
  char* decode_reference(char* out) {
    static constexpr struct {
      const char* name;  // after "&", with its ";"
      char value;
    } named[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
    for (const auto& entity : named) {
      if (starts_with(p_ + 1, entity.name)) {
        *out++ = entity.value;
        p_ += 1 + std::char_traits<char>::length(entity.name);
        return out;
      }
    }
    if (p_[1] == '#') {
      p_ += 2;
      return decode_numeric_reference(out);
    }
    *out++ = '&';
    ++p_;
    return out;
  }

  // After "&#": the digits give the code point, saturated as soon as it
  // passes the largest one, so no number of digits can wrap it around.
  char* decode_numeric_reference(char* out) {
    constexpr std::uint32_t largest = 0x10FFFF;
    std::uint32_t code = 0;
    if (*p_ == 'x') {
      ++p_;
      for (std::uint8_t d; (d = hex_table[static_cast<unsigned char>(*p_)]) != 255; ++p_)
        code = code > largest ? code : code * 16 + d;
    } else {
      for (; is(*p_, decimal_digit); ++p_) code = code > largest ? code : code * 10 + (*p_ - '0');
    }
    if (code > largest) fail(messages::invalid_numeric_entity, out);
    out = write_utf8(out, code);
    if (*p_ != ';') fail(messages::expected_semicolon, p_);
    ++p_;
    return out;
  }

  static char* write_utf8(char* out, std::uint32_t code) noexcept {
    if (code < 0x80) {
      *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *out++ = static_cast<char>(0xC0 | (code >> 6));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (code >> 12));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
  }

  dom_document& document_;
  char* p_;                            // the cursor: the next byte to read
  std::size_t depth_ = 0;              // elements open around the cursor
  std::vector<dom_node*> last_child_;  // by depth: the last child of the node open there (0: the document)
};

template <int Mode>
void dom_document::parse(char* text) {
  dom_parser<Mode>(*this, text).parse();
}

extern template void dom_document::parse<0>(char*);
extern template void dom_document::parse<make_comment_nodes>(char*);
extern template void dom_document::parse<condense_text>(char*);
extern template void dom_document::parse<make_comment_nodes | condense_text>(char*);

}  // namespace xml_dom
}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_PARSER_HPP
