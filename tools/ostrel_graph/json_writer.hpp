// An attributed_graph as the node-link JSON that NetworkX's node_link_graph
// reads with its defaults. Tested by tests/tool/tool_parts_test.cpp and, with
// NetworkX itself, by tests/tool/networkx_load_check.py.
//
// {"directed", "multigraph", "graph": {...}, "nodes": [{"id", ...}],
//  "edges": [{"source", "target", "key" (multigraph only), "id" (GraphML edge
//  id, when known), ...}]}. multigraph is true exactly when two edges join the
// same ends (in either direction, for an undirected graph), so that NetworkX
// keeps every edge; key counts the earlier edges between the same ends.
// A value whose GraphML type is boolean, int, long, float or double is a
// JSON boolean or number where it parses as that type (typed_value_of);
// every other value, and one that does not parse or is no finite number, is
// a JSON string, as the readers deliver it. An attribute whose name is one
// of its object's structural keys gets "_" appended until it is none. Texts
// go to UTF-8 by the rule of detail/unicode_text.hpp (bytes that are no UTF-8
// read as Latin-1).
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP

#include <cstddef>
#include <ostream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

// What could not be written as it was.
struct json_write_report {
  std::size_t latin1_texts = 0;  // texts with bytes that are no UTF-8, read as Latin-1
  std::size_t unparsed = 0;      // typed values that do not parse as their type, written as strings
  std::size_t non_finite = 0;    // real values inf or nan, which JSON has no number for, written as strings
  std::string first_untyped;     // the first of those two kinds, named
};

// edge_list_key is "edges", or "links" for NetworkX before 3.4.
void write_node_link_json(std::ostream& out, const ostrel::attributed_graph& g,
                          const std::string& edge_list_key, json_write_report* report = nullptr);

// text as a JSON string literal.
std::string json_string(const std::string& text);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_JSON_WRITER_HPP
