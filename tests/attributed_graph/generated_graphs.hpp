// TEST-ONLY: random attributed graphs from a fixed seed, with the texts that
// writers get wrong: quotes, backslashes, line breaks, markup, white space
// runs, keywords, numerals, non-ASCII bytes, NUL.
#ifndef OSTREL_TESTS_ATTRIBUTED_GRAPH_GENERATED_GRAPHS_HPP
#define OSTREL_TESTS_ATTRIBUTED_GRAPH_GENERATED_GRAPHS_HPP

#include <cstddef>
#include <random>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/dot_id.hpp"

namespace ostrel_test {

class graph_generator {
 public:
  explicit graph_generator(unsigned seed) : random_(seed) {}

  // A text built from pieces that each stress a writer; with dot_texts set,
  // only texts that some DOT text spells.
  std::string text() {
    for (;;) {
      std::string candidate = any_text();
      if (!dot_texts || ostrel::writer_detail::is_dot_spellable(candidate)) return candidate;
    }
  }

  // Attribute types are only carried by GraphML; DOT gives every value "string".
  bool typed = true;
  bool dot_texts = false;

  std::string any_text() {
    static const std::string pieces[] = {std::string(1, '\0'),
        "a", "Z", "_", "0", "9", ".", "-", " ", "  ", "\t", "\n", "\r\n", "\"", "\\", "\\\\", "\\\"", "\\n",
        "<", ">", "&", "&amp;", "]]>", "<![CDATA[", "<b>", "</b>", "<br/>", "'", "=", ";", ",", "{", "}", "[",
        "]", "->", "--", "//", "/*", "*/", "#", "+", "graph", "Node", "strict", "\xc3\xa9", "\xe2\x82\xac",
        "\xff", "1.5", "-.5"};
    std::string out;
    const std::size_t count = pick(5);
    for (std::size_t i = 0; i < count; ++i) out += pieces[pick(sizeof pieces / sizeof pieces[0])];
    return out;
  }

  // A graph with random kind, vertices, edges (loops and parallel edges
  // included) and attributes. Vertex names only when named is true, and
  // then distinct.
  ostrel::attributed_graph graph(bool named) {
    ostrel::attributed_graph g(pick(2) == 1);
    const std::size_t vertex_count = pick(12);
    for (std::size_t v = 0; v < vertex_count; ++v) {
      g.add_vertex(named ? text() + "#" + std::to_string(v) : std::string());
      add_attributes(g.vertices().size() - 1, g, vertex_attribute);
    }
    const std::size_t edge_count = vertex_count == 0 ? 0 : pick(20);
    for (std::size_t e = 0; e < edge_count; ++e) {
      g.add_edge(pick(vertex_count), pick(vertex_count));
      add_attributes(e, g, edge_attribute);
    }
    add_attributes(0, g, graph_attribute);
    return g;
  }

 private:
  enum domain { vertex_attribute, edge_attribute, graph_attribute };

  void add_attributes(std::size_t index, ostrel::attributed_graph& g, domain where) {
    static const char* const types[] = {"string", "int", "double", "boolean", "", "x-custom type"};
    const std::size_t count = pick(4);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = text();
      const std::string value = text();
      const std::string type = typed ? types[pick(6)] : "string";
      if (where == vertex_attribute) g.set_vertex_attribute(index, name, value, type);
      if (where == edge_attribute) g.set_edge_attribute(index, name, value, type);
      if (where == graph_attribute) g.set_graph_attribute(name, value, type);
    }
  }

  std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

  std::mt19937 random_;
};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_ATTRIBUTED_GRAPH_GENERATED_GRAPHS_HPP
