// The two writers' exact output for small graphs built by hand. Read-back
// through the readers is in dot_round_trip_test.cpp and
// graphml_round_trip_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"

namespace {

using ostrel::attributed_graph;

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

TEST(write_dot, writes_graph_attributes_vertices_then_edges) {
  EXPECT_EQ(ostrel::write_dot(small_graph(true)),
            "digraph {\n"
            "  graph [rankdir=LR];\n"
            "  a [label=<<b>A</b>>, weight=2];\n"
            "  \"node\";\n"
            "  a -> \"node\" [w=1.5];\n"
            "  \"node\" -> \"node\";\n"
            "}\n");
  EXPECT_EQ(ostrel::write_dot(attributed_graph(false)), "graph {\n}\n");
}

TEST(write_dot, numbers_vertices_when_names_are_missing_or_shared) {
  attributed_graph g;
  for (int i = 0; i < 11; ++i) g.add_vertex(i == 3 ? "x" : "");
  g.add_edge(10, 0);
  const std::string text = ostrel::write_dot(g);
  EXPECT_NE(text.find("  n00;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  n10 -- n00;\n"), std::string::npos) << text;

  attributed_graph shared;
  shared.add_vertex("a");
  shared.add_vertex("a");
  EXPECT_EQ(ostrel::write_dot(shared), "graph {\n  n0;\n  n1;\n}\n");
}

TEST(write_dot, edge_ids_become_id_attributes_unless_the_edge_has_one) {
  attributed_graph g(true);
  g.add_vertex("a");
  g.add_edge(0, 0);
  g.add_edge(0, 0);
  g.set_edge_id(0, "e 0");
  g.set_edge_id(1, "e1");
  g.set_edge_attribute(1, "id", "own", "string");
  EXPECT_EQ(ostrel::write_dot(g), "digraph {\n  a;\n  a -> a [id=\"e 0\"];\n  a -> a [id=own];\n}\n");
}

TEST(write_graphml, declares_one_key_per_domain_name_and_type) {
  EXPECT_EQ(ostrel::write_graphml(small_graph(false)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
            "  <key id=\"d0\" for=\"graph\" attr.name=\"rankdir\" attr.type=\"string\"/>\n"
            "  <key id=\"d1\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n"
            "  <key id=\"d2\" for=\"node\" attr.name=\"weight\" attr.type=\"int\"/>\n"
            "  <key id=\"d3\" for=\"edge\" attr.name=\"w\" attr.type=\"double\"/>\n"
            "  <graph edgedefault=\"undirected\">\n"
            "    <data key=\"d0\">LR</data>\n"
            "    <node id=\"a\">\n"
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
  EXPECT_NE(text.find("<key id=\"d2\" for=\"node\"/>"), std::string::npos);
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
      {std::string(" a\0\tb", 5), "&#32;a&#0;&#9;b"},  // no CDATA can hold a NUL
      {std::string("\0 \n", 3), "&#0;<![CDATA[ \n]]>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    attributed_graph g;
    g.set_graph_attribute("v", r.value, "string");
    const std::string text = ostrel::write_graphml(g);
    EXPECT_NE(text.find("<data key=\"d0\">" + r.written + "</data>"), std::string::npos) << text;
  }
}

}  // namespace
