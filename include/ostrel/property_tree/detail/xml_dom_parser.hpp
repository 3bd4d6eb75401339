// The in-place XML parser: one pass over a NUL-terminated buffer that builds
// the document's nodes, decodes references by rewriting the buffer over
// itself and writes a NUL behind every name and value. Elements are parsed in
// one loop with the innermost open element as its cursor, so nesting costs
// arena space, not native stack; the depth is still capped (xml_dom_limits.hpp)
// so that every later walk of the result is bounded. Every look-ahead compares
// byte by byte and stops at the first mismatch, so the terminating NUL is never
// passed.
//
// The same code runs in two further ways. With the mode bit check_only it
// makes no node and writes no byte (the decoders only advance their write
// position, so an error is found at the same place), and reports each
// element's start and end to an element_observer: a reader can check a whole
// text and note where the elements it needs are, at a fraction of a tree's
// memory. And parse_element parses one element of a text that was checked,
// in place, into a document cleared for it, so that the reader then decodes
// those elements one at a time. Included by xml_dom.hpp only. Tested by
// tests/xml/xml_dom_test.cpp.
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
  static constexpr bool condensing = (Mode & condense_text) != 0;
  static constexpr bool keeping_comments = (Mode & make_comment_nodes) != 0;
  static constexpr bool checking = (Mode & check_only) != 0;

 public:
  // Builds the nodes of `document`, whose open-element stack it uses.
  dom_parser(dom_document& document, char* text)
      : document_(&document), last_child_(&document.last_children_), p_(text) {
    static_assert(!checking, "a checking parse has an observer, not a document");
    last_child_->assign(1, nullptr);
    open_ = &document;
  }

  // Checks without building or writing anything, reporting elements to `observer`.
  dom_parser(element_observer& observer, char* text) noexcept : observer_(&observer), p_(text) {
    static_assert(checking, "a parse that builds nodes needs a document");
  }

  void parse() {
    if (starts_with(p_, "\xEF\xBB\xBF")) p_ += 3;
    for (;;) {
      if (depth_ != 0)
        parse_content();
      else if (!parse_top_level())
        return;
    }
  }

  // Parses the element whose "<" is at the cursor, with its content unless
  // `start_tag_only`, and returns it.
  dom_node* parse_one_element(bool start_tag_only) {
    document_->first_child_ = nullptr;
    char* const lt = p_++;
    dom_node* element = parse_element(lt);
    if (!start_tag_only)
      while (depth_ != 0) parse_content();
    return element;
  }

 private:
  void skip_white_space() noexcept {
    while (is(*p_, white_space)) ++p_;
  }

  // A new node, appended as the last child of the node open at the current
  // depth; null when checking.
  dom_node* append_node(dom_node_kind kind) {
    if constexpr (checking) {
      return nullptr;
    } else {
      dom_node* node = document_->arena_.template make<dom_node>(kind);
      node->parent_ = open_;
      dom_node*& last = last_child_->back();
      if (last)
        last->next_sibling_ = node;
      else
        open_->first_child_ = node;
      last = node;
      return node;
    }
  }

  static void set_text(dom_node* node, char* text, char* end) noexcept {
    if constexpr (!checking) node->set_text(text, static_cast<std::uint64_t>(end - text));
  }

  // Ends a name or value with a NUL in place; a checking parse leaves the text as it is.
  static void terminate(char* at) noexcept {
    if constexpr (!checking) *at = 0;
  }

  // Writes one decoded byte at `out`; a checking parse only moves past it, so
  // that an error reported at the write position is found where a real parse
  // would find it.
  static void put(char*& out, char c) noexcept {
    if constexpr (!checking) *out = c;
    ++out;
  }

  // One step at document level; false when the buffer is done.
  bool parse_top_level() {
    skip_white_space();
    if (*p_ == 0) return false;
    if (*p_ != '<') fail(messages::expected_lt, p_);
    parse_markup(p_++);
    return true;
  }

  // One step inside the content of the element open at the current depth.
  void parse_content() {
    if (condensing) skip_white_space();
    char c = *p_;
    if (c != '<' && c != 0) c = parse_text();
    if (c == 0) fail(messages::unexpected_end, p_);
    char* lt = p_++;
    if (*p_ == '/')
      parse_closing_tag();
    else
      parse_markup(lt);
  }

  void parse_closing_tag() {
    ++p_;
    while (is(*p_, element_name_byte)) ++p_;
    skip_white_space();
    if (*p_ != '>') fail(messages::expected_gt, p_);
    ++p_;
    close_element();
  }

  void open_element(dom_node* element) {
    ++depth_;
    if constexpr (!checking) {
      open_ = element;
      last_child_->push_back(nullptr);
    }
  }

  void close_element() {
    --depth_;
    if constexpr (checking) {
      observer_->element_ended();
    } else {
      open_ = open_->parent_;
      last_child_->pop_back();
    }
  }

  // After "<" (at `lt`); an element that has content becomes the open one.
  void parse_markup(char* lt) {
    if (*p_ == '?') {
      ++p_;  // so that "<?>" does not close itself
      skip_past("?>");
    } else if (*p_ == '!') {
      parse_declaration();
    } else {
      if (depth_ == max_element_depth) fail(messages::nesting_too_deep, lt);
      parse_element(lt);
    }
  }

  // Skips up to and including `terminator`, failing at the NUL if it never comes.
  void skip_past(const char* terminator) {
    while (!starts_with(p_, terminator)) {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      ++p_;
    }
    while (*terminator++) ++p_;
  }

  void parse_declaration() {
    if (starts_with(p_, "![CDATA[")) {
      p_ += 8;
      append_verbatim(dom_node_kind::cdata_node, "]]>");
    } else if (starts_with(p_, "!--")) {
      p_ += 3;
      if (keeping_comments)
        append_verbatim(dom_node_kind::comment_node, "-->");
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
  void append_verbatim(dom_node_kind kind, const char* terminator) {
    char* start = p_;
    while (!starts_with(p_, terminator)) {
      if (*p_ == 0) fail(messages::unexpected_end, p_);
      ++p_;
    }
    set_text(append_node(kind), start, p_);
    terminate(p_);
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

  // The element whose name starts at the cursor (its "<" at `lt`), a child of
  // the open node; it becomes the open one when it has content to read.
  dom_node* parse_element(char* lt) {
    char* name = p_;
    while (is(*p_, element_name_byte)) ++p_;
    if (p_ == name) fail(messages::expected_element_name, p_);
    char* const name_end = p_;
    dom_node* element = append_node(dom_node_kind::element_node);
    set_text(element, name, name_end);
    skip_white_space();
    dom_attribute* last_attribute = nullptr;
    while (is(*p_, attribute_name_byte)) last_attribute = parse_attribute(element, last_attribute);
    bool has_content = true;
    if (*p_ == '/') {
      ++p_;
      if (*p_ != '>') fail(messages::expected_gt, p_);
      has_content = false;
    } else if (*p_ != '>') {
      fail(messages::expected_gt, p_);
    }
    ++p_;
    terminate(name_end);
    if constexpr (checking) observer_->element_started(lt, name, static_cast<std::size_t>(name_end - name));
    if (has_content)
      open_element(element);
    else if constexpr (checking)
      observer_->element_ended();
    return element;
  }

  // Parses one attribute and appends it after `last` (null for the first);
  // when checking, nothing is appended.
  dom_attribute* parse_attribute(dom_node* element, dom_attribute* last) {
    char* name = p_;
    while (is(*p_, attribute_name_byte)) ++p_;
    char* const name_end = p_;
    dom_attribute* attribute = append_attribute(element, last, name, name_end);
    skip_white_space();
    if (*p_ != '=') fail(messages::expected_equals, p_);
    ++p_;
    terminate(name_end);
    skip_white_space();
    const char quote = *p_;
    if (quote != '\'' && quote != '"') fail(messages::expected_quote, p_);
    ++p_;
    char* value = p_;
    char* end = quote == '"' ? decode_in_place<double_quoted_byte, plain_double_quoted>()
                             : decode_in_place<single_quoted_byte, plain_single_quoted>();
    if (*p_ == 0) fail(messages::expected_quote, p_);
    ++p_;
    terminate(end);
    set_value(attribute, value, end);
    skip_white_space();
    return attribute;
  }

  dom_attribute* append_attribute(dom_node* element, dom_attribute* last, char* name, char* name_end) {
    if constexpr (checking) {
      return nullptr;
    } else {
      dom_attribute* attribute = document_->arena_.template make<dom_attribute>();
      attribute->name_ = name;
      attribute->name_length_ = static_cast<std::uint64_t>(name_end - name);
      if (last)
        last->next_ = attribute;
      else
        element->first_attribute_ = attribute;
      return attribute;
    }
  }

  static void set_value(dom_attribute* attribute, char* value, char* end) noexcept {
    if constexpr (!checking) {
      attribute->value_ = value;
      attribute->value_length_ = static_cast<std::uint64_t>(end - value);
    }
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
        put(out, *p_++);
    }
    return out;
  }

  // Character data up to "<" or NUL, made into a text node of the open
  // element. Returns the byte it stopped at, since the closing NUL may
  // overwrite it.
  char parse_text() {
    char* start = p_;
    char* end = condensing ? decode_condensed_text() : decode_in_place<text_byte, plain_text_byte>();
    const char stop = *p_;
    set_text(append_node(dom_node_kind::text_node), start, end);
    terminate(end);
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
        put(out, ' ');
        ++p_;
        skip_white_space();
      } else {
        put(out, *p_++);
      }
    }
    if constexpr (!checking)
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
        put(out, entity.value);
        p_ += 1 + std::char_traits<char>::length(entity.name);
        return out;
      }
    }
    if (p_[1] == '#') {
      p_ += 2;
      return decode_numeric_reference(out);
    }
    put(out, '&');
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
      put(out, static_cast<char>(code));
    } else if (code < 0x800) {
      put(out, static_cast<char>(0xC0 | (code >> 6)));
      put(out, static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      put(out, static_cast<char>(0xE0 | (code >> 12)));
      put(out, static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      put(out, static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      put(out, static_cast<char>(0xF0 | (code >> 18)));
      put(out, static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      put(out, static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      put(out, static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
  }

  dom_document* document_ = nullptr;              // the document being built; null when checking
  std::vector<dom_node*>* last_child_ = nullptr;  // by open depth: the last child there (0: the top level)
  element_observer* observer_ = nullptr;          // told of every element when checking
  dom_node* open_ = nullptr;                      // the node whose content is being read; null when checking
  char* p_;                                       // the cursor: the next byte to read
  std::size_t depth_ = 0;                         // elements open around the cursor
};

template <int Mode>
void dom_document::parse(char* text) {
  dom_parser<Mode>(*this, text).parse();
}

template <int Mode>
dom_node& dom_document::parse_element(char* lt, bool start_tag_only) {
  arena_.release();
  return *dom_parser<Mode>(*this, lt).parse_one_element(start_tag_only);
}

template <int Mode>
void check_document(char* text, element_observer& observer) {
  dom_parser<Mode | check_only>(observer, text).parse();
}

extern template void dom_document::parse<0>(char*);
extern template void dom_document::parse<make_comment_nodes>(char*);
extern template void dom_document::parse<condense_text>(char*);
extern template void dom_document::parse<make_comment_nodes | condense_text>(char*);
extern template dom_node& dom_document::parse_element<condense_text>(char*, bool);
extern template void check_document<condense_text>(char*, element_observer&);

}  // namespace xml_dom
}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_PARSER_HPP
