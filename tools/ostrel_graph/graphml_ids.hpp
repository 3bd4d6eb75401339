// Recovering what the GraphML builder interface does not carry: the node id of
// each vertex, the id of each edge, and the kind of a graph without edges.
// Tested by tests/tool/tool_test.cpp.
//
// The reader creates vertices in a fixed order (the node elements of the
// selected graphs, in list and document order, each new id once; then the
// unknown ends of each edge element, source first) and one edge per edge
// element. Walking the same document the same way with the library's XML
// reader gives, for vertex k, the id the reader saw when it created vertex k.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP

#include <string>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

struct graphml_layout {
  std::string error;              // desired_idx names no top-level graph; empty otherwise
  bool found = false;             // the document has a graphml root and the selected graphs
  bool directed = false;          // the first selected graph's edgedefault is "directed"
  std::vector<std::string> vertex_ids;  // in the order the reader creates the vertices
  std::vector<std::string> edge_ids;    // one per edge element, empty for an edge without id
};

// Walks document as the reader does for desired_idx. XML errors are thrown as
// the reader throws them.
graphml_layout scan_graphml_layout(const std::string& document, unsigned long long desired_idx);

// Names the vertices of g by their node ids and gives its edges their ids,
// when the layout has exactly g's vertex and edge counts; else leaves g as it is.
void apply_graphml_ids(const graphml_layout& layout, ostrel::attributed_graph& g);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP
