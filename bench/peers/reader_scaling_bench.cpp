// Cost against input size: each reader's throughput on a 1 MB input (read 100
// times per run, so that both sides process the same bytes) against one read
// of a 100 MB input generated the same way, for the DOT reader on both DOT
// generators and for the GraphML reader. Five rounds, as in the other
// comparisons: the 100 MB read is bound by memory, which other work on the
// machine slows in bursts, and two slowed rounds out of three set the median
// of three.
#include <cstddef>
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_readers.hpp"
#include "paired_benchmark.hpp"

namespace {

using namespace ostrel_bench;

constexpr std::size_t small_size = 1 * megabyte;
constexpr std::size_t large_size = 100 * megabyte;
constexpr std::size_t small_repeats = large_size / small_size;

template <class Read>
std::size_t repeat(Read read) {
  std::size_t items = 0;
  for (std::size_t i = 0; i < small_repeats; ++i) items = read();
  return items;
}

// The reader on the generator's 1 MB text, 100 times, against its 100 MB text once.
template <class Read>
void register_scaling(const char* name, const generator generate, Read read) {
  const std::string& small = generated_input(generate, small_size);
  const std::string& large = generated_input(generate, large_size);
  register_comparison({name,
                       {{"1MB",
                         small.size() * small_repeats,
                         [&small, read] { return repeat([&] { return read(small); }); },
                         {}},
                        {"100MB", large.size(), [&large, read] { return read(large); }, {}}},
                       {1.2, false}});
}

}  // namespace

int main(int argc, char** argv) {
  const auto read_dot = [](const std::string& text) { return read_dot_with_ostrel(text); };
  register_scaling("dot-scaling", generate_dot, read_dot);
  register_scaling("dot-edges-scaling", generate_edge_heavy_dot, read_dot);
  register_scaling("graphml-scaling", generate_graphml,
                   [](const std::string& text) { return read_graphml_text_with_ostrel(text); });
  return run_comparisons(argc, argv);
}
