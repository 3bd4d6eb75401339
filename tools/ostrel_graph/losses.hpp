// The warnings ostrel-graph prints for one converted input: what the output
// drops that the input had, named and counted on one line, and what it could
// not write exactly. Tested by tests/tool/tool_parts_test.cpp and tool_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_LOSSES_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_LOSSES_HPP

#include <cstddef>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "json_writer.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "read_input.hpp"

namespace ostrel_graph {

// What the writer of the output said about it.
struct write_notes {
  ostrel::graphml_write_report graphml;
  json_write_report json;
  std::size_t dot_unspellable = 0;  // names and values no DOT text spells exactly
};

// "dropped 2 subgraphs (1 cluster), 3 ports, strict, graph name "G"": what
// output loses of the input; empty when it loses nothing.
std::string dropped_text(const read_outcome& input, output_kind output);

// The warning texts, without "FILE: warning: ", in the order they are printed.
std::vector<std::string> conversion_warnings(const read_outcome& input, output_kind output,
                                             const write_notes& notes);

// The names, values and written edge ids of g that no DOT text spells exactly.
std::size_t count_unspellable(const ostrel::attributed_graph& g);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_LOSSES_HPP
