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

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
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

// The value of the first attribute of that name, as the reader's lookup finds
// it; empty when there is none.
inline std::string attribute_text(const dom_node& element, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const dom_attribute* a = element.first_attribute(); a; a = a->next_attribute())
    if (a->name_length() == length && std::memcmp(a->name(), name, length) == 0)
      return std::string(a->value(), a->value_length());
  return std::string();
}

inline std::vector<const dom_node*> children_named(const dom_node& parent, const char* name) {
  std::vector<const dom_node*> children;
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) children.push_back(child);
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
inline std::vector<const dom_node*> selected_graphs(const std::vector<const dom_node*>& top_level,
                                                    unsigned long long desired_idx) {
  std::vector<const dom_node*> list;
  for (std::size_t i = 0; i < top_level.size(); ++i) {
    if (desired_idx != every_graph && desired_idx != i) continue;
    std::vector<const dom_node*> pending{top_level[i]};
    while (!pending.empty()) {
      const dom_node* graph = pending.back();
      pending.pop_back();
      list.push_back(graph);
      const std::vector<const dom_node*> nested = children_named(*graph, "graph");
      pending.insert(pending.end(), nested.rbegin(), nested.rend());
    }
  }
  return list;
}

// Vertex and edge ids in the order the reader creates vertices and edges.
inline void collect_ids(const std::vector<const dom_node*>& graphs, graphml_layout& layout) {
  std::unordered_set<std::string, detail::keyed_string_hash> known;
  const auto ensure_vertex = [&known, &layout](const std::string& id) {
    if (known.insert(id).second) layout.vertex_ids.push_back(id);
  };
  for (const dom_node* graph : graphs)
    for (const dom_node* node : children_named(*graph, "node")) ensure_vertex(attribute_text(*node, "id"));
  for (const dom_node* graph : graphs) {
    for (const dom_node* edge : children_named(*graph, "edge")) {
      ensure_vertex(attribute_text(*edge, "source"));
      ensure_vertex(attribute_text(*edge, "target"));
      layout.edge_ids.push_back(attribute_text(*edge, "id"));
      layout.edge_ports.emplace_back(attribute_text(*edge, "sourceport"),
                                     attribute_text(*edge, "targetport"));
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
  // The text the nodes point into, where offsets are counted from.
  const char* buffer() const { return buffer_.data(); }

 private:
  std::vector<char> buffer_;
  std::unique_ptr<dom_document> document_ = dom_document::create();
};

inline graphml_layout layout_of(const dom_node& document, unsigned long long desired_idx) {
  graphml_layout layout;
  const dom_node* root = first_child_named(document, "graphml");
  if (!root) return layout;
  layout.root = true;
  const std::vector<const dom_node*> top_level = children_named(*root, "graph");
  layout.top_level_graphs = top_level.size();
  const std::vector<const dom_node*> graphs = selected_graphs(top_level, desired_idx);
  layout.found = !graphs.empty();
  layout.directed = layout.found && attribute_text(*graphs.front(), "edgedefault") == "directed";
  if (layout.found) layout.graph_id = attribute_text(*graphs.front(), "id");
  collect_ids(graphs, layout);
  return layout;
}

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_GRAPHML_LAYOUT_HPP
