// DOT input beyond one read of the library: files that hold several graphs
// one after another (as gc and dot read them), and a note where a string,
// comment or HTML string that the error is about began. Tested by
// tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_DOT_INPUT_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_DOT_INPUT_HPP

#include <cstddef>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_graph {

struct dot_graphs {
  ostrel::attributed_graph graph;  // the selected graph, or every graph merged
  std::size_t count = 0;           // graphs read; with index 0 only the first is read, and more says so
  bool more = false;               // graph 0 was read and other graphs follow it
};

// Graph index of text (all_graphs: every graph, merged as --graph all merges
// GraphML graphs: vertices by name, edges in turn, the first graph's
// attributes and header). A graph ends where the reader reports "Wanted end
// of file". Errors are the reader's, their positions in the whole text. An
// index past the last graph gives count and an empty graph: the caller
// reports it.
dot_graphs read_dot_graphs(const std::string& text, unsigned long long index);

// Where a quoted string, a comment or an HTML string that no byte of text
// closes begins, and what it is ("quoted string", ...); offset npos when
// every one is closed.
struct unclosed_construct {
  std::size_t offset = static_cast<std::size_t>(-1);
  const char* what = "";
};
unclosed_construct find_unclosed_construct(const std::string& text);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_DOT_INPUT_HPP
