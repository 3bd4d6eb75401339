// Hostile and very large DOT texts: each reads correctly or fails with the
// reader's own error, within the stack of a small thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/recording_graph.hpp"
#include "support/small_stack.hpp"

namespace {

using ostrel::detail::graph::read_graphviz_new;
using ostrel_test::recording_graph;

// Counts what it receives and keeps the last vertex attribute value.
class counting_graph final : public ostrel::detail::graph::mutate_graph {
 public:
  explicit counting_graph(bool directed) : directed_(directed) {}
  bool is_directed_graph() const override { return directed_; }
  void add_vertex_by_name(const std::string&) override { ++vertices; }
  void add_edge_by_number(const int&, const std::string&, const std::string&) override { ++edges; }
  void put_vertex_attribute(const std::string&, const std::string&, const std::string& value) override {
    last_value = value;
  }
  void put_edge_attribute(const std::string&, const int&, const std::string&) override { ++edge_attributes; }
  void put_graph_attribute(const std::string&, const std::string&) override {}
  void finish_graph() override { finished = true; }

  std::size_t vertices = 0;
  std::size_t edges = 0;
  std::size_t edge_attributes = 0;
  std::string last_value;
  bool finished = false;

 private:
  bool directed_;
};

// Returns the syntax error's message, or "no error" when the text reads, so the caller's
// comparison fails on a wrong success. Any other exception passes through and fails the calling
// test.
std::string syntax_message(const std::string& text) {
  recording_graph graph;
  try {
    read_graphviz_new(text, &graph);
  } catch (const ostrel::bad_graphviz_syntax& error) {
    // The reader may ask for the directedness, but must report nothing else to the graph until the
    // whole text has parsed.
    EXPECT_EQ(graph.calls, std::vector<std::string>{"is_directed_graph"});
    return error.message();
  }
  return "no error";
}

TEST(read_graphviz_bounds, reads_long_tokens) {
  const std::string value(50u << 20, 'v');
  counting_graph quoted(false);
  read_graphviz_new("graph { a [label=\"" + value + "\"] }", &quoted);
  EXPECT_EQ(quoted.last_value.size(), value.size());

  // One MiB of double quotes, each written as backslash and quote, makes 2 MiB of source; the
  // reader must drop every backslash to give the value back.
  const std::string escaped_value(1u << 20, '"');
  std::string escaped;
  for (char c : escaped_value) escaped += std::string("\\") + c;
  counting_graph unescaped(false);
  read_graphviz_new("graph { a [label=\"" + escaped + "\"] }", &unescaped);
  EXPECT_EQ(unescaped.last_value, escaped_value);

  const std::string name(10u << 20, 'n');
  counting_graph named(false);
  read_graphviz_new("graph { " + name + " [x=" + name + "] }", &named);
  EXPECT_EQ(named.vertices, 1u);
  EXPECT_EQ(named.last_value, name);

  // Names of more than 16 MiB, one a repeat and one differing only in its
  // last byte: the node index tells them apart by their whole text.
  const std::string huge(17u << 20, 'h');
  std::string other = huge;
  other.back() = 'i';
  counting_graph huge_named(false);
  // The third name must resolve to the first vertex. Comparing only a prefix would merge all three
  // names into 1 vertex, and missing the repeat would give 3.
  read_graphviz_new("graph { " + huge + " -- " + other + "; " + huge + " [x=1] }", &huge_named);
  EXPECT_EQ(huge_named.vertices, 2u);
  EXPECT_EQ(huge_named.edges, 1u);
}

TEST(read_graphviz_bounds, reads_a_million_edges) {
  std::string text = "digraph {\n";
  // Each target is a new name except in the first thousand lines' loops, where source and target
  // are the same new name. For k = 5 the edge is n5 -> n5, and for k = 1005 it is n5 -> n1005, so
  // each line adds one vertex and one edge.
  for (int k = 0; k < 1000000; ++k) text += "n" + std::to_string(k % 1000) + " -> n" + std::to_string(k) + " [w=1]\n";
  text += "}\n";
  counting_graph graph(true);
  read_graphviz_new(text, &graph);
  EXPECT_EQ(graph.vertices, 1000000u);
  EXPECT_EQ(graph.edges, 1000000u);
  EXPECT_EQ(graph.edge_attributes, 1000000u);
  EXPECT_TRUE(graph.finished);
}

TEST(read_graphviz_bounds, skips_long_runs_of_comments) {
  std::string comments;
  // Each comment ends in a newline, so a hash comment starts at a line start. The last one is a
  // line comment (99999 % 3 is 0), and its newline keeps it from swallowing the "a" or "}" that
  // follows.
  for (int k = 0; k < 100000; ++k) comments += (k % 3 == 0) ? "// line\n" : (k % 3 == 1) ? "# hash\n" : "/* b */\n";
  counting_graph graph(false);
  read_graphviz_new("graph {" + comments + "a" + comments + "}" + comments, &graph);
  EXPECT_EQ(graph.vertices, 1u);
}

TEST(read_graphviz_bounds, fails_cleanly_on_unclosed_constructs_at_the_end) {
  // The text stops where an attribute value is due. An unclosed comment or quoted string is
  // reported by its opening character, an unclosed HTML string by the end of input.
  const std::string body = "graph { " + std::string(20u << 20, ' ') + "a [x=";
  EXPECT_EQ(syntax_message(body + "/* " + std::string(10u << 20, 'c')), "Invalid character (char is '/')");
  EXPECT_EQ(syntax_message(body + "<b>" + std::string(10u << 20, 'h')), "Unclosed HTML string (at end of input)");
  EXPECT_EQ(syntax_message(body + "<<b>" + std::string(10u << 20, 'h')), "Unclosed HTML string (at end of input)");
  EXPECT_EQ(syntax_message(body + "\"" + std::string(10u << 20, 'q')), "Invalid character (char is '\"')");
}

TEST(read_graphviz_bounds, refuses_deep_nesting_on_a_small_stack) {
  const std::size_t depth = 1000000;
  std::string keyword_form;
  std::string chain_form;
  for (std::size_t k = 0; k < depth; ++k) {
    keyword_form += "subgraph {";
    chain_form += "a -> {";
  }
  // None of the texts closes a brace, yet the expected error names a left brace: the reader must
  // stop at its nesting limit, before it reaches the end of input.
  const std::string texts[] = {"graph {" + std::string(depth, '{'), "graph {" + keyword_form,
                               "digraph {" + chain_form};
  const std::string expected = "Subgraphs nested too deeply (token is \"<left_brace> '{'\")";
  for (const std::string& text : texts) {
    std::string message;
    // A million levels in 1 MiB leave about one byte of stack per level, so a reader that recursed
    // without a limit would overflow here.
    ostrel_test::run_with_stack(1u << 20, [&] {
      // Only the digraph text starts with 'd'; matching its directedness keeps a directedness
      // error from replacing the syntax error.
      recording_graph graph(text[0] == 'd');
      try {
        read_graphviz_new(text, &graph);
      } catch (const ostrel::bad_graphviz_syntax& error) {
        message = error.message();
      }
    });
    EXPECT_EQ(message, expected);
  }
}

}  // namespace
