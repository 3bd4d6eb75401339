// Reading one input of ostrel-graph into an attributed_graph, with the GraphML
// ids recovered, or the one-line error for it. Tested by tests/tool/tool_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_READ_INPUT_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_READ_INPUT_HPP

#include <string>

#include "command_line.hpp"
#include "input_format.hpp"
#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

struct read_outcome {
  std::string error;  // "FILE:LINE: message" or "FILE: message", and note or hint lines; empty when read
  graph_format format = graph_format::dot;
  ostrel::attributed_graph graph;
  double seconds = 0;  // the library's reading time
  ostrel::graphml_detail::graphml_scan scan;  // GraphML: what the document holds besides the graph
  bool more_dot_graphs = false;  // DOT: graph 0 was read and more follow it
};

// The name that messages give an input: "<stdin>" for "-".
std::string display_name(const std::string& file_name);

read_outcome read_input(const std::string& file_name, const command_line& request);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_READ_INPUT_HPP
