// ostrel's DOT reader as the peer benchmarks run it.
#include "ostrel_readers.hpp"

#include "counting_builders.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel_bench {

namespace {

// Works for any builder with a counts member, read after the parse returns: two vertices and one
// edge delivered give 3.
template <class Graph>
std::size_t read_into(const std::string& text, Graph& graph) {
  ostrel::detail::graph::read_graphviz_new(text, &graph);
  return graph.counts.vertices + graph.counts.edges;
}

}  // namespace

// Parse exceptions pass through; readable_as relies on them to try the other directedness.
std::size_t read_dot_with_ostrel(const std::string& text, bool directed) {
  counting_dot_graph graph(directed);
  return read_into(text, graph);
}

std::size_t read_dot_interning_with_ostrel(const std::string& text) {
  // Built afresh per call, so growing the name map is part of each timed run.
  interning_dot_graph graph;
  return read_into(text, graph);
}

}  // namespace ostrel_bench
