// read_graphviz_new on generated digraphs of growing size (bytes per second:
// the curve should stay flat, since the reader is linear in its input) and on
// small texts (the cost of one call, dominated by compiling the tokenizer's
// patterns, which every call does afresh).
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
