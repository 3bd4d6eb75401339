// ostrel's DOT reader as the peer benchmarks run it.
#include "ostrel_readers.hpp"

#include "counting_builders.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel_bench {

std::size_t read_dot_with_ostrel(const std::string& text) {
  counting_dot_graph graph;
  ostrel::detail::graph::read_graphviz_new(text, &graph);
  return graph.counts.vertices + graph.counts.edges;
}

}  // namespace ostrel_bench
