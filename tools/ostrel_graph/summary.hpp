// The summary ostrel-graph prints for each input without --to.
// Tested by tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_SUMMARY_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_SUMMARY_HPP

#include <ostream>
#include <string>
#include <vector>

#include "input_format.hpp"
#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

// The distinct attribute names of the graph, of all vertices or of all edges,
// in order of first appearance.
std::vector<std::string> graph_attribute_names(const ostrel::attributed_graph& g);
std::vector<std::string> vertex_attribute_names(const ostrel::attributed_graph& g);
std::vector<std::string> edge_attribute_names(const ostrel::attributed_graph& g);

// FILE: FORMAT, directed|undirected, V vertices, E edges
//   graph attributes: a, b          ("(none)" when there are none; an empty name shows as "")
//   vertex attributes: ...
//   edge attributes: ...
//   read time: T ms                 (left out when read_seconds is negative)
void write_summary(std::ostream& out, const std::string& file_name, graph_format format,
                   const ostrel::attributed_graph& g, double read_seconds);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_SUMMARY_HPP
