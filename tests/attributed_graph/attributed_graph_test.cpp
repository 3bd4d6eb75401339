// The ready-made graph driven by hand through both builder interfaces, the
// way the readers drive it.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"

namespace {

using ostrel::attribute;
using ostrel::attributed_graph;
using ostrel::parallel_edges;

// "name=value:type" for each attribute, in stored order.
std::vector<std::string> dump(const ostrel::attribute_list& attributes) {
  // The type is part of each line, so a comparison of dumps also catches a wrong type or a changed
  // order, not just a wrong value.
  std::vector<std::string> lines;
  for (const attribute& a : attributes) lines.push_back(a.name + "=" + a.value + ":" + a.type);
  return lines;
}

// The DOT interface names vertices by text and edges by a number the caller picks. The graph has
// to map those numbers to positions in edges(), here 41 to 0 and 7 to 1, by order of arrival and
// not by size.
TEST(attributed_graph, dot_calls_build_named_vertices_and_numbered_edges) {
  attributed_graph g(true);
  ostrel::detail::graph::mutate_graph& dot = g;
  EXPECT_TRUE(dot.is_directed_graph());
  dot.add_vertex_by_name("a");
  dot.put_vertex_attribute("z", "a", "1");
  dot.put_vertex_attribute("b", "a", "2");
  dot.add_vertex_by_name("b");
  // Edge numbers are process-wide and need not start at 0.
  dot.add_edge_by_number(41, "b", "a");
  dot.add_edge_by_number(7, "a", "b");
  // Attributes are set only after both edges exist, so a graph that applied them to the latest
  // edge, or sorted edges by number, would swap x and y.
  dot.put_edge_attribute("w", 41, "x");
  dot.put_edge_attribute("w", 7, "y");
  dot.put_graph_attribute("rankdir", "LR");
  dot.finish_graph();

  ASSERT_EQ(g.vertices().size(), 2u);
  EXPECT_EQ(g.vertices()[0].name, "a");
  // z was delivered before b and stays first: the list keeps the order of delivery and is not
  // sorted by name.
  EXPECT_EQ(dump(g.vertices()[0].attributes), (std::vector<std::string>{"z=1:string", "b=2:string"}));
  EXPECT_EQ(g.find_vertex("b"), 1u);
  // A name that is not found gives the number of vertices, here 2, so a caller must compare the
  // result with vertices().size() before using it as an index.
  EXPECT_EQ(g.find_vertex("c"), 2u);
  ASSERT_EQ(g.edges().size(), 2u);
  EXPECT_EQ(g.edges()[0].source, 1u);
  EXPECT_EQ(g.edges()[0].target, 0u);
  EXPECT_EQ(dump(g.edges()[0].attributes), std::vector<std::string>{"w=x:string"});
  EXPECT_EQ(dump(g.edges()[1].attributes), std::vector<std::string>{"w=y:string"});
  EXPECT_EQ(dump(g.graph_attributes()), std::vector<std::string>{"rankdir=LR:string"});
}

// The GraphML interface hands out opaque descriptors instead of names, so attributes and edges
// reach their targets through v0, v1 and e.first. Vertices made this way have an empty name.
TEST(attributed_graph, graphml_calls_keep_creation_order_and_types) {
  attributed_graph g;
  ostrel::mutate_graph& graphml = g;
  EXPECT_FALSE(graphml.is_directed_graph());
  graphml.put_graph_property("name", "G", "string");
  const ostrel::any v0 = graphml.create_vertex();
  const ostrel::any v1 = graphml.create_vertex();
  graphml.put_vertex_property("weight", v1, "1.5", "double");
  graphml.put_vertex_property("", v0, "undeclared", "");
  const auto e = graphml.create_edge(v1, v0);
  ASSERT_TRUE(e.second);
  graphml.put_edge_property("label", e.first, "x", "string");

  ASSERT_EQ(g.vertices().size(), 2u);
  EXPECT_EQ(g.vertices()[0].name, "");
  // An empty attribute name and an empty type are stored as given; no default type such as string
  // is filled in.
  EXPECT_EQ(dump(g.vertices()[0].attributes), std::vector<std::string>{"=undeclared:"});
  EXPECT_EQ(dump(g.vertices()[1].attributes), std::vector<std::string>{"weight=1.5:double"});
  ASSERT_EQ(g.edges().size(), 1u);
  EXPECT_EQ(g.edges()[0].source, 1u);
  EXPECT_EQ(g.edges()[0].target, 0u);
  EXPECT_EQ(dump(g.edges()[0].attributes), std::vector<std::string>{"label=x:string"});
  EXPECT_EQ(dump(g.graph_attributes()), std::vector<std::string>{"name=G:string"});
}

// A GraphML node default followed by the node's own data for the same key.
TEST(attributed_graph, a_repeated_attribute_replaces_value_and_type_in_place) {
  attributed_graph g;
  const auto v = g.add_vertex();
  g.set_vertex_attribute(v, "color", "red", "string");
  g.set_vertex_attribute(v, "size", "1", "int");
  g.set_vertex_attribute(v, "color", "7", "int");
  // The second color takes over the first slot with its new value and type, rather than moving
  // behind size or being added as a third entry.
  EXPECT_EQ(dump(g.vertices()[v].attributes), (std::vector<std::string>{"color=7:int", "size=1:int"}));
  ASSERT_NE(g.vertices()[v].attributes.find("size"), nullptr);
  EXPECT_EQ(g.vertices()[v].attributes.find("size")->value, "1");
  EXPECT_EQ(g.vertices()[v].attributes.find("missing"), nullptr);
}

// Long lists are looked up by an index: replacing, finding and the order of
// first delivery must come out as for a short list, on both sides of the
// point where the index is built.
TEST(attributed_graph, many_attributes_keep_order_and_replace_in_place) {
  for (const std::size_t count : {15, 16, 17, 40}) {
    SCOPED_TRACE(count);
    attributed_graph g;
    const auto v = g.add_vertex();
    std::vector<std::string> expected;
    // The expected lines already hold the values of the second pass below, in the order of this
    // first one.
    for (std::size_t i = 0; i < count; ++i) {
      g.set_vertex_attribute(v, "a" + std::to_string(i), "old", "string");
      expected.push_back("a" + std::to_string(i) + "=new:int");
    }
    // Replacing from last to first makes a list that moved or re-added replaced entries come out
    // in the wrong order. The index is compared before it is decremented, so the body runs for
    // count - 1 down to 0 without the unsigned value wrapping inside it.
    for (std::size_t i = count; i-- > 0;) g.set_vertex_attribute(v, "a" + std::to_string(i), "new", "int");
    const ostrel::attribute_list& attributes = g.vertices()[v].attributes;
    EXPECT_EQ(dump(attributes), expected);
    ASSERT_NE(attributes.find("a0"), nullptr);
    EXPECT_EQ(attributes.find("a0")->value, "new");
    // The names run from a0 to count - 1, so the one with count itself is the first never set.
    EXPECT_EQ(attributes.find("a" + std::to_string(count)), nullptr);

    // Copy construction is checked here and copy assignment further down, as each has to carry
    // over whatever the lookup relies on.
    const ostrel::attribute_list copy = attributes;
    EXPECT_EQ(copy, attributes);
    ASSERT_NE(copy.find("a" + std::to_string(count - 1)), nullptr);
    EXPECT_EQ(copy.find("a" + std::to_string(count - 1))->type, "int");

    // A copy keeps its own index: changing it leaves the original alone.
    ostrel::attribute_list assigned;
    assigned = attributes;
    assigned.set("a0", "changed", "string");
    assigned.set("extra", "1", "string");
    ASSERT_NE(assigned.find("a0"), nullptr);
    EXPECT_EQ(assigned.find("a0")->value, "changed");
    EXPECT_EQ(attributes.find("a0")->value, "new");
    EXPECT_EQ(attributes.find("extra"), nullptr);
    // Setting a0 replaced an entry and extra added one, so the size grows by exactly one.
    EXPECT_EQ(assigned.size(), count + 1);
  }
}

TEST(attributed_graph, parallel_edges_kept_by_default) {
  attributed_graph g;
  const auto a = g.add_vertex("a");
  const auto b = g.add_vertex("b");
  EXPECT_TRUE(g.add_edge(a, b).second);
  EXPECT_TRUE(g.add_edge(a, b).second);
  EXPECT_TRUE(g.add_edge(b, a).second);
  EXPECT_EQ(g.edges().size(), 3u);
}

// In an undirected graph 1-0 is the same edge as 0-1 and is refused; in a directed one it is a new
// edge. A self-loop is accepted once and refused the second time in both. Of the five attempts,
// two edges are kept when undirected and three when directed.
TEST(attributed_graph, refusing_parallel_edges_respects_directedness) {
  struct row {
    std::size_t source, target;
    bool added;
  };
  for (bool directed : {false, true}) {
    SCOPED_TRACE(directed ? "directed" : "undirected");
    attributed_graph g(directed, parallel_edges::refuse);
    g.add_vertex("a");
    g.add_vertex("b");
    const row rows[] = {
        {0, 1, true}, {0, 1, false}, {1, 0, directed}, {0, 0, true}, {0, 0, false},
    };
    std::size_t kept = 0;
    for (const row& r : rows) {
      const auto added = g.add_edge(r.source, r.target);
      EXPECT_EQ(added.second, r.added) << r.source << "-" << r.target;
      kept += r.added ? 1 : 0;
    }
    EXPECT_EQ(g.edges().size(), kept);
  }
}

// Through the GraphML interface a refusal is reported in the bool of the returned pair, without an
// exception, unlike the DOT interface in the next test.
TEST(attributed_graph, refused_graphml_edge_answers_not_added) {
  attributed_graph g(true, parallel_edges::refuse);
  ostrel::mutate_graph& graphml = g;
  const ostrel::any a = graphml.create_vertex();
  const ostrel::any b = graphml.create_vertex();
  EXPECT_TRUE(graphml.create_edge(a, b).second);
  EXPECT_FALSE(graphml.create_edge(a, b).second);
  EXPECT_EQ(g.edges().size(), 1u);
}

// The graph is undirected, so b-a collides with the a-b already there. The DOT call returns
// nothing that could report this, so it throws, and the error names the ends in the order of the
// refused call, b then a.
TEST(attributed_graph, refused_dot_edge_throws_bad_parallel_edge_naming_its_ends) {
  attributed_graph g(false, parallel_edges::refuse);
  ostrel::detail::graph::mutate_graph& dot = g;
  dot.add_vertex_by_name("a");
  dot.add_vertex_by_name("b");
  dot.add_edge_by_number(0, "a", "b");
  try {
    dot.add_edge_by_number(1, "b", "a");
    // FAIL records the failure and returns from the test, so a missing exception cannot slip
    // through to the checks below.
    FAIL() << "no error";
  } catch (const ostrel::wrapexcept<ostrel::bad_parallel_edge>& e) {
    EXPECT_EQ(e.source_name(), "b");
    EXPECT_EQ(e.target_name(), "a");
    EXPECT_STREQ(e.what(), "Failed to add parallel edge: (b,a)\n");
  }
  EXPECT_EQ(g.edges().size(), 1u);
}

TEST(attributed_graph, indices_that_name_nothing_throw_out_of_range) {
  attributed_graph g;
  g.add_vertex("a");
  // With one vertex, index 1 is the first invalid one, which catches a bound check that is off by
  // one. The edge calls use index 0 while there are no edges at all.
  EXPECT_THROW(g.add_edge(0, 1), std::out_of_range);
  EXPECT_THROW(g.set_vertex_attribute(1, "x", "y", "string"), std::out_of_range);
  EXPECT_THROW(g.set_vertex_name(1, "b"), std::out_of_range);
  EXPECT_THROW(g.set_edge_attribute(0, "x", "y", "string"), std::out_of_range);
  EXPECT_THROW(g.set_edge_id(0, "e"), std::out_of_range);
  // The add_edge that threw must not have left a half-made edge behind.
  EXPECT_TRUE(g.edges().empty());
}

TEST(attributed_graph, renaming_a_vertex_moves_its_lookup) {
  attributed_graph g;
  const auto v = g.add_vertex();
  const auto w = g.add_vertex("taken");
  g.set_vertex_name(v, "n1");
  EXPECT_EQ(g.find_vertex("n1"), v);
  g.set_vertex_name(v, "n2");
  // The old name no longer finds anything, so the lookup gives the vertex count, 2. An entry left
  // behind would still lead to v.
  EXPECT_EQ(g.find_vertex("n1"), g.vertices().size());
  EXPECT_EQ(g.find_vertex("n2"), v);
  g.set_vertex_name(v, "taken");  // the first vertex of a name keeps it
  EXPECT_EQ(g.find_vertex("taken"), w);
}

TEST(attributed_graph, equality_compares_kind_order_and_every_attribute) {
  // Builds a new graph on each call, so every variant below starts equal to base and is then
  // changed on its own.
  auto make = [] {
    attributed_graph g(true);
    g.add_vertex("a");
    g.add_vertex("b");
    g.add_edge(0, 1);
    g.set_edge_attribute(0, "w", "1", "int");
    g.set_graph_attribute("g", "x", "string");
    return g;
  };
  const attributed_graph base = make();
  EXPECT_EQ(base, make());
  attributed_graph other_kind(false);
  EXPECT_NE(base, other_kind);
  attributed_graph other_type = make();
  // Both int and long declare integers and the text is the same, yet the lists differ: equality
  // compares the type as written, not the parsed value.
  other_type.set_edge_attribute(0, "w", "1", "long");
  EXPECT_NE(base, other_type);
  attributed_graph other_id = make();
  other_id.set_edge_id(0, "e0");
  EXPECT_NE(base, other_id);
  attributed_graph reversed = make();
  reversed.add_edge(1, 0);
  EXPECT_NE(base, reversed);
}

// Each text as each declared type: what it parses to, or that it stays a string.
TEST(attributed_graph, values_parse_as_their_declared_type) {
  using ostrel::value_kind;
  struct case_row {
    const char* type;
    const char* text;
    bool parsed;
    const char* expected;  // the parsed value, printed
  };
  // Numbers out of range are refused, not clamped: 9223372036854775808 is one past the largest
  // signed 64-bit integer, while its negative still fits, and 1e400 exceeds what a double can
  // hold. Surrounding white space and a leading plus are accepted; digit separators, hexadecimal
  // and an exponent without digits are not.
  const case_row rows[] = {
      {"boolean", "true", true, "1"},
      {"boolean", "FALSE", true, "0"},
      {"boolean", "1", true, "1"},
      {"boolean", " 0\n", true, "0"},
      {"boolean", "yes", false, ""},
      {"boolean", "", false, ""},
      {"int", "29", true, "29"},
      {"long", "-9223372036854775808", true, "-9223372036854775808"},
      {"int", "+7", true, "7"},
      {"int", " 7 ", true, "7"},
      {"int", "5.0", false, ""},
      {"long", "9223372036854775808", false, ""},
      {"int", "1_000", false, ""},
      {"int", "0x10", false, ""},
      {"int", "-", false, ""},
      {"double", "2.5", true, "2.5"},
      {"float", ".5", true, "0.5"},
      {"double", "5.", true, "5"},
      {"double", "-1e3", true, "-1000"},
      {"double", "+.5E-1", true, "0.05"},
      {"double", "-Infinity", true, "-inf"},
      {"double", "nan", true, "nan"},
      {"double", "1e", false, ""},
      {"double", ".", false, ""},
      {"double", "e5", false, ""},
      {"double", "1e400", false, ""},
      {"double", "0x1p3", false, ""},
      {"string", "29", true, "29"},
      {"", "29", true, "29"},
      {"weird", "29", true, "29"},
  };
  for (const case_row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.text);
    const ostrel::attribute a{"x", row.text, row.type};
    const ostrel::typed_value v = a.typed();
    EXPECT_EQ(v.parsed, row.parsed);
    if (!row.parsed) {
      // A text that does not parse falls back to string whatever its declared type, so the kind
      // alone does not tell it from a declared string; parsed does.
      EXPECT_EQ(v.kind, value_kind::string);
      continue;
    }
    EXPECT_EQ(v.kind, a.declared());
    std::ostringstream printed;
    // Only the member matching the kind is printed. The stream's default format sets the spelling
    // expected in the rows: a boolean prints as 1 or 0, and the double read from "5." prints as 5.
    // A string prints the attribute's own text.
    switch (v.kind) {
      case value_kind::boolean: printed << v.boolean; break;
      case value_kind::integer: printed << v.integer; break;
      case value_kind::real: printed << v.real; break;
      case value_kind::string: printed << a.value; break;
    }
    EXPECT_EQ(printed.str(), row.expected);
  }
}

}  // namespace
