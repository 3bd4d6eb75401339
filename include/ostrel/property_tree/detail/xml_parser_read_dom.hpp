// read_xml_internal: a whole XML stream into a property tree. The stages are
// separate functions so that the GraphML reader, which checks the text and
// then interprets its elements directly, reads and reports errors exactly as
// this does.
// Tested by tests/xml/read_xml_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_PARSER_READ_DOM_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_PARSER_READ_DOM_HPP

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/detail/xml_text.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"

namespace ostrel {
namespace property_tree {
namespace xml_parser {

// Reading options, a bit set.
enum read_option : int {
  keep_text_separate = 1,   // each piece of text becomes an "<xmltext>" child instead of joining the content
  drop_comments = 2,        // comments leave no trace instead of becoming "<xmlcomment>" children
  condense_whitespace = 4,  // text is trimmed and its white-space runs collapsed; CDATA is kept
};

namespace detail {

// The function text both reading errors carry in their throw site.
inline constexpr const char read_function_text[] =
    "read_xml_internal<ostrel::property_tree::basic_ptree<std::__cxx11::basic_string<char>, "
    "std::__cxx11::basic_string<char> > >";

inline const std::string& attribute_key() {
  static const std::string key = "<xmlattr>";
  return key;
}
inline const std::string& text_key() {
  static const std::string key = "<xmltext>";
  return key;
}
inline const std::string& comment_key() {
  static const std::string key = "<xmlcomment>";
  return key;
}

// A text the parser rejected, as the reader's error on `line`.
[[noreturn]] inline void throw_rejected_text(const property_tree::detail::xml_dom::parse_error& error,
                                             const std::string& file_name, std::uint32_t line) {
  throw_wrapped(xml_parser_error(error.what(), file_name, line),
                OSTREL_THROW_SITE(read_function_text, "property_tree/detail/xml_parser_read_dom"));
}

// The stream's bytes, NUL-terminated; "read error" when the stream is not
// good once its buffer is drained.
inline property_tree::detail::text_bytes read_stream_text(std::istream& in, const std::string& file_name) {
  in.unsetf(std::ios_base::skipws);
  property_tree::detail::text_bytes bytes;
  property_tree::detail::read_stream_bytes(in, bytes);
  if (!in.good())
    throw_wrapped(xml_parser_error("read error", file_name, 0),
                  OSTREL_THROW_SITE(read_function_text, "property_tree/detail/xml_parser_read_dom"));
  bytes.push_back(0);
  return bytes;
}

// The stream's bytes, NUL-terminated, with their line index.
inline property_tree::detail::xml_text read_text(std::istream& in, const std::string& file_name) {
  property_tree::detail::xml_text text;
  text.bytes = read_stream_text(in, file_name);
  text.lines.build(text.bytes.data(), text.bytes.size() - 1);
  return text;
}

// Parses `text` into `document` with the parser mode the options ask for; a
// rejected text becomes xml_parser_error on the line of the error.
inline void parse_text(property_tree::detail::xml_dom::dom_document& document,
                       property_tree::detail::xml_text& text, int options, const std::string& file_name) {
  namespace dom = property_tree::detail::xml_dom;
  char* const start = text.bytes.data();
  try {
    const bool comments = (options & drop_comments) == 0;
    const bool condense = (options & condense_whitespace) != 0;
    if (comments && condense)
      document.parse<dom::make_comment_nodes | dom::condense_text>(start);
    else if (comments)
      document.parse<dom::make_comment_nodes>(start);
    else if (condense)
      document.parse<dom::condense_text>(start);
    else
      document.parse<0>(start);
  } catch (const dom::parse_error& error) {
    throw_rejected_text(error, file_name,
                        text.lines.line_of(static_cast<std::size_t>(error.position() - start)));
  }
}

// Checks the NUL-terminated `text` as parse_text reads it with the options
// drop_comments | condense_whitespace, reporting its elements to `observer`
// and leaving it unchanged; a rejected text fails exactly as parse_text does.
inline void check_text(property_tree::detail::text_bytes& text,
                       property_tree::detail::xml_dom::element_observer& observer,
                       const std::string& file_name) {
  namespace dom = property_tree::detail::xml_dom;
  char* const start = text.data();
  try {
    dom::check_document<dom::condense_text>(start, observer);
  } catch (const dom::parse_error& error) {
    throw_rejected_text(
        error, file_name,
        property_tree::detail::line_at(start, static_cast<std::size_t>(error.position() - start)));
  }
}

// Appends one node of the document to `parent`; for an element with children,
// the tree those children go into.
template <class Ptree>
Ptree* convert_node(const property_tree::detail::xml_dom::dom_node& node, Ptree& parent, int options) {
  using kind = property_tree::detail::xml_dom::dom_node_kind;
  using key_type = typename Ptree::key_type;
  switch (node.kind()) {
    case kind::element_node: {
      Ptree& element = parent.append_child(key_type(node.name(), node.name_length()), Ptree()).tree;
      if (node.first_attribute()) {
        Ptree& attributes = element.append_child(key_type(attribute_key()), Ptree()).tree;
        for (auto* a = node.first_attribute(); a; a = a->next_attribute())
          attributes.append_child(key_type(a->name(), a->name_length()), Ptree())
              .tree.content()
              .assign(a->value(), a->value_length());
      }
      return node.first_child() ? &element : nullptr;
    }
    case kind::text_node:
    case kind::cdata_node:
      if (options & keep_text_separate)
        parent.append_child(key_type(text_key()), Ptree()).tree.content() = node.value();
      else
        parent.content().append(node.value(), node.value_length());
      return nullptr;
    case kind::comment_node:
      if (!(options & drop_comments))
        parent.append_child(key_type(comment_key()), Ptree())
            .tree.content()
            .assign(node.value(), node.value_length());
      return nullptr;
    default:
      return nullptr;
  }
}

// Converts every top-level node into `result`, walking the document with its
// parent links and a stack of open trees as deep as the document.
template <class Ptree>
void convert_document(const property_tree::detail::xml_dom::dom_document& document, Ptree& result,
                      int options) {
  std::vector<Ptree*> open{&result};
  const property_tree::detail::xml_dom::dom_node* node = document.first_child();
  while (node) {
    if (Ptree* element = convert_node(*node, *open.back(), options)) {
      open.push_back(element);
      node = node->first_child();
      continue;
    }
    while (!node->next_sibling()) {
      node = node->parent();
      if (node == &document) return;
      open.pop_back();
    }
    node = node->next_sibling();
  }
}

}  // namespace detail

// Replaces `tree` by the XML document of `stream`; on failure `tree` is unchanged.
template <class Ptree>
void read_xml_internal(std::istream& stream, Ptree& tree, int options, const std::string& file_name) {
  property_tree::detail::xml_text text = detail::read_text(stream, file_name);
  auto document = property_tree::detail::xml_dom::dom_document::create();
  detail::parse_text(*document, text, options, file_name);
  text.lines.release();
  Ptree result;
  detail::convert_document(*document, result, options);
  result.swap(tree);
}

}  // namespace xml_parser
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_PARSER_READ_DOM_HPP
