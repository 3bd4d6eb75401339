// The parts of ostrel-graph tested directly: the command line, the choice of
// reader, several DOT graphs in one text, unclosed constructs, messages,
// inferred types, the node-link JSON and the summary. The whole program is run in
// tool_test.cpp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "dot_input.hpp"
#include "infer_types.hpp"
#include "input_format.hpp"
#include "json_writer.hpp"
#include "messages.hpp"
#include "summary.hpp"

namespace {

using namespace ostrel_graph;

// Each row gives the argument words and the complete request they must produce, so it also pins
// the defaults of the options it leaves out: summary, no output path, detected format, graph 0, no
// links.
TEST(tool_command_line, valid_requests) {
  struct row {
    std::vector<std::string> words;
    output_kind output;
    std::string output_path;
    input_format from;
    unsigned long long graph;
    bool links;
    std::vector<std::string> files;
  };
  // Options and files may come in either order, and a long option takes its value as the next word
  // or after "=". In the last row "--" ends the options, so the "--to" after it is a file name.
  const row rows[] = {
      {{"a.dot"}, output_kind::summary, "", input_format::detect, 0, false, {"a.dot"}},
      {{"a.dot", "b.graphml", "-"}, output_kind::summary, "", input_format::detect, 0, false, {"a.dot", "b.graphml", "-"}},
      {{"--to", "json", "x"}, output_kind::json, "", input_format::detect, 0, false, {"x"}},
      {{"x", "--to=graphml", "-o", "out"}, output_kind::graphml, "out", input_format::detect, 0, false, {"x"}},
      {{"--to", "json", "--links", "x"}, output_kind::json, "", input_format::detect, 0, true, {"x"}},
      {{"--from", "graphml", "--graph", "3", "x"}, output_kind::summary, "", input_format::graphml, 3, false, {"x"}},
      {{"--graph=all", "--from=dot", "x"}, output_kind::summary, "", input_format::dot, all_graphs, false, {"x"}},
      {{"--output=o", "--to", "dot", "--", "--to"}, output_kind::dot, "o", input_format::detect, 0, false, {"--to"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.words));
    const parsed_command_line parsed = parse_command_line(r.words);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.request.output, r.output);
    EXPECT_EQ(parsed.request.output_path, r.output_path);
    EXPECT_EQ(parsed.request.from, r.from);
    EXPECT_EQ(parsed.request.graph_index, r.graph);
    EXPECT_EQ(parsed.request.links, r.links);
    EXPECT_EQ(parsed.request.files, r.files);
  }
}

TEST(tool_command_line, usage_errors) {
  struct row {
    std::vector<std::string> words;
    std::string error;
  };
  // A value must be valid as a whole: "1x" starts with a number and is still refused. The
  // twenty-digit number is above 18446744073709551615, the largest 64-bit unsigned value, and must
  // be refused rather than wrapped to another index. For "--frob=1" the message names only the
  // part before "=".
  const row rows[] = {
      {{}, "no input file"},
      {{"--to", "json"}, "no input file"},
      {{"--to", "svg", "x"}, "invalid value 'svg' for option '--to'"},
      {{"--to"}, "option '--to' needs a value"},
      {{"--from", "gml", "x"}, "invalid value 'gml' for option '--from'"},
      {{"--graph", "-1", "x"}, "invalid value '-1' for option '--graph'"},
      {{"--graph", "1x", "x"}, "invalid value '1x' for option '--graph'"},
      {{"--graph", "99999999999999999999", "x"}, "invalid value '99999999999999999999' for option '--graph'"},
      {{"-o", "", "x"}, "invalid value '' for option '-o'"},
      {{"--frobnicate", "x"}, "unknown option '--frobnicate'"},
      {{"--frob=1", "x"}, "unknown option '--frob'"},
      {{"-x", "x"}, "unknown option '-x'"},
      {{"--to", "dot", "a", "b"}, "--to writes one graph: give exactly one input file"},
      {{"--links", "x"}, "--links applies only to --to json"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.words));
    EXPECT_EQ(parse_command_line(r.words).error, r.error);
  }
  // No file is given here either, yet help is accepted, unlike the first rows of the table.
  EXPECT_EQ(parse_command_line({"--help"}).error, "");
  EXPECT_TRUE(parse_command_line({"--version"}).request.version);
}

// A forced format wins, then the extension decides, then the content. Several rows set two of
// these against each other to show which one is obeyed.
TEST(tool_input_format, extension_then_content) {
  struct row {
    input_format forced;
    std::string file;
    std::string content;
    graph_format chosen;
  };
  // Only the last part of a path has an extension, in either case: "dir.graphml/g" is DOT because
  // of its content. The content is judged past a byte order mark and blanks; a leading "<" means
  // GraphML, and the other texts here, the empty one included, mean DOT.
  const row rows[] = {
      {input_format::detect, "g.dot", "<graphml/>", graph_format::dot},
      {input_format::detect, "G.GV", "", graph_format::dot},
      {input_format::detect, "g.graphml", "digraph {}", graph_format::graphml},
      {input_format::detect, "dir.d/g.XML", "", graph_format::graphml},
      {input_format::detect, "dir.graphml/g", "digraph {}", graph_format::dot},
      {input_format::detect, "-", "\xEF\xBB\xBF \n<?xml?>", graph_format::graphml},
      {input_format::detect, "g.txt", "  <graphml/>", graph_format::graphml},
      {input_format::detect, "g.txt", "/* c */ graph {}", graph_format::dot},
      {input_format::detect, "g.txt", "", graph_format::dot},
      {input_format::dot, "g.graphml", "<graphml/>", graph_format::dot},
      {input_format::graphml, "g.dot", "graph {}", graph_format::graphml},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file + " / " + r.content);
    EXPECT_EQ(choose_format(r.forced, r.file, r.content), r.chosen);
  }
}

TEST(tool_json, strings_are_escaped_and_kept_valid_utf8) {
  struct row {
    std::string text;
    std::string json;
  };
  const row rows[] = {
      {"plain", "\"plain\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"\n\t\r\b\f", "\"\\n\\t\\r\\b\\f\""},
      {std::string("\x01\0", 2), "\"\\u0001\\u0000\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      // Bytes that are no UTF-8 are Latin-1 characters, written in UTF-8.
      {"\xe9t\xe9", "\"\u00e9t\u00e9\""},
      {"\xc3", "\"\u00c3\""},                   // a cut sequence
      {"\xc0\xaf", "\"\u00c0\u00af\""},          // an overlong form
      {"\xed\xa0\x80", "\"\u00ed\u00a0\u0080\""},  // a surrogate
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(json_string(r.text), r.json);
  }
}

TEST(tool_json, node_link_layout_with_keys_only_for_multigraphs) {
  ostrel::attributed_graph g(true);
  g.add_vertex("a");
  g.add_vertex("b");
  // The node object already has an "id" member for the vertex name, so this attribute must come
  // out as "id_", or the object would hold one key twice.
  g.set_vertex_attribute(0, "id", "clash", "string");
  g.add_edge(0, 1);
  g.set_edge_attribute(0, "w", "1", "int");
  g.set_graph_attribute("name", "G", "string");
  std::ostringstream simple;
  write_node_link_json(simple, g, "edges");
  EXPECT_EQ(simple.str(),
            "{\"directed\": true, \"multigraph\": false, \"graph\": {\"name\": \"G\"},\n"
            "\"nodes\": [\n{\"id\": \"a\", \"id_\": \"clash\"},\n{\"id\": \"b\"}],\n"
            "\"edges\": [\n{\"source\": \"a\", \"target\": \"b\", \"w\": 1}]}\n");

  // The same graph gets a second a -> b edge, which turns "multigraph" on. Both edges now carry a
  // "key" counted from 0, and the attribute called "key" moves to "key_" as "id" did above.
  g.add_edge(0, 1);
  g.set_edge_id(1, "e1");
  g.set_edge_attribute(1, "key", "k", "string");
  std::ostringstream multi;
  write_node_link_json(multi, g, "links");
  EXPECT_EQ(multi.str(),
            "{\"directed\": true, \"multigraph\": true, \"graph\": {\"name\": \"G\"},\n"
            "\"nodes\": [\n{\"id\": \"a\", \"id_\": \"clash\"},\n{\"id\": \"b\"}],\n"
            "\"links\": [\n{\"source\": \"a\", \"target\": \"b\", \"key\": 0, \"w\": 1},\n"
            "{\"source\": \"a\", \"target\": \"b\", \"key\": 1, \"id\": \"e1\", \"key_\": \"k\"}]}\n");
}

TEST(tool_json, reversed_edges_are_parallel_only_when_undirected) {
  for (bool directed : {false, true}) {
    ostrel::attributed_graph g(directed);
    g.add_vertex("a");
    g.add_vertex("b");
    g.add_edge(0, 1);
    g.add_edge(1, 0);
    std::ostringstream out;
    write_node_link_json(out, g, "edges");
    // In an undirected graph a -- b and b -- a join the same pair and count as parallel; in a
    // directed one they are two different edges. Hence the flag must be the opposite of directed.
    EXPECT_EQ(out.str().find("\"multigraph\": true") != std::string::npos, !directed) << out.str();
  }
}

TEST(tool_summary, counts_and_attribute_names_per_domain) {
  ostrel::attributed_graph g(false);
  g.add_vertex("a");
  g.add_vertex("b");
  g.set_vertex_attribute(0, "color", "red", "string");
  // An empty attribute name is shown as a pair of quotes in the summary. "color" is set on both
  // vertices but listed once.
  g.set_vertex_attribute(1, "", "x", "");
  g.set_vertex_attribute(1, "color", "blue", "string");
  g.add_edge(0, 1);
  std::ostringstream out;
  // The time goes in as seconds and is printed in milliseconds with three decimals: 0.0012341
  // becomes 1.234.
  write_summary(out, "g.dot", graph_format::dot, g, 0.0012341);
  EXPECT_EQ(out.str(),
            "g.dot: dot, undirected, 2 vertices, 1 edge\n"
            "  graph attributes: (none)\n"
            "  vertex attributes: color, \"\"\n"
            "  edge attributes: (none)\n"
            "  read time: 1.234 ms\n");
}

TEST(tool_dot_input, graphs_one_after_another) {
  const std::string text = "graph A { a -- b }\n/* between */ graph B { b -- c }\ngraph C { d }\n";
  const dot_graphs first = read_dot_graphs(text, 0);
  EXPECT_EQ(first.graph.structure().name, "A");
  EXPECT_TRUE(first.more);
  const dot_graphs second = read_dot_graphs(text, 1);
  EXPECT_EQ(second.graph.structure().name, "B");
  EXPECT_EQ(second.count, 3u);
  EXPECT_EQ(read_dot_graphs(text, 5).count, 3u);  // the caller reports the missing graph
  // Merged, the names a, b, c and d give 4 vertices, the edges of A and B are both kept, and the
  // first graph gives its name to the whole.
  const dot_graphs all = read_dot_graphs(text, all_graphs);
  EXPECT_EQ(all.count, 3u);
  EXPECT_EQ(all.graph.vertices().size(), 4u);  // b of A and b of B are one vertex
  EXPECT_EQ(all.graph.edges().size(), 2u);
  EXPECT_EQ(all.graph.structure().name, "A");
  EXPECT_FALSE(read_dot_graphs("graph { a }", 0).more);
}

TEST(tool_dot_input, an_error_in_a_later_graph_is_placed_in_the_whole_text) {
  try {
    read_dot_graphs("graph { a }\ngraph { b -> c }\n", all_graphs);
    // Without this line the test would pass when nothing is thrown.
    FAIL() << "no error";
  } catch (const ostrel::bad_graphviz_syntax& e) {
    // The first line takes 12 bytes with its line break and "->" stands 10 bytes into the second,
    // so the offset is 12 + 10 = 22 and the column, counted from 1, is 11.
    EXPECT_EQ(e.line(), 2u);
    EXPECT_EQ(e.column(), 11u);
    EXPECT_EQ(e.offset(), 22u);
    EXPECT_EQ(e.message().rfind("Using -> in undirected graph", 0), 0u) << e.message();
  }
  EXPECT_THROW(read_dot_graphs("graph { a } digraph { b }", all_graphs), ostrel::bad_graphviz_syntax);
}

TEST(tool_dot_input, unclosed_constructs) {
  struct row {
    std::string text;
    std::size_t offset;  // npos: none
    std::string what;
  };
  const std::size_t none = unclosed_construct().offset;
  const row rows[] = {
      {"graph { a [label=\"x] }", 17, "quoted string"},
      {"graph { a [label=\"x\\\"] }", 17, "quoted string"},  // an escaped quote does not close it
      {"graph { a /* x }", 10, "comment"},
      {"graph { a [label=<x <b>y</b> ] }", 17, "HTML string"},
      {"graph { a [label=\"/*\"] // \"\n }", none, ""},
      {"#include \"x\n graph { a }", none, ""},  // a line that # starts
      {"graph { a [label=<<b>\"</b>>] }", none, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const unclosed_construct found = find_unclosed_construct(r.text);
    EXPECT_EQ(found.offset, r.offset);
    EXPECT_EQ(std::string(found.what), r.what);
  }
}

TEST(tool_messages, control_bytes_are_escaped_and_positions_counted) {
  // The literal is split after \x14 because the b that follows is a hex digit and would join the
  // escape. The line break at the end is dropped.
  EXPECT_EQ(printable(std::string("a\x14" "b\x7f\tc\n", 7)), "a\\x14b\\x7F\\x09c");
  EXPECT_EQ(printable("two\nlines\n"), "two lines");
  EXPECT_EQ(located("f\x1b.dot", 3, 4, "bad"), "f\\x1B.dot:3:4: bad");
  // Byte 4 is the "d": offsets count from 0, lines and columns from 1.
  const text_position at = position_of("ab\ncd\n", 4);
  EXPECT_EQ(at.line, 2u);
  EXPECT_EQ(at.column, 2u);
}

TEST(tool_infer_types, each_name_gets_the_narrowest_type_all_its_values_have) {
  // "r" is 1 on a and 2.5 on b, so both become double, even the 1 that would be an int by itself.
  // The value x makes "s" a string on both vertices, although b has a 1 there.
  ostrel::attributed_graph g = ostrel::read_dot_text(
      "digraph { a [n=1, r=1, b=true, s=x, m=1] b [n=-2, r=2.5, b=FALSE, s=1, m=1] a -> b [n=3] }");
  g.set_vertex_attribute(1, "m", "1", "long");  // a name already typed elsewhere is left alone
  infer_types(g);
  const auto type_of = [&g](std::size_t v, const char* name) {
    return g.vertices()[v].attributes.find(name)->type;
  };
  EXPECT_EQ(type_of(0, "n"), "int");
  EXPECT_EQ(type_of(1, "r"), "double");
  EXPECT_EQ(type_of(0, "r"), "double");
  EXPECT_EQ(type_of(0, "b"), "boolean");
  EXPECT_EQ(type_of(0, "s"), "string");
  EXPECT_EQ(type_of(0, "m"), "string");
  EXPECT_EQ(g.edges()[0].attributes.find("n")->type, "int");
}

}  // namespace
