// read_graphviz_new on generated digraphs of growing size (bytes per second:
// the curve should stay flat, since the reader is linear in its input), on
// small texts (the cost of one call) and on an edge statement between two
// subgraphs of 15,000 nodes each, 180 KB naming 225 million edges, read into
// a builder that stops the read at its millionth edge (time, and the peak
// resident memory of the process so far as a counter: the parse keeps the
// two member lists, not the edges).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <string>

#include "counting_builders.hpp"
#include "generate.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace {

void read_generated(benchmark::State& state) {
  const std::string text = ostrel_bench::generate_dot(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    ostrel_bench::counting_dot_graph graph;
    ostrel::detail::graph::read_graphviz_new(text, &graph);
    benchmark::DoNotOptimize(graph.counts.checksum);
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
    ostrel_bench::counting_dot_graph graph;
    ostrel::detail::graph::read_graphviz_new(text, &graph);
    benchmark::DoNotOptimize(graph.counts.checksum);
  }
  state.SetLabel(text);
}
BENCHMARK(read_small)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

struct enough_edges {};

class stopping_graph final : public ostrel_bench::dot_builder_base {
 public:
  stopping_graph() : dot_builder_base(true) {}

  void add_vertex_by_name(const std::string&) override { ++counts.vertices; }
  void add_edge_by_number(const int&, const std::string&, const std::string&) override {
    if (++counts.edges == 1000000) throw enough_edges();
  }
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override {}
};

std::string member_list(char prefix, std::size_t count) {
  std::string list = "{";
  for (std::size_t k = 0; k < count; ++k) list += " " + std::string(1, prefix) + std::to_string(k);
  return list + " }";
}

void read_product_stopped(benchmark::State& state) {
  const std::size_t members = 15000;
  const std::string text =
      "digraph { " + member_list('a', members) + " -> " + member_list('b', members) + " }";
  for (auto _ : state) {
    stopping_graph graph;
    try {
      ostrel::detail::graph::read_graphviz_new(text, &graph);
    } catch (const enough_edges&) {
    }
    benchmark::DoNotOptimize(graph.counts.edges);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(read_product_stopped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
