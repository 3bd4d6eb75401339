// Recovering GraphML node and edge ids by walking the document as the reader
// does (see graphml_ids.hpp).
#include "graphml_ids.hpp"

#include <cstddef>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "command_line.hpp"
#include "ostrel/property_tree/ptree.hpp"
#include "ostrel/property_tree/xml_parser.hpp"

namespace ostrel_graph {
namespace {

using ostrel::property_tree::ptree;

std::string attribute_text(const ptree& element, const char* name) {
  const ptree* attribute = element.find_path(ptree::path_type(std::string("<xmlattr>/") + name));
  return attribute ? attribute->content() : std::string();
}

std::vector<const ptree*> children_named(const ptree& parent, const std::string& key) {
  std::vector<const ptree*> children;
  for (const auto& child : parent)
    if (child.key == key) children.push_back(&child.tree);
  return children;
}

// The selected top-level graph (or all of them), each followed by the graphs
// nested in it, depth first in document order; nesting costs heap, not stack.
std::vector<const ptree*> selected_graphs(const std::vector<const ptree*>& top_level, unsigned long long desired_idx) {
  std::vector<const ptree*> list;
  for (std::size_t i = 0; i < top_level.size(); ++i) {
    if (desired_idx != all_graphs && desired_idx != i) continue;
    std::vector<const ptree*> pending{top_level[i]};
    while (!pending.empty()) {
      const ptree* graph = pending.back();
      pending.pop_back();
      list.push_back(graph);
      const std::vector<const ptree*> nested = children_named(*graph, "graph");
      pending.insert(pending.end(), nested.rbegin(), nested.rend());
    }
  }
  return list;
}

// Vertex and edge ids in the order the reader creates vertices and edges.
struct recovered_ids {
  std::vector<std::string> vertices;
  std::vector<std::string> edges;
  std::unordered_set<std::string> known;

  void ensure_vertex(const std::string& id) {
    if (known.insert(id).second) vertices.push_back(id);
  }
};

recovered_ids walk(const std::vector<const ptree*>& graphs) {
  recovered_ids ids;
  for (const ptree* graph : graphs)
    for (const ptree* node : children_named(*graph, "node")) ids.ensure_vertex(attribute_text(*node, "id"));
  for (const ptree* graph : graphs) {
    for (const ptree* edge : children_named(*graph, "edge")) {
      ids.ensure_vertex(attribute_text(*edge, "source"));
      ids.ensure_vertex(attribute_text(*edge, "target"));
      ids.edges.push_back(attribute_text(*edge, "id"));
    }
  }
  return ids;
}

std::string missing_graph_message(unsigned long long desired_idx, std::size_t top_level_count) {
  return "no graph " + std::to_string(desired_idx) + ": the document has " + std::to_string(top_level_count) +
         (top_level_count == 1 ? " top-level graph" : " top-level graphs");
}

}  // namespace

std::string apply_graphml_ids(const std::string& document, unsigned long long desired_idx, ostrel::attributed_graph& g) {
  namespace xml = ostrel::property_tree::xml_parser;
  std::istringstream in(document);
  ptree tree;
  xml::read_xml_internal(in, tree, xml::drop_comments | xml::condense_whitespace, std::string());
  const ptree* root = tree.find_path(ptree::path_type("graphml"));
  if (!root) return std::string();  // the reader has already refused such a document
  const std::vector<const ptree*> top_level = children_named(*root, "graph");
  if (desired_idx != all_graphs && desired_idx >= top_level.size())
    return missing_graph_message(desired_idx, top_level.size());
  const recovered_ids ids = walk(selected_graphs(top_level, desired_idx));
  if (ids.vertices.size() != g.vertices().size() || ids.edges.size() != g.edges().size()) return std::string();
  for (std::size_t v = 0; v < ids.vertices.size(); ++v) g.set_vertex_name(v, ids.vertices[v]);
  for (std::size_t e = 0; e < ids.edges.size(); ++e) g.set_edge_id(e, ids.edges[e]);
  return std::string();
}

}  // namespace ostrel_graph
