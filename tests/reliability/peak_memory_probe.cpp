// TEST-ONLY tool, not a test: reads one DOT or GraphML file into a graph that
// keeps nothing and prints the file's size and how far the process's peak
// resident set grew while the reader ran, as a multiple of the size. The
// multiples in docs/limits.md were measured with it.
//
//   peak_memory_probe dot|graphml FILE
//
// A DOT text is loaded into memory first (the caller holds it as a string, so
// it is not counted); a GraphML document is read straight from the file stream.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace {

class null_graph final : public ostrel::mutate_graph, public ostrel::detail::graph::mutate_graph {
 public:
  explicit null_graph(bool directed) : directed_(directed) {}
  bool is_directed_graph() const override { return directed_; }
  void add_vertex_by_name(const std::string&) override {}
  void add_edge_by_number(const int&, const std::string&, const std::string&) override {}
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override {}
  void put_edge_attribute(const std::string&, const int&, const std::string&) override {}
  void put_graph_attribute(const std::string&, const std::string&) override {}
  void finish_graph() override {}
  ostrel::any create_vertex() override { return 0; }
  std::pair<ostrel::any, bool> create_edge(ostrel::any, ostrel::any) override { return {0, true}; }
  void put_graph_property(const std::string&, const std::string&, const std::string&) override {}
  void put_vertex_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {
  }
  void put_edge_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {}

 private:
  bool directed_;
};

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// DOT texts say in their header whether they are directed.
bool says_digraph(const std::string& text) {
  return text.find("digraph") < text.find('{');
}

// Generated GraphML documents say it in their first graph element.
bool says_directed(std::ifstream& in) {
  std::string head(64 * 1024, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  in.clear();
  in.seekg(0);
  return head.find("edgedefault=\"directed\"") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "dot") != 0 && std::strcmp(argv[1], "graphml") != 0)) {
    std::fprintf(stderr, "usage: peak_memory_probe dot|graphml FILE\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 2;
  }
  long before = 0;
  double size = 0;
  if (std::strcmp(argv[1], "dot") == 0) {
    // Read at its size: a string grown while reading would leave a peak of
    // up to twice the text, which would hide as much of the reader's growth.
    in.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    size = static_cast<double>(text.size());
    before = peak_kib();
    null_graph graph(says_digraph(text));
    ostrel::detail::graph::read_graphviz_new(text, &graph);
  } else {
    in.seekg(0, std::ios::end);
    size = static_cast<double>(in.tellg());
    in.seekg(0);
    null_graph graph(says_directed(in));
    before = peak_kib();
    ostrel::read_graphml(in, graph, ~0ULL);
  }
  const double grown = static_cast<double>(peak_kib() - before) * 1024.0;
  std::printf("%s: %.0f bytes, peak grew by %.0f bytes: %.2f times the size\n", argv[2], size, grown,
              grown / size);
  return 0;
}
