// The ready-made graph and the writers on generated inputs of growing size,
// in bytes of input (reading) or of output (writing) per second. Reading into
// attributed_graph is measured beside the same read into a builder that keeps
// nothing, so the difference is the cost of keeping the graph; both writers
// should stay linear in the graph's size, and so should an object given many
// attributes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generate.hpp"
#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"

namespace {

// Keeps nothing: the reader's own cost.
class discarding_graph final : public ostrel::detail::graph::mutate_graph {
 public:
  bool is_directed_graph() const override { return true; }
  void add_vertex_by_name(const std::string&) override {}
  void add_edge_by_number(const int&, const std::string&, const std::string&) override {}
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override {}
  void put_edge_attribute(const std::string&, const int&, const std::string&) override {}
  void put_graph_attribute(const std::string&, const std::string&) override {}
  void finish_graph() override {}
};

void set_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void read_dot_discarding(benchmark::State& state) {
  const std::string text = ostrel_bench::generate_dot(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    discarding_graph g;
    ostrel::detail::graph::read_graphviz_new(text, &g);
  }
  set_bytes(state, text.size());
}
BENCHMARK(read_dot_discarding)->RangeMultiplier(8)->Range(1 << 12, 4 << 20)->Unit(benchmark::kMillisecond);

void read_dot_into_attributed_graph(benchmark::State& state) {
  const std::string text = ostrel_bench::generate_dot(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::read_dot_text(text).edges().size());
  set_bytes(state, text.size());
}
BENCHMARK(read_dot_into_attributed_graph)->RangeMultiplier(8)->Range(1 << 12, 4 << 20)->Unit(benchmark::kMillisecond);

void read_graphml_into_attributed_graph(benchmark::State& state) {
  const std::string text = ostrel_bench::generate_graphml(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(ostrel::read_graphml_stream(in).edges().size());
  }
  set_bytes(state, text.size());
}
BENCHMARK(read_graphml_into_attributed_graph)
    ->RangeMultiplier(8)
    ->Range(1 << 12, 4 << 20)
    ->Unit(benchmark::kMillisecond);

// One vertex given `count` distinct attribute names, each delivered twice:
// hard for a list searched in order, which costs time quadratic in the count.
void many_attributes_on_one_vertex(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back("attribute" + std::to_string(i));
  for (auto _ : state) {
    ostrel::attributed_graph g;
    const std::size_t v = g.add_vertex("a");
    for (int round = 0; round < 2; ++round)
      for (const std::string& name : names) g.set_vertex_attribute(v, name, "1", "string");
    benchmark::DoNotOptimize(g.vertices()[v].attributes.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(2 * count));
}
BENCHMARK(many_attributes_on_one_vertex)->RangeMultiplier(8)->Range(8, 32768);

void write_dot(benchmark::State& state) {
  const ostrel::attributed_graph g =
      ostrel::read_dot_text(ostrel_bench::generate_dot(static_cast<std::size_t>(state.range(0))));
  std::size_t written = 0;
  for (auto _ : state) {
    written = ostrel::write_dot(g).size();
    benchmark::DoNotOptimize(written);
  }
  set_bytes(state, written);
}
BENCHMARK(write_dot)->RangeMultiplier(8)->Range(1 << 12, 4 << 20)->Unit(benchmark::kMillisecond);

void write_graphml(benchmark::State& state) {
  std::istringstream in(ostrel_bench::generate_graphml(static_cast<std::size_t>(state.range(0))));
  const ostrel::attributed_graph g = ostrel::read_graphml_stream(in);
  std::size_t written = 0;
  for (auto _ : state) {
    written = ostrel::write_graphml(g).size();
    benchmark::DoNotOptimize(written);
  }
  set_bytes(state, written);
}
BENCHMARK(write_graphml)->RangeMultiplier(8)->Range(1 << 12, 4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
