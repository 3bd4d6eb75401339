// The GraphML road's throughput on generated documents of growing size (the
// shared deterministic generator: typed keys, defaults, data on every node
// and edge, references, white space to condense, CDATA), in bytes per second:
//   xml_parse     the in-place XML parser building a whole document, in the
//                 mode read_graphml reads with; each round first restores the
//                 text the last round rewrote (one memcpy, counted in the time)
//   xml_check     the checking parse read_graphml runs over the whole text
//                 first: no nodes, no writes, every element reported to an
//                 observer that only counts them
//   read_graphml  the whole reader, stream to a builder that touches every value
#include <benchmark/benchmark.h>

#include <cstring>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "counting_builders.hpp"
#include "generate.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"

namespace {

const std::string& document_of_size(std::size_t bytes) {
  static std::string cached;
  static std::size_t cached_size = 0;
  if (cached_size != bytes) {
    cached = ostrel_bench::generate_graphml(bytes);
    cached_size = bytes;
  }
  return cached;
}

// A stream buffer over text that is already in memory, so the benchmark
// does not time a copy into a string stream.
class memory_buffer : public std::streambuf {
 public:
  explicit memory_buffer(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

void xml_parse(benchmark::State& state) {
  namespace dom = ostrel::property_tree::detail::xml_dom;
  const std::string& text = document_of_size(static_cast<std::size_t>(state.range(0)));
  std::vector<char> buffer(text.size() + 1);
  for (auto _ : state) {
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    auto document = dom::dom_document::create();
    document->parse<dom::condense_text>(buffer.data());
    benchmark::DoNotOptimize(document->first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Counts what a checking parse reports, so that the reports cannot be dropped.
class counting_observer final : public ostrel::property_tree::detail::xml_dom::element_observer {
 public:
  void element_started(const char*, const char*, std::size_t) override { ++elements; }
  void element_ended() override {}
  std::size_t elements = 0;
};

void xml_check(benchmark::State& state) {
  namespace dom = ostrel::property_tree::detail::xml_dom;
  const std::string& text = document_of_size(static_cast<std::size_t>(state.range(0)));
  std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
  for (auto _ : state) {
    counting_observer observer;
    dom::check_document<dom::condense_text>(buffer.data(), observer);
    benchmark::DoNotOptimize(observer.elements);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void read_graphml(benchmark::State& state) {
  const std::string& text = document_of_size(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    memory_buffer buffer(text);
    std::istream in(&buffer);
    ostrel_bench::counting_graphml_graph graph;
    ostrel::read_graphml(in, graph, 0);
    benchmark::DoNotOptimize(graph.counts.checksum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(xml_parse)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(xml_check)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(read_graphml)->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
