// Reading DOT into a graph type of your own: implement the builder interface
// detail::graph::mutate_graph and hand it to read_graphviz_new. The reader
// calls, in this order: is_directed_graph once; add_vertex_by_name for every
// node (sorted by name) each followed by its put_vertex_attribute calls;
// add_edge_by_number for every edge followed by its put_edge_attribute calls;
// put_graph_attribute for the graph's own attributes; finish_graph.
//
// Usage: own_builder [FILE.dot]   (default: the bundled data/sample.dot)
// CTest runs it on the bundled sample as example_own_builder.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ostrel/graph/graphviz.hpp"

namespace {

// The graph this program wants: labelled tasks and the tasks each one unblocks.
struct task_graph {
  std::map<std::string, std::string> label_of;         // task name to its label (the name when none)
  std::map<std::string, std::vector<std::string>> next;  // task name to the tasks after it
  std::map<int, std::string> edge_source;              // edge number to its source, for edge attributes
  std::string title;
};

class task_graph_builder final : public ostrel::detail::graph::mutate_graph {
 public:
  explicit task_graph_builder(task_graph& g) : g_(g) {}

  bool is_directed_graph() const override { return true; }  // a DOT "graph" text is refused
  void add_vertex_by_name(const std::string& name) override {
    g_.label_of[name] = name;
    g_.next[name];
  }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    g_.next[source].push_back(target);
    g_.edge_source[edge] = source;  // the arguments live only for the call: keep copies
  }
  void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) override {
    if (name == "label") g_.label_of[node] = value;
  }
  void put_edge_attribute(const std::string&, const int&, const std::string&) override {}
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    if (name == "label") g_.title = value;
  }
  void finish_graph() override { g_.edge_source.clear(); }

 private:
  task_graph& g_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : OSTREL_EXAMPLE_DATA "/sample.dot";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << path << ": cannot open file\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  task_graph g;
  task_graph_builder builder(g);
  try {
    ostrel::detail::graph::read_graphviz_new(text, &builder);
  } catch (const ostrel::bad_graphviz_syntax& e) {
    std::cerr << path << ":" << e.line() << ":" << e.column() << ": " << e.message() << '\n';
    return 1;
  } catch (const ostrel::graph_exception& e) {  // for example an undirected text
    std::cerr << path << ": " << e.what() << '\n';
    return 1;
  }

  std::cout << (g.title.empty() ? path : g.title) << ": " << g.label_of.size() << " tasks\n";
  for (const auto& task : g.next) {
    std::cout << "  " << g.label_of[task.first] << " ->";
    for (const std::string& after : task.second) std::cout << ' ' << g.label_of[after];
    std::cout << '\n';
  }
  return 0;
}
