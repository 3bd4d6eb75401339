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

// Rebuilds the ids of a GraphML document from its own parse of the text, then puts them on a graph
// that was read separately. scan_graphml_layout picks the top-level graphs, flattens the ones
// nested in them into one list and has walk collect vertex and edge ids from it; apply_graphml_ids
// hands them over by index. Position is the only link between the two, so a change in the order of
// traversal here would attach wrong names with no error as long as the counts agree.
std::string attribute_text(const ptree& element, const char* name) {
  const ptree* attribute = element.find_path(ptree::path_type(std::string("<xmlattr>/") + name));
  return attribute ? attribute->content() : std::string();
}

// The pointers lead into parent's own children, so they hold only while the tree they come from is
// alive and unchanged.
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
      // Pushed in reverse so that the first nested graph is popped next. When A holds B and C, and
      // B holds D, the list becomes A, B, D, C.
      pending.insert(pending.end(), nested.rbegin(), nested.rend());
    }
  }
  return list;
}

// Vertex and edge ids in the order the reader creates vertices and edges.
void walk(const std::vector<const ptree*>& graphs, graphml_layout& layout) {
  std::unordered_set<std::string> known;
  const auto ensure_vertex = [&known, &layout](const std::string& id) {
    // The insert succeeds only for an id not met before. Nodes without an id all read as the empty
    // string and so share one entry.
    if (known.insert(id).second) layout.vertex_ids.push_back(id);
  };
  for (const ptree* graph : graphs)
    for (const ptree* node : children_named(*graph, "node")) ensure_vertex(attribute_text(*node, "id"));
  // Runs after the nodes of all graphs are known, so an edge that names a node of a later graph
  // adds no vertex of its own.
  for (const ptree* graph : graphs) {
    for (const ptree* edge : children_named(*graph, "edge")) {
      ensure_vertex(attribute_text(*edge, "source"));
      ensure_vertex(attribute_text(*edge, "target"));
      // Kept even when empty or repeated, since the index in edge_ids stands for the edge.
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
  std::istringstream in(document);
  ptree tree;
  xml::read_xml_internal(in, tree, xml::drop_comments | xml::condense_whitespace, std::string());
  const ptree* root = tree.find_path(ptree::path_type("graphml"));
  if (!root) return layout;
  const std::vector<const ptree*> top_level = children_named(*root, "graph");
  // all_graphs is exempt because its value is above any real index; with no top-level graph it
  // gives an empty selection and found stays false, while index 0 gives the error.
  if (desired_idx != all_graphs && desired_idx >= top_level.size()) {
    layout.error = missing_graph_message(desired_idx, top_level.size());
    return layout;
  }
  const std::vector<const ptree*> graphs = selected_graphs(top_level, desired_idx);
  layout.found = !graphs.empty();
  layout.directed = layout.found && attribute_text(*graphs.front(), "edgedefault") == "directed";
  walk(graphs, layout);
  return layout;
}

void apply_graphml_ids(const graphml_layout& layout, ostrel::attributed_graph& g) {
  // Both counts are checked before either loop, so a mismatch in the edges cannot leave g with
  // only its vertices renamed.
  if (!layout.found || layout.vertex_ids.size() != g.vertices().size() || layout.edge_ids.size() != g.edges().size())
    return;
  for (std::size_t v = 0; v < layout.vertex_ids.size(); ++v) g.set_vertex_name(v, layout.vertex_ids[v]);
  for (std::size_t e = 0; e < layout.edge_ids.size(); ++e) g.set_edge_id(e, layout.edge_ids[e]);
}

}  // namespace ostrel_graph
