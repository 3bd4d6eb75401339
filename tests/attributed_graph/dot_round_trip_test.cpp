// DOT to graph to DOT: what the writer writes, the reader reads back to an
// equal graph. Over texts that need quoting, generated graphs and the corpus.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "generated_graphs.hpp"
#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "same_graph.hpp"
#include "support/corpus.hpp"

namespace {

using ostrel::attributed_graph;

// Reads with default options, under which the written header decides whether the result is
// directed. A wrong header therefore shows as an unequal graph.
attributed_graph read_back(const attributed_graph& g) { return ostrel::read_dot_text(ostrel::write_dot(g)); }

// The graph with vertices known by name and attributes by name: the DOT
// reader delivers vertices, and each object's attributes, sorted by name, so
// a graph built in another order reads back reordered.
using sorted_attributes = std::map<std::string, std::string>;

// Drops the attribute types and the order of the list. If a name came twice, the later value would
// replace the earlier one.
sorted_attributes sorted(const ostrel::attribute_list& attributes) {
  sorted_attributes out;
  for (const ostrel::attribute& a : attributes) out[a.name] = a.value;
  return out;
}

// Vertices are keyed by name, so two vertices of one name would merge into one; compare only
// graphs whose names are distinct. Edges stay in a vector, so their order counts and parallel
// edges are kept apart. Types, edge ids, ports and the subgraph structure are not compared.
struct named_form {
  bool directed;
  std::map<std::string, sorted_attributes> vertices;
  std::vector<std::tuple<std::string, std::string, sorted_attributes>> edges;
  sorted_attributes graph;

  bool operator==(const named_form& o) const {
    return directed == o.directed && vertices == o.vertices && edges == o.edges && graph == o.graph;
  }
};

// Edge ends are indices into the vertex list, and these change when the reader reorders the
// vertices. Each end is replaced by its vertex name so that the two graphs can be compared.
named_form by_name(const attributed_graph& g) {
  named_form form{g.directed(), {}, {}, sorted(g.graph_attributes())};
  for (const auto& v : g.vertices()) form.vertices[v.name] = sorted(v.attributes);
  for (const auto& e : g.edges())
    form.edges.emplace_back(g.vertices()[e.source].name, g.vertices()[e.target].name, sorted(e.attributes));
  return form;
}

TEST(dot_round_trip, every_spelling_reads_back_as_its_text) {
  ostrel_test::graph_generator generator(3);
  generator.dot_texts = true;
  // These texts do not pass through the generator's filter, so each one added here must be
  // spellable in DOT. The text with a NUL gives its length, 8, because the literal would otherwise
  // end at the NUL.
  std::vector<std::string> texts = {"", "graph", "\\\\", "\\\\\"", "\\\\\n", "a\\\\", std::string("nul\0byte", 8),
                                    "<b>x</b>", "<br/>", "-.5", "1.", "\"", "a\"\\x\"b", "\\\rx"};
  for (int i = 0; i < 500; ++i) texts.push_back(generator.text());
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    attributed_graph g(true);
    g.add_vertex(text);
    // One text serves as vertex name, attribute name and attribute value. With a single vertex and
    // a single attribute in each list there is nothing to reorder, so the exact comparison can be
    // used.
    g.set_vertex_attribute(0, text, text, "string");
    g.set_graph_attribute(text, text, "string");
    const std::string written = ostrel::write_dot(g);
    // A refusal by the reader is a failure of this text only. It is reported with the DOT written,
    // and the loop goes on to the next text.
    try {
      EXPECT_TRUE(ostrel_test::same_graph(read_back(g), g)) << written;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << written;
    }
  }
}

TEST(dot_round_trip, generated_graphs) {
  ostrel_test::graph_generator generator(11);
  generator.typed = false;
  generator.dot_texts = true;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    // Named vertices are needed for the comparison by name. The generator ends each name in "#"
    // and the vertex number, which keeps them distinct even when the random texts are equal.
    const attributed_graph g = generator.graph(true);
    const attributed_graph once = read_back(g);
    // The first reading may reorder vertices and attributes, so it is compared by name. Its result
    // is already in the reader's order, so a second round trip must give exactly the same graph.
    EXPECT_TRUE(by_name(once) == by_name(g)) << ostrel::write_dot(g);
    EXPECT_TRUE(ostrel_test::same_graph(read_back(once), once));
  }
}

// The structure beyond the builder calls: strict, the name, ports, and the
// subgraphs with their attributes, their vertices (edge ends included) and
// the subgraphs in them, an edge-end group among them; then written back.
TEST(dot_round_trip, structure_is_read_and_written_back) {
  const attributed_graph g = ostrel::read_dot_text(
      "strict digraph G { subgraph cluster0 { label=x; a -> b:p:n; {c d} -> e } "
      "{rank=same; f} a:q -> f@w; subgraph cluster0 { g } }");
  const ostrel::graph_structure& s = g.structure();
  EXPECT_TRUE(s.strict);
  EXPECT_EQ(s.name, "G");
  // The two cluster0 blocks count as one subgraph: 0 is cluster0, 1 is {c d} inside it, and 2 is
  // the group with rank=same.
  ASSERT_EQ(s.subgraphs.size(), 3u);
  const auto index = [&g](const char* name) { return g.find_vertex(name); };
  EXPECT_EQ(s.subgraphs[0].name, "cluster0");
  EXPECT_TRUE(s.subgraphs[0].is_cluster());
  ASSERT_NE(s.subgraphs[0].attributes.find("label"), nullptr);
  EXPECT_EQ(s.subgraphs[0].attributes.find("label")->value, "x");
  // The vertex e is here as an edge end and g comes from the second cluster0 block. The vertices c
  // and d are listed only in the nested subgraph.
  EXPECT_EQ(s.subgraphs[0].vertices,
            (std::vector<std::size_t>{index("a"), index("b"), index("e"), index("g")}));
  EXPECT_EQ(s.subgraphs[0].subgraphs, std::vector<std::size_t>{1});
  EXPECT_EQ(s.subgraphs[1].name, "");
  EXPECT_EQ(s.subgraphs[1].vertices, (std::vector<std::size_t>{index("c"), index("d")}));
  EXPECT_EQ(s.subgraphs[2].vertices, std::vector<std::size_t>{index("f")});
  EXPECT_EQ(s.root_subgraphs, (std::vector<std::size_t>{0, 2}));
  // The group {c d} -> e stands for two edges, c -> e and d -> e, so a:q -> f@w is the edge at
  // index 3.
  ASSERT_EQ(g.edges().size(), 4u);
  EXPECT_EQ(g.edges()[0].target_port.location, (std::vector<std::string>{"p", "n"}));
  EXPECT_TRUE(g.edges()[0].source_port.empty());
  EXPECT_EQ(g.edges()[3].source_port.location, std::vector<std::string>{"q"});
  EXPECT_EQ(g.edges()[3].target_port.angle, "w");
  EXPECT_TRUE(ostrel_test::same_graph(read_back(g), g));
  const std::string written = ostrel::write_dot(g);
  // Searching backwards from position 0 can match only at the start, which makes this a test of
  // the prefix.
  EXPECT_EQ(written.rfind("strict digraph G {\n", 0), 0u) << written;
  EXPECT_NE(written.find("  subgraph cluster0 {\n    graph [label=x];\n    subgraph {\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("  a:q -> f@w;\n"), std::string::npos) << written;
}

TEST(dot_round_trip, reading_adopts_the_headers_directedness) {
  for (const bool first_guess : {false, true}) {
    ostrel::read_options options;
    options.directed = first_guess;
    EXPECT_TRUE(ostrel::read_dot_text("digraph { a -> b }", options).directed());
    EXPECT_FALSE(ostrel::read_dot_text("graph { a -- b }", options).directed());
    options.adopt_directedness = false;
    // The header is chosen to be the opposite of the kind asked for. With adopting off, the
    // mismatch must throw instead of changing the graph.
    EXPECT_THROW(ostrel::read_dot_text(first_guess ? "graph {}" : "digraph {}", options), ostrel::graph_exception);
  }
}

TEST(dot_round_trip, refusing_parallel_edges_reaches_bad_parallel_edge) {
  ostrel::read_options options;
  options.parallel = ostrel::parallel_edges::refuse;
  // In a directed graph a -> b and b -> a are not parallel. In the undirected graph below they
  // join the same pair, so the second edge is refused, and the error names its ends as written: b,
  // then a.
  EXPECT_EQ(ostrel::read_dot_text("digraph { a -> b; b -> a }", options).edges().size(), 2u);
  try {
    ostrel::read_dot_text("graph { a -- b; b -- a }", options);
    FAIL() << "no error";
  } catch (const ostrel::bad_parallel_edge& e) {
    EXPECT_EQ(e.source_name(), "b");
    EXPECT_EQ(e.target_name(), "a");
  }
}

TEST(dot_round_trip, unreadable_files_name_the_file) {
  try {
    ostrel::read_dot_file("/nonexistent/x.dot");
    FAIL() << "no error";
  } catch (const ostrel::property_tree::file_parser_error& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/x.dot: cannot open file");
  }
  EXPECT_THROW(ostrel::read_graphml_file("/nonexistent/x.graphml"), ostrel::property_tree::file_parser_error);
  try {
    ostrel::read_dot_file(OSTREL_SOURCE_DIR);  // a directory opens, and fails when read
    FAIL() << "no error";
  } catch (const ostrel::property_tree::file_parser_error& e) {
    // The bare message is compared because what() also holds the path, which here depends on where
    // the sources lie.
    EXPECT_EQ(e.message(), "read error");
  }
}

// Every corpus file the reader accepts survives the round trip exactly.
TEST(dot_round_trip, corpus_files) {
  const std::vector<std::string> files = ostrel_test::corpus_files("dot");
  if (files.empty()) GTEST_SKIP() << "no DOT corpus";
  std::size_t read = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    attributed_graph g;
    try {
      g = ostrel::read_dot_file(file);
    } catch (const std::exception&) {
      // A file refused at its first reading is passed over. Once a file has been read, an error in
      // reading back what was written for it is a failure.
      continue;
    }
    ++read;
    try {
      EXPECT_TRUE(ostrel_test::same_graph(read_back(g), g));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Keeps the test from passing when most files were skipped. With 5 files, 5 / 2 is 2, so at
  // least 3 must be read.
  EXPECT_GT(read, files.size() / 2);
}

}  // namespace
