// What else a GraphML document holds that the reader does not deliver, found
// on the same walk as its layout (graphml_layout.hpp):
//  - yEd graphics: the data of keys with yfiles.type="nodegraphics" or
//    "edgegraphics" is markup, which the reader delivers as empty text under
//    the key's (empty) name. A node's first NodeLabel, Geometry and Shape
//    give the attributes label, x, y, width, height and shape_type, an edge's
//    first EdgeLabel gives label, as NetworkX names them (all of type string).
//  - The members of the graphs inside yEd group nodes, which the read
//    functions add (graphml_nested.hpp).
//  - What is lost: the other graphs nested inside node elements (such as
//    nested networks) with their nodes and edges, hyperedges, port elements,
//    keys with neither attr.name nor yfiles.type, the markup inside data
//    elements other than yEd's graphics, and the data of every graph but the
//    first selected one.
// Tested by tests/tool/tool_test.cpp (through ostrel-graph) and
// tests/attributed_graph/graphml_round_trip_test.cpp.
#ifndef OSTREL_GRAPH_DETAIL_GRAPHML_EXTRAS_HPP
#define OSTREL_GRAPH_DETAIL_GRAPHML_EXTRAS_HPP

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/graph/detail/graphml_layout.hpp"
#include "ostrel/graph/detail/graphml_nested.hpp"

namespace ostrel {
namespace graphml_detail {

using named_texts = std::vector<std::pair<std::string, std::string>>;  // attribute name, value

struct graphml_losses {
  std::size_t nested_graphs = 0;  // graph elements inside node elements that are not read, at any depth
  std::vector<std::string> nested_nodes;  // the ids of the node elements inside them
  std::size_t nested_edges = 0;   // edge elements inside them
  std::size_t nested_edges_of_other_kind = 0;  // edges of group graphs directed where the graph is not, or not
                                               // where it is; set by the read functions
  std::size_t hyperedges = 0;
  std::size_t ports = 0;          // port elements of the nodes read
  std::size_t unnamed_keys = 0;   // keys with neither attr.name nor yfiles.type
  std::size_t markup_values = 0;  // data elements holding elements, of keys that are not yEd's graphics
  std::size_t graphs_with_unread_data = 0;  // graphs read but the first selected one, whose data is skipped

  bool none() const {
    return nested_graphs == 0 && nested_edges_of_other_kind == 0 && hyperedges == 0 && ports == 0 &&
           unnamed_keys == 0 && markup_values == 0 && graphs_with_unread_data == 0;
  }
};

struct graphml_extras {
  bool yfiles_keys_only_unnamed = false;   // every key without attr.name has a yfiles.type
  std::map<std::string, named_texts> vertex_graphics;  // by node id
  std::vector<named_texts> edge_graphics;              // one per edge element of the listed graphs
  std::vector<named_texts> nested_edge_graphics;       // one per edge of the group graphs read
  graphml_losses losses;
};

inline std::string local_name(const dom_node& element) {
  const std::string name(element.name(), element.name_length());
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The first element below start (start itself excluded) whose local name is
// name, depth first in document order; null when none.
inline const dom_node* first_descendant(const dom_node& start, const char* name) {
  std::vector<const dom_node*> pending;
  for (const dom_node* c = start.first_child(); c; c = c->next_sibling()) pending.push_back(c);
  std::vector<const dom_node*> order(pending.rbegin(), pending.rend());
  while (!order.empty()) {
    const dom_node* node = order.back();
    order.pop_back();
    if (node->kind() != dom_node_kind::element_node) continue;
    if (local_name(*node) == name) return node;
    std::vector<const dom_node*> children;
    for (const dom_node* c = node->first_child(); c; c = c->next_sibling()) children.push_back(c);
    order.insert(order.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

inline void add_label(const dom_node& data, const char* label_element, named_texts& out) {
  if (const dom_node* label = first_descendant(data, label_element))
    out.emplace_back("label", element_text(*label));
}

// The node kinds whose graphics NetworkX reads; a group node's (a
// ProxyAutoBoundsNode, a GroupNode, a TableNode) it reads none of.
inline bool is_drawn_node(const dom_node& data) {
  const dom_node* realizer = data.first_child();
  while (realizer && realizer->kind() != dom_node_kind::element_node) realizer = realizer->next_sibling();
  if (realizer == nullptr) return false;
  const std::string name = local_name(*realizer);
  return name == "ShapeNode" || name == "GenericNode" || name == "SVGNode" || name == "ImageNode";
}

inline named_texts node_graphics(const dom_node& data) {
  named_texts out;
  if (!is_drawn_node(data)) return out;
  add_label(data, "NodeLabel", out);
  if (const dom_node* geometry = first_descendant(data, "Geometry"))
    for (const char* name : {"x", "y", "width", "height"})
      if (const dom_attribute* a = first_attribute_named(*geometry, name)) out.emplace_back(name, text_of(a));
  if (const dom_node* shape = first_descendant(data, "Shape"))
    if (const dom_attribute* a = first_attribute_named(*shape, "type"))
      out.emplace_back("shape_type", text_of(a));
  return out;
}

class extras_walk {
 public:
  explicit extras_walk(graphml_extras& extras) : extras_(extras) {}

  void keys(const dom_node& root) {
    bool other_unnamed = false;
    bool yfiles_unnamed = false;
    for (const dom_node* key : children_named(root, "key")) {
      const std::string id = attribute_text(*key, "id");
      const std::string yfiles_type = attribute_text(*key, "yfiles.type");
      const bool named = first_attribute_named(*key, "attr.name") != nullptr;
      if (!yfiles_type.empty()) graphics_keys_[id] = yfiles_type;
      if (named) continue;
      if (yfiles_type.empty()) {
        ++extras_.losses.unnamed_keys;
        other_unnamed = true;
      } else {
        yfiles_unnamed = true;
      }
    }
    extras_.yfiles_keys_only_unnamed = yfiles_unnamed && !other_unnamed;
  }

  void graphs(const std::vector<graph_children>& graphs) {
    for (const graph_children& graph : graphs) {
      members(graph, member::listed);
      // Only the first selected graph's data becomes graph attributes.
      if (&graph != &graphs.front() && !graph.data.empty()) ++extras_.losses.graphs_with_unread_data;
    }
    for (const graph_children& graph : graphs)
      for (const dom_node* edge : graph.edges) this->edge(*edge, extras_.edge_graphics);
  }

  // The node elements of the listed graphs that hold graph elements.
  const std::vector<const dom_node*>& holders() const { return holders_; }

  // The graphs inside node elements: the members of those read as those of
  // the listed graphs, everything inside the others counted as lost.
  void nested(const nested_graphs& graphs) {
    for (const graph_children& graph : graphs.read) {
      members(graph, member::read);
      if (!graph.data.empty()) ++extras_.losses.graphs_with_unread_data;
      for (const dom_node* edge : graph.edges) this->edge(*edge, extras_.nested_edge_graphics);
    }
    pending_nested_.assign(graphs.unread.rbegin(), graphs.unread.rend());
    count_nested();
  }

 private:
  enum class member {
    listed,  // of a listed graph: the reader reads it
    read,    // of a group graph, which the read functions read
    unread,  // of a graph inside a node that nothing reads
  };

  void members(const graph_children& graph, member kind) {
    for (const dom_node* data : graph.data) check_data(*data);
    for (const dom_node* node : graph.nodes) this->node(*node, kind);
    extras_.losses.hyperedges += graph.hyperedges;
  }

  // The yfiles.type of a data element's key; empty for every other key.
  std::string graphics_type(const dom_attribute* key) const {
    if (graphics_keys_.empty() || key == nullptr) return std::string();
    const auto found = graphics_keys_.find(text_of(key));
    return found == graphics_keys_.end() ? std::string() : found->second;
  }

  // The reader delivers a data element's text only: markup inside is lost,
  // but for yEd's graphics, which give attributes of their own. Returns the
  // yfiles.type of its key.
  std::string check_data(const dom_node& data) {
    std::string type = graphics_type(find_attributes(data, {"key"})[0]);
    if (!type.empty()) return type;
    for (const dom_node* c = data.first_child(); c; c = c->next_sibling()) {
      if (c->kind() != dom_node_kind::element_node) continue;
      ++extras_.losses.markup_values;
      break;
    }
    return type;
  }

  // A node element; only those read have their data and ports counted.
  void node(const dom_node& node, member kind) {
    const dom_attribute* id = find_attributes(node, {"id"})[0];
    bool holds_graph = false;
    for (const dom_node* c = node.first_child(); c; c = c->next_sibling()) {
      if (c->kind() != dom_node_kind::element_node) continue;
      if (is_element(*c, "data")) {
        if (kind == member::unread ? graphics_type(find_attributes(*c, {"key"})[0]) != "nodegraphics"
                                   : check_data(*c) != "nodegraphics")
          continue;
        named_texts graphics = node_graphics(*c);
        if (!graphics.empty()) extras_.vertex_graphics.emplace(text_of(id), std::move(graphics));
      } else if (is_element(*c, "port")) {
        if (kind != member::unread) ++extras_.losses.ports;
      } else if (is_element(*c, "graph")) {
        holds_graph = true;
        if (kind == member::unread) pending_nested_.push_back(c);
      }
    }
    if (holds_graph && kind == member::listed) holders_.push_back(&node);
  }

  // Counts the graphs that nothing reads, with everything inside them. Their
  // nodes' yEd graphics are kept: an edge outside may end at one of them.
  void count_nested() {
    graphml_losses& losses = extras_.losses;
    while (!pending_nested_.empty()) {
      const dom_node* g = pending_nested_.back();
      pending_nested_.pop_back();
      ++losses.nested_graphs;
      const graph_children children = children_of_graph(*g);
      losses.nested_edges += children.edges.size();
      pending_nested_.insert(pending_nested_.end(), children.graphs.begin(), children.graphs.end());
      for (const dom_node* inner : children.nodes) {
        losses.nested_nodes.push_back(attribute_text(*inner, "id"));
        node(*inner, member::unread);
      }
    }
  }

  // Keeps an edge's yEd label in graphics_out.
  void edge(const dom_node& edge, std::vector<named_texts>& graphics_out) {
    named_texts graphics;
    for (const dom_node* c = edge.first_child(); c; c = c->next_sibling())
      if (is_element(*c, "data") && check_data(*c) == "edgegraphics") add_label(*c, "EdgeLabel", graphics);
    graphics_out.push_back(std::move(graphics));
  }

  graphml_extras& extras_;
  std::map<std::string, std::string> graphics_keys_;  // key id to its yfiles.type
  std::vector<const dom_node*> pending_nested_;       // graphs that nothing reads, to count
  std::vector<const dom_node*> holders_;              // listed node elements holding graph elements
};

// The layout, the extras and the group members of one document, from one parse.
struct graphml_scan {
  graphml_layout layout;
  graphml_extras extras;
  flattened_members nested;
};

// Both for desired_idx; empty when the text is no XML the parser accepts
// (the reader then reports it).
inline graphml_scan scan_graphml(const std::string& text, unsigned long long desired_idx) {
  graphml_scan scan;
  try {
    const parsed_document document(text);
    const dom_node* root = first_child_named(document.root(), "graphml");
    if (root == nullptr) return scan;
    scan.layout.root = true;
    const std::vector<const dom_node*> top_level = children_named(*root, "graph");
    scan.layout.top_level_graphs = top_level.size();
    const std::vector<graph_children> graphs = selected_graphs(top_level, desired_idx);
    layout_of_graphs(graphs, scan.layout);
    extras_walk walk(scan.extras);
    walk.keys(*root);
    walk.graphs(graphs);
    nested_graphs nested;
    nested_reading(*root, scan.nested, nested).read(graphs, walk.holders());
    walk.nested(nested);
  } catch (const property_tree::detail::xml_dom::parse_error&) {
    return graphml_scan();
  }
  return scan;
}

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_GRAPHML_EXTRAS_HPP
