// Recovering GraphML node and edge ids by walking the document as the reader
// does (see graphml_ids.hpp). The document is parsed with the library's XML
// parser, as the reader parses it, and walked directly: a property tree of it
// would cost many times the text's size.
#include "graphml_ids.hpp"

#include <cstddef>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "command_line.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/detail/xml_parser_read_dom.hpp"

namespace ostrel_graph {
namespace {

using ostrel::property_tree::detail::xml_dom::dom_attribute;
using ostrel::property_tree::detail::xml_dom::dom_node;
using ostrel::property_tree::detail::xml_dom::dom_node_kind;

bool is_element(const dom_node& node, const char* name) {
  const std::size_t length = std::strlen(name);
  return node.kind() == dom_node_kind::element_node && node.name_length() == length &&
         std::memcmp(node.name(), name, length) == 0;
}

// The value of the first attribute of that name, as the reader's lookup finds
// it; empty when there is none.
std::string attribute_text(const dom_node& element, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const dom_attribute* a = element.first_attribute(); a; a = a->next_attribute())
    if (a->name_length() == length && std::memcmp(a->name(), name, length) == 0)
      return std::string(a->value(), a->value_length());
  return std::string();
}

std::vector<const dom_node*> children_named(const dom_node& parent, const char* name) {
  std::vector<const dom_node*> children;
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) children.push_back(child);
  return children;
}

const dom_node* first_child_named(const dom_node& parent, const char* name) {
  for (const dom_node* child = parent.first_child(); child; child = child->next_sibling())
    if (is_element(*child, name)) return child;
  return nullptr;
}

// The selected top-level graph (or all of them), each followed by the graphs
// nested in it, depth first in document order; nesting costs heap, not stack.
std::vector<const dom_node*> selected_graphs(const std::vector<const dom_node*>& top_level,
                                             unsigned long long desired_idx) {
  std::vector<const dom_node*> list;
  for (std::size_t i = 0; i < top_level.size(); ++i) {
    if (desired_idx != all_graphs && desired_idx != i) continue;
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
void walk(const std::vector<const dom_node*>& graphs, graphml_layout& layout) {
  std::unordered_set<std::string> known;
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
    }
  }
}

std::string missing_graph_message(unsigned long long desired_idx, std::size_t top_level_count) {
  return "no graph " + std::to_string(desired_idx) + ": the document has " + std::to_string(top_level_count) +
         (top_level_count == 1 ? " top-level graph" : " top-level graphs");
}

}  // namespace

graphml_layout scan_graphml_layout(const std::string& document, unsigned long long desired_idx) {
  namespace xml = ostrel::property_tree::xml_parser;
  graphml_layout layout;
  ostrel::attributed_graph_detail::text_stream in(document);
  ostrel::property_tree::detail::xml_text text = xml::detail::read_text(in, std::string());
  auto parsed = ostrel::property_tree::detail::xml_dom::dom_document::create();
  xml::detail::parse_text(*parsed, text, xml::drop_comments | xml::condense_whitespace, std::string());
  text.lines.release();
  const dom_node* root = first_child_named(*parsed, "graphml");
  if (!root) return layout;
  const std::vector<const dom_node*> top_level = children_named(*root, "graph");
  if (desired_idx != all_graphs && desired_idx >= top_level.size()) {
    layout.error = missing_graph_message(desired_idx, top_level.size());
    return layout;
  }
  const std::vector<const dom_node*> graphs = selected_graphs(top_level, desired_idx);
  layout.found = !graphs.empty();
  layout.directed = layout.found && attribute_text(*graphs.front(), "edgedefault") == "directed";
  walk(graphs, layout);
  return layout;
}

void apply_graphml_ids(const graphml_layout& layout, ostrel::attributed_graph& g) {
  if (!layout.found || layout.vertex_ids.size() != g.vertices().size() || layout.edge_ids.size() != g.edges().size())
    return;
  for (std::size_t v = 0; v < layout.vertex_ids.size(); ++v) g.set_vertex_name(v, layout.vertex_ids[v]);
  for (std::size_t e = 0; e < layout.edge_ids.size(); ++e) g.set_edge_id(e, layout.edge_ids[e]);
}

}  // namespace ostrel_graph
