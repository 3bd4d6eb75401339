// A quick look at the attributes of an element that has not been parsed yet
// (the id of a node, the ends of an edge), so that the reader can ask for
// their vertex-table slots a few elements before it needs them. In a large
// graph the ids are spread over the whole table and nearly every lookup
// misses the cache; fetched ahead, those misses overlap with the work on the
// elements in between.
//
// The look is only a hint: it reads the start tag's bytes as they stand,
// gives up on a value with a reference (its id is not the bytes themselves)
// and never decides anything the reader does. It stops at the tag's ">" or
// at a NUL, so it never reads past the text. Private to graphml.cpp; tested
// through read_graphml (tests/graphml/).
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_PEEK_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_PEEK_HPP

#include <cstddef>
#include <cstring>
#include <string_view>

#include "ostrel/property_tree/detail/xml_char_tables.hpp"

namespace ostrel {
namespace graphml_detail {

// Calls `visit(name, value)` for each attribute of the start tag whose "<" is
// at `lt` that has a value without references, in document order.
template <class Visit>
void peek_plain_attributes(const char* lt, Visit visit) noexcept {
  namespace dom = property_tree::detail::xml_dom;
  const char* p = lt + 1;
  while (dom::is(*p, dom::element_name_byte)) ++p;
  for (;;) {
    while (dom::is(*p, dom::white_space)) ++p;
    const char* name = p;
    while (dom::is(*p, dom::attribute_name_byte)) ++p;
    const std::string_view name_text(name, static_cast<std::size_t>(p - name));
    if (name_text.empty()) return;  // ">", "/>" or a NUL
    while (dom::is(*p, dom::white_space)) ++p;
    if (*p != '=') return;
    ++p;
    while (dom::is(*p, dom::white_space)) ++p;
    const char quote = *p;
    if (quote != '"' && quote != '\'') return;
    const char* value = ++p;
    bool plain = true;
    for (; *p != quote; ++p) {
      if (*p == 0) return;
      if (*p == '&') plain = false;
    }
    if (plain) visit(name_text, std::string_view(value, static_cast<std::size_t>(p - value)));
    ++p;
  }
}

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_PEEK_HPP
