// Reading GraphML (or DOT) into the ready-made ostrel::attributed_graph, then
// writing it out as DOT. No builder of your own: the graph keeps every vertex,
// edge and attribute in the order the reader delivered them, and takes the
// input's directedness.
//
// Usage: ready_made_graph [FILE.graphml|FILE.dot]   (default: data/sample.graphml)
// CTest runs it on the bundled sample as example_ready_made_graph.
#include <iostream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/property_tree/ptree_error.hpp"

namespace {

bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void print(const ostrel::attributed_graph& g) {
  std::cout << (g.directed() ? "directed" : "undirected") << ", " << g.vertices().size() << " vertices, "
            << g.edges().size() << " edges\n";
  for (const ostrel::attribute& a : g.graph_attributes()) std::cout << "graph " << a.name << " = " << a.value << '\n';
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    std::cout << "vertex " << v << ':';
    for (const ostrel::attribute& a : g.vertices()[v].attributes)
      std::cout << ' ' << a.name << '=' << a.value << " (" << a.type << ')';
    std::cout << '\n';
  }
  for (const ostrel::attributed_edge& e : g.edges()) {
    std::cout << "edge " << e.source << " - " << e.target << ':';
    for (const ostrel::attribute& a : e.attributes) std::cout << ' ' << a.name << '=' << a.value;
    std::cout << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : OSTREL_EXAMPLE_DATA "/sample.graphml";
  try {
    const ostrel::attributed_graph g =
        ends_with(path, ".dot") || ends_with(path, ".gv") ? ostrel::read_dot_file(path) : ostrel::read_graphml_file(path);
    print(g);
    std::cout << "\nAs DOT:\n" << ostrel::write_dot(g);
  } catch (const ostrel::graph_exception& e) {  // DOT syntax, GraphML vocabulary, directedness, parallel edges
    std::cerr << path << ": " << e.what() << '\n';
    return 1;
  } catch (const ostrel::property_tree::ptree_error& e) {  // unreadable file, XML errors, missing elements
    std::cerr << path << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
