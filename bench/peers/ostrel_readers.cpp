// ostrel's readers as the peer benchmarks run them.
#include "ostrel_readers.hpp"

#include "bench_inputs.hpp"
#include "counting_builders.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel_bench {

// Runs the DOT and GraphML readers into a fresh counting graph per call, so each returned sum of
// vertices and edges covers that call alone; the text variant wraps its input and goes through the
// stream variant.
std::size_t read_dot_with_ostrel(const std::string& text) {
  counting_dot_graph graph;
  ostrel::detail::graph::read_graphviz_new(text, &graph);
  return graph.counts.vertices + graph.counts.edges;
}

std::size_t read_graphml_with_ostrel(std::istream& in) {
  counting_graphml_graph graph;
  ostrel::read_graphml(in, graph, 0);
  return graph.counts.vertices + graph.counts.edges;
}

std::size_t read_graphml_text_with_ostrel(const std::string& text) {
  // Must outlive the stream that points at it.
  memory_streambuf buffer(text.data(), text.size());
  std::istream in(&buffer);
  return read_graphml_with_ostrel(in);
}

}  // namespace ostrel_bench
