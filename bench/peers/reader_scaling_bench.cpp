// Cost against input size: each reader's throughput on a 1 MB input (read 100
// times per run, so that both sides process the same bytes) against one read
// of a 100 MB input generated the same way. Five rounds, as in the other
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

}  // namespace

int main(int argc, char** argv) {
  const std::string& small_dot = dot_input(small_size);
  const std::string& large_dot = dot_input(large_size);
  register_comparison(
      {"dot-scaling",
       {{"1MB", small_dot.size() * small_repeats, [&] { return repeat([&] { return read_dot_with_ostrel(small_dot); }); }, {}},
        {"100MB", large_dot.size(), [&] { return read_dot_with_ostrel(large_dot); }, {}}},
       {1.3, false}});
  const std::string& small_graphml = graphml_input(small_size);
  const std::string& large_graphml = graphml_input(large_size);
  register_comparison(
      {"graphml-scaling",
       {{"1MB", small_graphml.size() * small_repeats,
         [&] { return repeat([&] { return read_graphml_text_with_ostrel(small_graphml); }); },
         {}},
        {"100MB", large_graphml.size(),
         [&] { return read_graphml_text_with_ostrel(large_graphml); }, {}}},
       {1.3, false}});
  return run_comparisons(argc, argv);
}
