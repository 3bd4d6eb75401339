// GraphML to the caller's graph: ostrel's read_graphml into a counting builder
// against igraph's GraphML reader with attributes, on the same generated
// document (20 MB unless --input_mb says otherwise), both reading from memory.
#include <cstddef>
#include <cstdio>
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_readers.hpp"
#include "paired_benchmark.hpp"
#include "peer_readers.hpp"

namespace {

std::size_t read_text_with_igraph(const std::string& text) {
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");  // read only
  if (!in) return 0;
  std::size_t items = ostrel_bench::read_graphml_with_igraph(in);
  std::fclose(in);
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ostrel_bench;
  const std::string& text = graphml_input(input_bytes(argc, argv, 20));
  register_comparison(
      {"graphml",
       {{"ostrel", text.size(), [&] { return read_graphml_text_with_ostrel(text); }, {}},
        {"igraph", text.size(), [&] { return read_text_with_igraph(text); }, {}}},
       {3.0, true}});
  return run_comparisons(argc, argv);
}
