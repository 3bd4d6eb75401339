// GraphML to the caller's graph: ostrel's read_graphml into a counting builder
// against igraph's GraphML reader with attributes, both reading from memory,
// on the same generated document (20 MB unless --input_mb says otherwise) and
// on the corpus files both read, all of them read corpus_passes times over.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_inputs.hpp"
#include "corpus_inputs.hpp"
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

constexpr std::size_t corpus_passes = 20;

template <class Read>
std::size_t read_all(const std::vector<const ostrel_bench::corpus_file*>& files, Read read) {
  std::size_t items = 0;
  for (std::size_t pass = 0; pass < corpus_passes; ++pass) {
    for (const ostrel_bench::corpus_file* file : files) items += read(file->text);
  }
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
       {5.0, true}});
  static std::vector<const corpus_file*> files;
  for (const corpus_file& file : readable_graphml_corpus()) {
    if (read_text_with_igraph(file.text) != 0) files.push_back(&file);
  }
  if (!files.empty()) {
    const std::size_t bytes = total_bytes(files) * corpus_passes;
    register_comparison(
        {"graphml-corpus",
         {{"ostrel", bytes, [] { return read_all(files, read_graphml_text_with_ostrel); }, {}},
          {"igraph", bytes, [] { return read_all(files, read_text_with_igraph); }, {}}},
         {5.0, true}});
  }
  return run_comparisons(argc, argv);
}
