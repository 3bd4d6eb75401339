// What the GraphML builder interface does not carry, recovered from the
// document itself: the node id of each vertex, the id and the ports of each
// edge, and the id and kind (its edgedefault) of the first selected graph;
// the kind decides that of a graph without edges. Tested by tests/attributed_graph/.
//
// The reader creates vertices in a fixed order (the node elements of the
// selected graphs, in list and document order, each new id once; then the
// unknown ends of each edge element, source first) and one edge per edge
// element. Walking the same document the same way gives, for vertex k, the id
// the reader saw when it created vertex k.
//
// Header-only: the document is parsed with the XML parser's own class
// template, instantiated here, so that a program linked against the shared
// library alone needs nothing it does not export. It is walked directly: a
// property tree of it would cost many times the text's size.
#ifndef OSTREL_GRAPH_DETAIL_GRAPHML_LAYOUT_HPP
#define OSTREL_GRAPH_DETAIL_GRAPHML_LAYOUT_HPP

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ostrel/graph/detail/keyed_hash.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"

namespace ostrel {
namespace graphml_detail {

using property_tree::detail::xml_dom::dom_attribute;
using property_tree::detail::xml_dom::dom_document;
using property_tree::detail::xml_dom::dom_node;
using property_tree::detail::xml_dom::dom_node_kind;

// desired_idx that selects every top-level graph.
constexpr unsigned long long every_graph = ~0ULL;

struct graphml_layout {
  bool root = false;                    // the document has a graphml root
  bool found = false;                   // the document has a graphml root and a selected graph
  bool directed = false;                // the first selected graph's edgedefault is "directed"
  std::size_t top_level_graphs = 0;     // graph elements directly inside the root
  std::vector<std::string> vertex_ids;  // in the order the reader creates the vertices
  std::vector<std::string> edge_ids;    // one per edge element, empty for an edge without id
  std::string graph_id;                 // the first selected graph's id
  std::vector<std::pair<std::string, std::string>> edge_ports;  // sourceport and targetport, per edge element
};

inline bool is_element(const dom_node& node, const char* name) {
  const std::size_t length = std::strlen(name);
  return node.kind() == dom_node_kind::element_node && node.name_length() == length &&
         std::memcmp(node.name(), name, length) == 0;
}

// The first attribute of that name, as the reader's lookup finds it; null
// when there is none.
inline const dom_attribute* first_attribute_named(const dom_node& element, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const dom_attribute* a = element.first_attribute(); a; a = a->next_attribute())
    if (a->name_length() == length && std::memcmp(a->name(), name, length) == 0) return a;
  return nullptr;
}

inline std::string text_of(const dom_attribute* a) {
  return a ? std::string(a->value(), a->value_length()) : std::string();
}

// The value of the first attribute of that name; empty when there is none.
inline std::string attribute_text(const dom_node& element, const char* name) {
  return text_of(first_attribute_named(element, name));
}

inline std::vector<const dom_node*> children_named(const dom_node& parent, const char* name) {
  std::vector<const dom_node*> children;
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) children.push_back(child);
  return children;
}

// The first attribute of each of names, in one walk of the element's
// attributes (a document has several per element, each a pointer away);
// null where there is none.
template <std::size_t count>
std::array<const dom_attribute*, count> find_attributes(const dom_node& element,
                                                        const char* const (&names)[count]) {
  std::array<const dom_attribute*, count> found{};
  std::size_t lengths[count];
  for (std::size_t k = 0; k < count; ++k) lengths[k] = std::strlen(names[k]);
  for (const dom_attribute* a = element.first_attribute(); a; a = a->next_attribute())
    for (std::size_t k = 0; k < count; ++k)
      if (!found[k] && a->name_length() == lengths[k] && std::memcmp(a->name(), names[k], lengths[k]) == 0)
        found[k] = a;
  return found;
}

// The children of a graph element that the walks read, sorted by kind in one
// pass: walking the siblings is a pointer chase, paid once.
struct graph_children {
  const dom_node* graph = nullptr;
  std::vector<const dom_node*> nodes;
  std::vector<const dom_node*> edges;
  std::vector<const dom_node*> data;
  std::vector<const dom_node*> graphs;
  std::size_t hyperedges = 0;
};

inline graph_children children_of_graph(const dom_node& graph) {
  graph_children children;
  children.graph = &graph;
  for (const dom_node* c = graph.first_child(); c; c = c->next_sibling()) {
    if (c->kind() != dom_node_kind::element_node) continue;
    if (is_element(*c, "node")) children.nodes.push_back(c);
    else if (is_element(*c, "edge")) children.edges.push_back(c);
    else if (is_element(*c, "data")) children.data.push_back(c);
    else if (is_element(*c, "graph")) children.graphs.push_back(c);
    else if (is_element(*c, "hyperedge")) ++children.hyperedges;
  }
  return children;
}

inline const dom_node* first_child_named(const dom_node& parent, const char* name) {
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) return child;
  return nullptr;
}

// The selected top-level graph (or all of them), each followed by the graphs
// nested directly in it, depth first in document order; nesting costs heap,
// not stack.
inline std::vector<graph_children> selected_graphs(const std::vector<const dom_node*>& top_level,
                                                   unsigned long long desired_idx) {
  std::vector<graph_children> list;
  for (std::size_t i = 0; i < top_level.size(); ++i) {
    if (desired_idx != every_graph && desired_idx != i) continue;
    std::vector<const dom_node*> pending{top_level[i]};
    while (!pending.empty()) {
      const dom_node* graph = pending.back();
      pending.pop_back();
      list.push_back(children_of_graph(*graph));
      const std::vector<const dom_node*>& nested = list.back().graphs;
      pending.insert(pending.end(), nested.rbegin(), nested.rend());
    }
  }
  return list;
}

struct keyed_view_hash {
  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(detail::keyed_hash(text));
  }
};

inline std::string_view view_of(const dom_attribute* a) {
  return a ? std::string_view(a->value(), a->value_length()) : std::string_view();
}

// Vertex and edge ids in the order the reader creates vertices and edges. The
// ids seen are looked up as views of the parsed text, which outlives the walk.
inline void collect_ids(const std::vector<graph_children>& graphs, graphml_layout& layout) {
  std::unordered_set<std::string_view, keyed_view_hash> known;
  const auto ensure_vertex = [&known, &layout](std::string_view id) {
    if (known.insert(id).second) layout.vertex_ids.emplace_back(id);
  };
  for (const graph_children& graph : graphs)
    for (const dom_node* node : graph.nodes) ensure_vertex(view_of(find_attributes(*node, {"id"})[0]));
  static const char* const edge_names[] = {"source", "target", "id", "sourceport", "targetport"};
  for (const graph_children& graph : graphs) {
    for (const dom_node* edge : graph.edges) {
      const auto found = find_attributes(*edge, edge_names);
      ensure_vertex(view_of(found[0]));
      ensure_vertex(view_of(found[1]));
      layout.edge_ids.push_back(text_of(found[2]));
      layout.edge_ports.emplace_back(text_of(found[3]), text_of(found[4]));
    }
  }
}

// The document parsed in place, as the reader parses it (comments dropped,
// character data condensed), with the buffer it lives in.
class parsed_document {
 public:
  // Throws the XML parser's parse_error when the text is no XML it accepts.
  explicit parsed_document(const std::string& text) : buffer_(text.begin(), text.end()) {
    namespace dom = property_tree::detail::xml_dom;
    buffer_.push_back('\0');
    dom::dom_parser<dom::condense_text>(*document_, buffer_.data()).parse();
  }

  const dom_node& root() const { return *document_; }

 private:
  std::vector<char> buffer_;
  std::unique_ptr<dom_document> document_ = dom_document::create();
};

inline void layout_of_graphs(const std::vector<graph_children>& graphs, graphml_layout& layout) {
  layout.found = !graphs.empty();
  layout.directed = layout.found && attribute_text(*graphs.front().graph, "edgedefault") == "directed";
  if (layout.found) layout.graph_id = attribute_text(*graphs.front().graph, "id");
  collect_ids(graphs, layout);
}

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_GRAPHML_LAYOUT_HPP
