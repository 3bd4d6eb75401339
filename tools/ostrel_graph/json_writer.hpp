// An attributed_graph as the node-link JSON that NetworkX's node_link_graph
// reads with its defaults. Tested by tests/tool/tool_parts_test.cpp and, with
// NetworkX itself, by tests/tool/networkx_load_check.py.
//
// {"directed", "multigraph", "graph": {...}, "nodes": [{"id", ...}],
//  "edges": [{"source", "target", "key" (multigraph only), "id" (GraphML edge
//  id, when known), ...}]}. multigraph is true exactly when two edges join the
// same ends (in either direction, for an undirected graph), so that NetworkX
// keeps every edge; key counts the earlier edges between the same ends.
// Values are JSON strings, as the readers deliver them. An attribute whose
// name is one of its object's structural keys gets "_" appended until it is
// none. Bytes that are not UTF-8 are written as the code point of the byte.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP

#include <ostream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

// edge_list_key is "edges", or "links" for NetworkX before 3.4.
void write_node_link_json(std::ostream& out, const ostrel::attributed_graph& g, const std::string& edge_list_key);

// text as a JSON string literal.
std::string json_string(const std::string& text);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP
