// The graph an ostrel.Graph holds: the ready-made graph and the format it was
// read from, which decides what "as NetworkX reads it" means for it.
#ifndef OSTREL_PYTHON_GRAPH_HANDLE_HPP
#define OSTREL_PYTHON_GRAPH_HANDLE_HPP

#include <utility>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_python {

enum class source_format {
  none,     // built from Python (from_networkx or the constructor)
  dot,      // read by read_dot
  graphml,  // read by read_graphml
};

struct graph_handle {
  ostrel::attributed_graph graph;
  source_format format = source_format::none;

  explicit graph_handle(ostrel::attributed_graph g, source_format f = source_format::none)
      : graph(std::move(g)), format(f) {}
};

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_GRAPH_HANDLE_HPP
