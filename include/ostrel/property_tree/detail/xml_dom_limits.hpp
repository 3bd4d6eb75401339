// The XML parser's limits, each with the reason for its value and the error
// that reaching it raises.
// Tested, at each limit and one past it, by tests/xml/xml_dom_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_LIMITS_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_LIMITS_HPP

#include <cstddef>

namespace ostrel {
namespace property_tree {
namespace detail {
namespace xml_dom {

// Deepest element nesting a document may have; top-level elements are at
// depth 1. Real GraphML nests a handful of levels, so 1,000 is generous, and
// it bounds every later walk of the document and of the tree made from it.
// An element deeper than this fails with "element nesting too deep" at its "<".
constexpr std::size_t max_element_depth = 1000;

}  // namespace xml_dom
}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_LIMITS_HPP
