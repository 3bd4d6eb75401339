// The two writers' exact output for small graphs built by hand. Read-back
// through the readers is in dot_round_trip_test.cpp and
// graphml_round_trip_test.cpp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"

namespace {

using ostrel::attributed_graph;

// One graph for both writers, with a case for each decision they make: a plain name and one that
// is a DOT keyword, a value that is markup, typed values, an edge with attributes, and a loop
// without any.
attributed_graph small_graph(bool directed) {
  attributed_graph g(directed);
  g.add_vertex("a");
  g.add_vertex("node");
  g.set_vertex_attribute(0, "label", "<<b>A</b>>", "string");
  g.set_vertex_attribute(0, "weight", "2", "int");
  g.add_edge(0, 1);
  g.set_edge_attribute(0, "w", "1.5", "double");
  g.add_edge(1, 1);
  g.set_graph_attribute("rankdir", "LR", "string");
  return g;
}

// The types other than string are named in one graph attribute, which
// read_dot_text takes back.
TEST(write_dot, writes_graph_attributes_vertices_then_edges) {
  EXPECT_EQ(ostrel::write_dot(small_graph(true)),
            "digraph {\n"
            "  graph [rankdir=LR, graphml_types=\"edge double w\nnode int weight\"];\n"
            "  a [label=<<b>A</b>>, weight=2];\n"
            "  \"node\";\n"
            "  a -> \"node\" [w=1.5];\n"
            "  \"node\" -> \"node\";\n"
            "}\n");
  EXPECT_EQ(ostrel::write_dot(attributed_graph(false)), "graph {\n}\n");
  EXPECT_EQ(ostrel::read_dot_text(ostrel::write_dot(small_graph(true))), small_graph(true));
}

TEST(write_dot, numbers_vertices_when_names_are_missing_or_shared) {
  attributed_graph g;
  // Eleven vertices are numbered 0 to 10, so each number takes two digits and the first is n00.
  // Padded this way, order by name equals order by index; without it n10 would sort before n2.
  for (int i = 0; i < 11; ++i) g.add_vertex(i == 3 ? "x" : "");
  g.add_edge(10, 0);
  const std::string text = ostrel::write_dot(g);
  EXPECT_NE(text.find("  n00;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  n10 -- n00;\n"), std::string::npos) << text;

  // Two vertices named a would be one node in DOT, so both are written by number. Two vertices
  // need only one digit.
  attributed_graph shared;
  shared.add_vertex("a");
  shared.add_vertex("a");
  EXPECT_EQ(ostrel::write_dot(shared), "graph {\n  n0;\n  n1;\n}\n");
}

// A vertex is declared, with its attributes, where the subgraphs first name
// it; a subgraph names its own vertices before those it shares. A vertex of
// a subgraph that no walk from the root reaches is still declared.
TEST(write_dot, vertices_are_declared_in_their_first_subgraph) {
  attributed_graph g(true);
  for (const char* name : {"a", "b", "c", "d", "e"}) g.set_vertex_attribute(g.add_vertex(name), "k", name, "string");
  ostrel::graph_structure& s = g.structure();
  s.subgraphs.resize(3);
  s.subgraphs[0].name = "cluster_0";
  s.subgraphs[0].vertices = {0, 1, 2};
  s.subgraphs[1].name = "cluster_1";
  s.subgraphs[1].vertices = {0, 3};
  s.subgraphs[2].name = "unreached";
  s.subgraphs[2].vertices = {4};
  s.root_subgraphs = {0, 1};
  EXPECT_EQ(ostrel::write_dot(g),
            "digraph {\n"
            "  subgraph cluster_0 {\n    b [k=b];\n    c [k=c];\n    a [k=a];\n  }\n"
            "  subgraph cluster_1 {\n    d [k=d];\n    a;\n  }\n"
            "  e [k=e];\n"
            "}\n");
}

TEST(write_dot, edge_ids_become_id_attributes_unless_the_edge_has_one) {
  attributed_graph g(true);
  g.add_vertex("a");
  g.add_edge(0, 0);
  g.add_edge(0, 0);
  // This id has a space and must be quoted. The second edge has both an id and an attribute called
  // id, and the attribute wins: "own" is written and "e1" is not.
  g.set_edge_id(0, "e 0");
  g.set_edge_id(1, "e1");
  g.set_edge_attribute(1, "id", "own", "string");
  EXPECT_EQ(ostrel::write_dot(g), "digraph {\n  a;\n  a -> a [id=\"e 0\"];\n  a -> a [id=own];\n}\n");
}

// A label is also written as yEd's graphics, which yEd draws.
TEST(write_graphml, declares_one_key_per_domain_name_and_type) {
  EXPECT_EQ(
      ostrel::write_graphml(small_graph(false)),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
      "xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
      "  <key id=\"d0\" for=\"graph\" attr.name=\"rankdir\" attr.type=\"string\"/>\n"
      "  <key id=\"d1\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n"
      "  <key id=\"d2\" for=\"node\" attr.name=\"weight\" attr.type=\"int\"/>\n"
      "  <key id=\"d3\" for=\"edge\" attr.name=\"w\" attr.type=\"double\"/>\n"
      "  <key id=\"yn\" for=\"node\" yfiles.type=\"nodegraphics\"/>\n"
      "  <key id=\"ye\" for=\"edge\" yfiles.type=\"edgegraphics\"/>\n"
      "  <graph edgedefault=\"undirected\">\n"
      "    <data key=\"d0\">LR</data>\n"
      "    <node id=\"a\">\n"
      "      <data "
      "key=\"yn\"><y:ShapeNode><y:NodeLabel>&lt;&lt;b&gt;A&lt;/b&gt;&gt;</y:NodeLabel></y:ShapeNode></data>\n"
      "      <data key=\"d1\">&lt;&lt;b&gt;A&lt;/b&gt;&gt;</data>\n"
      "      <data key=\"d2\">2</data>\n"
      "    </node>\n"
      "    <node id=\"node\"/>\n"
      "    <edge source=\"a\" target=\"node\">\n"
      "      <data key=\"d3\">1.5</data>\n"
      "    </edge>\n"
      "    <edge source=\"node\" target=\"node\"/>\n"
      "  </graph>\n"
      "</graphml>\n");
}

TEST(write_graphml, same_name_with_two_types_gets_two_keys_and_empty_parts_are_left_out) {
  attributed_graph g(true);
  g.add_vertex();
  g.add_vertex();
  g.set_vertex_attribute(0, "w", "1", "int");
  g.set_vertex_attribute(1, "w", "x", "string");
  g.set_vertex_attribute(1, "", "raw", "");
  g.add_edge(0, 1);
  g.set_edge_id(0, "e\"1");
  const std::string text = ostrel::write_graphml(g);
  EXPECT_NE(text.find("<key id=\"d0\" for=\"node\" attr.name=\"w\" attr.type=\"int\"/>"), std::string::npos);
  EXPECT_NE(text.find("<key id=\"d1\" for=\"node\" attr.name=\"w\" attr.type=\"string\"/>"), std::string::npos);
  EXPECT_NE(text.find("<key id=\"d2\" for=\"node\" attr.name=\"\"/>"), std::string::npos);
  EXPECT_NE(text.find("<edge id=\"e&quot;1\" source=\"n0\" target=\"n1\"/>"), std::string::npos) << text;
}

TEST(write_graphml, values_that_condensing_would_change_go_in_cdata) {
  struct row {
    std::string value;
    std::string written;
  };
  const row rows[] = {
      {"a b", "a b"},
      {"a & <b>", "a &amp; &lt;b&gt;"},
      {"\"q\"", "\"q\""},
      {"", ""},
      {" lead", "<![CDATA[ lead]]>"},
      {"trail ", "<![CDATA[trail ]]>"},
      {"a  b", "<![CDATA[a  b]]>"},
      {"a\tb", "<![CDATA[a\tb]]>"},
      {"two\nlines", "<![CDATA[two\nlines]]>"},
      {" x]]>y ", "<![CDATA[ x]]]]><![CDATA[>y ]]>"},
      // XML holds no NUL or other control character but tab and line breaks:
      // each is written as its picture, U+2400 + code.
      {std::string(" a\0\tb", 5), "<![CDATA[ a\u2400\tb]]>"},
      {std::string("\x14", 1), "\u2414"},
      {"\xEF\xBF\xBE", "\uFFFD"},  // U+FFFE
      // Bytes that are no UTF-8 are read as Latin-1; UTF-8 stays as it is.
      {"caf\xE9 \xC3\xA9", "caf\u00E9 \u00E9"},
      {"\xED\xA0\x80", "\u00ED\u00A0\u0080"},  // an encoded surrogate is no UTF-8
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    attributed_graph g;
    g.set_graph_attribute("v", r.value, "string");
    const std::string text = ostrel::write_graphml(g);
    EXPECT_NE(text.find("<data key=\"d0\">" + r.written + "</data>"), std::string::npos) << text;
  }
}

// A graph whose charset names Latin-1 has every byte read as Latin-1, and
// its charset is written as the UTF-8 the document is in; the report names
// the first element that was recoded, and what made vertex ids collide.
TEST(write_graphml, latin1_charset_and_the_report) {
  attributed_graph g;
  g.set_graph_attribute("charset", "latin1", "string");
  g.add_vertex("\xC3\xA9");
  g.set_vertex_attribute(0, "label", "\xE9t\xE9", "string");
  ostrel::graphml_write_report report;
  std::ostringstream out;
  ostrel::write_graphml(out, g, &report);
  const std::string text = out.str();
  EXPECT_NE(text.find("<data key=\"d0\">UTF-8</data>"), std::string::npos) << text;
  EXPECT_NE(text.find("<node id=\"\u00C3\u00A9\">"), std::string::npos) << text;
  EXPECT_NE(text.find(">\u00E9t\u00E9</data>"), std::string::npos) << text;
  EXPECT_EQ(report.latin1_texts, 2u);
  EXPECT_EQ(report.pictured_texts, 0u);
  EXPECT_TRUE(report.charset_rewritten);
  EXPECT_EQ(report.first_inexact, "node \"\u00C3\u00A9\"");
  EXPECT_FALSE(report.exact());

  attributed_graph collide;
  collide.add_vertex("\xE9");
  collide.add_vertex("\xC3\xA9");
  ostrel::graphml_write_report collided;
  std::ostringstream collide_out;
  ostrel::write_graphml(collide_out, collide, &collided);
  EXPECT_TRUE(collided.vertices_renumbered);
  EXPECT_NE(collide_out.str().find("<node id=\"n1\"/>"), std::string::npos) << collide_out.str();
}

// An edge attribute "id", as the DOT writer writes an edge id, is the edge's
// id in GraphML.
TEST(write_graphml, a_dot_id_attribute_becomes_the_edge_id) {
  const attributed_graph g = ostrel::read_dot_text("digraph { a -> b [id=e7, w=1] a -> b [id=e8] }");
  const std::string text = ostrel::write_graphml(g);
  EXPECT_NE(text.find("<edge id=\"e7\" source=\"a\" target=\"b\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<edge id=\"e8\" source=\"a\" target=\"b\"/>"), std::string::npos) << text;
  const attributed_graph back = ostrel::read_graphml_text(text);
  ASSERT_EQ(back.edges().size(), 2u);
  EXPECT_EQ(back.edges()[0].id, "e7");
  EXPECT_EQ(back.edges()[0].attributes.find("id"), nullptr);
}

}  // namespace
