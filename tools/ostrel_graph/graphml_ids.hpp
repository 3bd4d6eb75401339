// Recovering what the GraphML builder interface does not carry: the node id of
// each vertex and the id of each edge. Tested by tests/tool/tool_test.cpp.
//
// The reader creates vertices in a fixed order (the node elements of the
// selected graphs, in list and document order, each new id once; then the
// unknown ends of each edge element, source first) and one edge per edge
// element. Walking the same document the same way with the library's XML
// reader gives, for vertex k, the id the reader saw when it created vertex k.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP

#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

// Names the vertices of g, read from document with desired_idx, by their node
// ids and gives its edges their ids. Returns an empty text; or, when
// desired_idx names no top-level graph of the document, the message saying so
// (the reader itself builds an empty graph then, without error). When the walk
// does not give exactly the graph's counts, g is left as it is.
std::string apply_graphml_ids(const std::string& document, unsigned long long desired_idx, ostrel::attributed_graph& g);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_GRAPHML_IDS_HPP
