// DOT text to the caller's graph: ostrel's read_graphviz_new into a counting
// builder against cgraph's agmemread plus a visit of every attribute, on the
// same generated digraph (20 MB unless --input_mb says otherwise).
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_readers.hpp"
#include "paired_benchmark.hpp"
#include "peer_readers.hpp"

int main(int argc, char** argv) {
  using namespace ostrel_bench;
  const std::string& text = dot_input(input_bytes(argc, argv, 20));
  register_comparison({"dot",
                       {{"ostrel", text.size(), [&] { return read_dot_with_ostrel(text); }, {}},
                        {"cgraph", text.size(), [&] { return read_dot_with_cgraph(text); }, {}}},
                       {5.0, true}});
  return run_comparisons(argc, argv);
}
