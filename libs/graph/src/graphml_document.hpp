// Reading a parsed GraphML document the way the reader looks at it: elements
// by name, attributes by name, and an element's text as the pieces of
// character data and CDATA directly inside it, joined in document order.
// A required attribute that is missing fails as the property tree's lookup
// of "<xmlattr>/name" does, with the position of the element that lacks it.
// Private to graphml.cpp.
// Tested through the reader by tests/graphml/.
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_DOCUMENT_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_DOCUMENT_HPP

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "graphml_outline.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/ptree.hpp"
#include "ostrel/property_tree/string_path.hpp"

namespace ostrel {
namespace graphml_detail {

using property_tree::detail::xml_dom::dom_attribute;
using property_tree::detail::xml_dom::dom_node;
using property_tree::detail::xml_dom::dom_node_kind;

// Names are the reader's literals, so the comparison is of a known length
// and compiles to a few instructions instead of a call.
template <std::size_t N>
bool is_element(const dom_node& node, const char (&name)[N]) noexcept {
  return node.kind() == dom_node_kind::element_node && node.name_length() == N - 1 &&
         std::memcmp(node.name(), name, N - 1) == 0;
}

// The first child element of `parent` with this name, or null.
template <std::size_t N>
const dom_node* first_element(const dom_node& parent, const char (&name)[N]) noexcept {
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) return child;
  return nullptr;
}

// The next sibling element of `node` with this name, or null.
template <std::size_t N>
const dom_node* next_element(const dom_node& node, const char (&name)[N]) noexcept {
  for (const dom_node* sibling = node.next_sibling(); sibling; sibling = sibling->next_sibling())
    if (is_element(*sibling, name)) return sibling;
  return nullptr;
}

// The first attribute of `element` with this name, or null.
template <std::size_t N>
const dom_attribute* find_attribute(const dom_node& element, const char (&name)[N]) noexcept {
  for (const dom_attribute* a = element.first_attribute(); a; a = a->next_attribute())
    if (a->name_length() == N - 1 && std::memcmp(a->name(), name, N - 1) == 0) return a;
  return nullptr;
}

inline std::string_view value_of(const dom_attribute& attribute) noexcept {
  return {attribute.value(), static_cast<std::size_t>(attribute.value_length())};
}

template <std::size_t N>
std::string_view attribute_or_empty(const dom_node& element, const char (&name)[N]) noexcept {
  const dom_attribute* a = find_attribute(element, name);
  return a ? value_of(*a) : std::string_view();
}

// Where the elements of a text that `outline` checked start, once they are
// parsed in place: a parsed element's name still lies just after its "<".
class element_locator {
 public:
  element_locator() noexcept = default;
  element_locator(const char* text, const graphml_outline& outline) noexcept
      : text_(text), outline_(&outline) {}

  std::uint64_t offset(const dom_node& element) const noexcept {
    return static_cast<std::uint64_t>(element.name() - text_) - 1;
  }
  std::uint64_t line(std::uint64_t offset) const noexcept {
    return outline_->line_of(static_cast<std::size_t>(offset));
  }

 private:
  const char* text_ = nullptr;                // the text the elements were parsed in
  const graphml_outline* outline_ = nullptr;  // its line feeds, as they were before
};

[[noreturn]] inline void throw_missing_attribute(const dom_node& element, const char* name,
                                                 const element_locator& at) {
  const std::uint64_t offset = at.offset(element);
  property_tree::detail::throw_no_such_node(property_tree::ptree::path_type("<xmlattr>/" + std::string(name)),
                                            offset, at.line(offset));
}

// The value of a required attribute; a missing one fails with the path
// "<xmlattr>/" + name.
template <std::size_t N>
std::string_view required_attribute(const dom_node& element, const char (&name)[N],
                                    const element_locator& at) {
  const dom_attribute* a = find_attribute(element, name);
  if (!a) throw_missing_attribute(element, name, at);
  return value_of(*a);
}

// Replaces `out` by the text directly inside `element`.
inline void element_text(const dom_node& element, std::string& out) {
  out.clear();
  for (const dom_node* child = element.first_child(); child; child = child->next_sibling())
    if (child->kind() == dom_node_kind::text_node || child->kind() == dom_node_kind::cdata_node)
      out.append(child->value(), static_cast<std::size_t>(child->value_length()));
}

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_DOCUMENT_HPP
