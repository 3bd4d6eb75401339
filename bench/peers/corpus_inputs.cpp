// Loading the corpus: each DOT file is read once as a digraph and, if the
// text names an undirected graph, once more as one; a file that fails either
// way is left out, as is a GraphML file that fails.
#include "corpus_inputs.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "ostrel/graph/graph_errors.hpp"
#include "ostrel_readers.hpp"

namespace ostrel_bench {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The directedness with which ostrel reads the text, if it reads it at all.
std::optional<bool> readable_as(const std::string& text) {
  for (bool directed : {true, false}) {
    try {
      read_dot_with_ostrel(text, directed);
      return directed;
    } catch (const ostrel::undirected_graph_error&) {
    } catch (const ostrel::directed_graph_error&) {
    } catch (const ostrel::bad_graphviz_syntax&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The files of one corpus folder that `readable` accepts, in name order.
template <class Readable>
std::vector<corpus_file> load_corpus(const char* folder_name, const Readable& readable) {
  std::vector<corpus_file> files;
  const std::filesystem::path folder = std::filesystem::path(OSTREL_CORPUS_DIR) / folder_name;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::string text = file_text(entry.path());
    if (const std::optional<bool> directed = readable(text))
      files.push_back({entry.path().filename().string(), std::move(text), *directed});
  }
  std::sort(files.begin(), files.end(),
            [](const corpus_file& a, const corpus_file& b) { return a.name < b.name; });
  return files;
}

std::optional<bool> graphml_readable(const std::string& text) {
  try {
    read_graphml_text_with_ostrel(text);
    return true;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

const std::vector<corpus_file>& readable_dot_corpus() {
  static const std::vector<corpus_file> files = load_corpus("dot", readable_as);
  return files;
}

const std::vector<corpus_file>& readable_graphml_corpus() {
  static const std::vector<corpus_file> files = load_corpus("graphml", graphml_readable);
  return files;
}

std::size_t total_bytes(const std::vector<const corpus_file*>& files) {
  std::size_t bytes = 0;
  for (const corpus_file* file : files) bytes += file->text.size();
  return bytes;
}

}  // namespace ostrel_bench
