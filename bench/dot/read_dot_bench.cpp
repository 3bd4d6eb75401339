// read_graphviz_new on generated digraphs of growing size (bytes per second:
// the curve should stay flat, since the reader is linear in its input) and on
// small texts (the cost of one call, dominated by compiling the tokenizer's
// patterns, which every call does afresh).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "generate.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace {

// Touches every name and value, as a real builder would, and keeps nothing.
class counting_graph final : public ostrel::detail::graph::mutate_graph {
 public:
  bool is_directed_graph() const override { return true; }
  void add_vertex_by_name(const std::string& name) override { bytes += name.size(); }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    bytes += static_cast<std::size_t>(edge & 1) + source.size() + target.size();
  }
  void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) override {
    bytes += name.size() + node.size() + value.size();
  }
  void put_edge_attribute(const std::string& name, const int&, const std::string& value) override {
    bytes += name.size() + value.size();
  }
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    bytes += name.size() + value.size();
  }
  void finish_graph() override {}

  std::size_t bytes = 0;
};

void read_generated(benchmark::State& state) {
  const std::string text = ostrel_bench::generate_dot(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    counting_graph graph;
    ostrel::detail::graph::read_graphviz_new(text, &graph);
    benchmark::DoNotOptimize(graph.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(read_generated)->RangeMultiplier(8)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

// Per-call cost: the smallest texts a caller might read in a loop.
void read_small(benchmark::State& state) {
  const std::string texts[] = {"digraph {}", "digraph { a -> b [w=1]; b -> c }",
                               "digraph G { node [shape=box]; a -> { b c } -> d; d [label=\"x\"] }"};
  const std::string& text = texts[state.range(0)];
  for (auto _ : state) {
    counting_graph graph;
    ostrel::detail::graph::read_graphviz_new(text, &graph);
    benchmark::DoNotOptimize(graph.bytes);
  }
  state.SetLabel(text);
}
BENCHMARK(read_small)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
