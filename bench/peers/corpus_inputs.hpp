// The real DOT files of the shared corpus (../shared/corpus/dot beside the
// checkout), loaded once per process, with the directedness each one names,
// for the benchmarks that measure the readers on the files people keep.
#ifndef OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP
#define OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace ostrel_bench {

struct dot_file {
  std::string name;  // the file name within the corpus
  std::string text;  // its bytes
  bool directed;     // whether it is a digraph
};

// Every corpus file that ostrel reads without an error, in name order; empty
// when the corpus is not there.
const std::vector<dot_file>& readable_dot_corpus();

// The total size of the files.
std::size_t total_bytes(const std::vector<const dot_file*>& files);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_CORPUS_INPUTS_HPP
