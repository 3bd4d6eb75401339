// The real files of the shared corpus (../shared/corpus beside the checkout),
// loaded once per process, for the benchmarks that measure the readers on the
// files people keep: the DOT files with the directedness each one names, and
// the GraphML files.
#ifndef OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP
#define OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace ostrel_bench {

struct corpus_file {
  std::string name;  // the file name within the corpus
  std::string text;  // its bytes
  bool directed;     // whether it is a digraph
};

// Every corpus file that ostrel reads without an error, in name order; empty
// when the corpus is not there.
const std::vector<corpus_file>& readable_dot_corpus();

// Every GraphML file of the corpus that ostrel reads without an error, in name
// order (directed is true for all: the counting builder is a directed graph).
const std::vector<corpus_file>& readable_graphml_corpus();

// The total size of the files.
std::size_t total_bytes(const std::vector<const corpus_file*>& files);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP
