// DOT text to the caller's graph: ostrel's read_graphviz_new against cgraph's
// agmemread plus a visit of every attribute, side by side on the same texts:
//
// - dot: the generated digraph (20 MB unless --input_mb says otherwise) into
//   the counting builder;
// - dot-interning, dot-edges-interning: the generated and the edge-heavy
//   digraph into a builder that interns the vertex names, as a real graph must;
// - dot-small: every corpus file under 2 KB, all of them read 100 times over;
// - dot-corpus: every corpus file once, bytes per second over the whole corpus.
//
// The corpus runs take the files both readers read without an error; ostrel
// reads each into a counting builder of the directedness the file names.
#include <cstddef>
#include <string>
#include <vector>

#include "bench_inputs.hpp"
#include "corpus_inputs.hpp"
#include "ostrel_readers.hpp"
#include "paired_benchmark.hpp"
#include "peer_readers.hpp"

namespace {

using namespace ostrel_bench;

constexpr std::size_t small_file_bytes = 2048;
constexpr std::size_t small_file_passes = 100;

std::vector<const corpus_file*> corpus_both_read(std::size_t below_bytes) {
  std::vector<const corpus_file*> files;
  for (const corpus_file& file : readable_dot_corpus()) {
    if (file.text.size() < below_bytes && cgraph_reads(file.text)) files.push_back(&file);
  }
  return files;
}

template <class Read>
std::size_t read_all(const std::vector<const corpus_file*>& files, std::size_t passes, Read read) {
  std::size_t items = 0;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    for (const corpus_file* file : files) items += read(*file);
  }
  return items;
}

void register_corpus(const char* name, const std::vector<const corpus_file*>& files, std::size_t passes,
                     double goal) {
  if (files.empty()) return;
  const std::size_t bytes = total_bytes(files) * passes;
  register_comparison(
      {name,
       {{"ostrel",
         bytes,
         [&files, passes] {
           return read_all(files, passes,
                           [](const corpus_file& f) { return read_dot_with_ostrel(f.text, f.directed); });
         },
         {}},
        {"cgraph",
         bytes,
         [&files, passes] {
           return read_all(files, passes, [](const corpus_file& f) { return read_dot_with_cgraph(f.text); });
         },
         {}}},
       {goal, true}});
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t bytes = input_bytes(argc, argv, 20);
  const std::string& text = dot_input(bytes);
  const std::string& edges = edge_heavy_dot_input(bytes);
  register_comparison({"dot",
                       {{"ostrel", text.size(), [&] { return read_dot_with_ostrel(text); }, {}},
                        {"cgraph", text.size(), [&] { return read_dot_with_cgraph(text); }, {}}},
                       {5.0, true}});
  register_comparison({"dot-interning",
                       {{"ostrel", text.size(), [&] { return read_dot_interning_with_ostrel(text); }, {}},
                        {"cgraph", text.size(), [&] { return read_dot_with_cgraph(text); }, {}}},
                       {8.0, true}});
  register_comparison({"dot-edges-interning",
                       {{"ostrel", edges.size(), [&] { return read_dot_interning_with_ostrel(edges); }, {}},
                        {"cgraph", edges.size(), [&] { return read_dot_with_cgraph(edges); }, {}}},
                       {8.0, true}});
  silence_cgraph_messages();
  static const std::vector<const corpus_file*> small_files = corpus_both_read(small_file_bytes);
  static const std::vector<const corpus_file*> all_files = corpus_both_read(static_cast<std::size_t>(-1));
  register_corpus("dot-small", small_files, small_file_passes, 3.0);
  register_corpus("dot-corpus", all_files, 1, 5.0);
  return run_comparisons(argc, argv);
}
