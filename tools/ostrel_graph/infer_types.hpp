// --infer-types: GraphML types for the untyped values of a DOT graph.
// Tested by tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_INFER_TYPES_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_INFER_TYPES_HPP

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

// Gives each attribute name of a domain (graph, vertices, edges) whose values
// are all of type string the type int when every value parses as one, else
// double when every value parses as a real, else boolean when every value is
// true or false (in any letter case); other names keep their types.
void infer_types(ostrel::attributed_graph& g);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_INFER_TYPES_HPP
