// Hostile inputs in bounded time and memory: nesting a million deep, single
// tokens of tens of megabytes, constructs left open at the end of a large
// input, and patterns whose naive search is exponential. Each gets a clear
// error or a correct result; nesting runs on a thread with a small stack, so
// that a recursion the input controls fails the test instead of passing by luck.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "ostrel/regex.hpp"
#include "support/recording_graph.hpp"
#include "support/small_stack.hpp"
#include "test_build.hpp"

namespace {

using ostrel_test::recording_graph;
using ostrel_test::scaled;
using testing::StartsWith;

constexpr std::size_t million = 1000000;

std::string repeated(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The DOT reader's error for `text`, or "read" when it reads; a failed read
// must leave the graph with nothing but the directedness question.
std::string dot_outcome(const std::string& text) {
  recording_graph graph;
  try {
    ostrel::detail::graph::read_graphviz_new(text, &graph);
  } catch (const ostrel::bad_graphviz_syntax& error) {
    EXPECT_EQ(graph.calls, std::vector<std::string>{"is_directed_graph"});
    return error.what();
  }
  return "read";
}

std::string graphml_outcome(const std::string& document) {
  recording_graph graph;
  std::istringstream stream(document);
  try {
    ostrel::read_graphml(stream, graph, 0);
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& error) {
    EXPECT_TRUE(graph.calls.empty());
    return error.message();
  }
  return "read";
}

struct nesting_case {
  const char* name;
  std::function<void()> check;
};

TEST(hostile_nesting, a_million_levels_fail_cleanly_on_a_small_stack) {
  const std::vector<nesting_case> cases = {
      {"dot_braces",
       [] {
         EXPECT_THAT(dot_outcome("graph " + std::string(million, '{') + std::string(million, '}')),
                     StartsWith("Subgraphs nested too deeply"));
       }},
      {"dot_subgraph_edge_ends",
       [] {
         EXPECT_THAT(dot_outcome("graph { a -- " + repeated("subgraph { b -- ", million) +
                                 std::string(million, '}') + "}"),
                     StartsWith("Subgraphs nested too deeply"));
       }},
      {"xml_elements",
       [] {
         EXPECT_EQ(graphml_outcome("<graphml>" + repeated("<a>", million) + repeated("</a>", million) +
                                   "</graphml>"),
                   "element nesting too deep");
       }},
      {"pattern_groups",
       [] {
         const std::string pattern = std::string(million, '(') + "a" + std::string(million, ')');
         try {
           ostrel::regex compiled(pattern);
           ADD_FAILURE() << "compiled";
         } catch (const ostrel::regex_error& error) {
           EXPECT_EQ(error.code(), 18);
         }
       }},
      {"pattern_look_aheads",
       [] {
         try {
           ostrel::regex compiled(repeated("(?=", million) + std::string(million, ')'));
           ADD_FAILURE() << "compiled";
         } catch (const ostrel::regex_error& error) {
           EXPECT_EQ(error.code(), 18);
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ostrel_test::run_with_stack(ostrel_test::small_stack_bytes, c.check);
  }
}

TEST(huge_tokens, read_whole) {
  const std::size_t token_size = scaled(100 * million);
  {
    recording_graph graph;
    ostrel::detail::graph::read_graphviz_new("graph { " + std::string(token_size, 'n') + " }", &graph);
    ASSERT_EQ(graph.calls.size(), 3u);
    EXPECT_EQ(graph.calls[1].size(), std::string("add_vertex_by_name ").size() + token_size);
  }
  {
    const std::size_t quoted_size = scaled(50 * million);
    recording_graph graph;
    ostrel::detail::graph::read_graphviz_new("graph { a [label=\"" + std::string(quoted_size, 'q') + "\"] }",
                                             &graph);
    ASSERT_EQ(graph.calls.size(), 4u);
    EXPECT_EQ(graph.calls[2], "put_vertex_attribute label a " + std::string(quoted_size, 'q'));
  }
  {
    recording_graph graph;
    std::istringstream stream(
        "<graphml><key id=\"k\" for=\"node\"/><graph edgedefault=\"undirected\"><node id=\"a\">"
        "<data key=\"k\">" +
        std::string(token_size, 'x') + "</data></node></graph></graphml>");
    ostrel::read_graphml(stream, graph, 0);
    ASSERT_EQ(graph.calls.size(), 2u);
    EXPECT_EQ(graph.calls[1], "put_vertex_property  v0 " + std::string(token_size, 'x') + " ");
  }
}

struct unclosed_case {
  const char* name;
  std::string text;
  std::string error;
};

TEST(unclosed_at_end, of_a_large_input_is_a_clear_error) {
  const std::string many_edges = repeated("a -- b; ", scaled(200000));
  const std::string tail(scaled(10 * million), 't');
  const std::vector<unclosed_case> dot_cases = {
      {"comment", "graph { " + many_edges + "/* " + tail, "Invalid character (char is '/')"},
      {"quoted_string", "graph { " + many_edges + "a [label=\"" + tail, "Invalid character (char is '\"')"},
      {"html_string", "graph { " + many_edges + "a [label=<<b>" + tail,
       "Unclosed HTML string (at end of input)"},
  };
  for (const auto& c : dot_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dot_outcome(c.text), c.error);
  }
  const std::string many_nodes =
      "<graphml><graph edgedefault=\"undirected\">" + repeated("<node id=\"n\"/>", scaled(million));
  for (const char* opening : {"<![CDATA[", "<!--", "<?pi "}) {
    SCOPED_TRACE(opening);
    EXPECT_NE(graphml_outcome(many_nodes + opening + tail), "read");
  }
}

// The matcher's complexity bound grows with the square of the pattern length
// times the subject length, so each subject is sized to keep the bound near
// 10^8 states in an optimised build and a few million elsewhere.
struct search_case {
  const char* name;
  std::string pattern;
  std::string piece;         // the subject is this piece repeated ...
  std::size_t count;         // ... this many times in an optimised build
  std::size_t slow_count;    // ... and this many times in a slow one
  std::string subject_tail;  // then this
};

// A search that must end with a result or with one of the matcher's limits
// (18: too complex, 19: out of backtracking stack), and leave the engine fit
// for the next search.
void expect_result_or_limit(const search_case& c) {
  SCOPED_TRACE(c.name);
  const ostrel::regex compiled(c.pattern);
  const std::string subject =
      repeated(c.piece, ostrel_test::slow_build ? c.slow_count : c.count) + c.subject_tail;
  const char* first = subject.data();
  ostrel::match_results results;
  try {
    ostrel::find_match(first, first + subject.size(), results, compiled, ostrel::match_flags::none, first);
  } catch (const ostrel::regex_error& error) {
    EXPECT_TRUE(error.code() == 18 || error.code() == 19) << error.code();
  }
  const std::string next = "xyz";
  ostrel::match_results after;
  EXPECT_TRUE(ostrel::find_match(next.data(), next.data() + 3, after, ostrel::regex(std::string("y")),
                                 ostrel::match_flags::none, next.data()));
  EXPECT_EQ(after.entry(0).begin, next.data() + 1);
}

// An edge statement between two subgraphs of 15,000 nodes each: 180 KB of
// text standing for 225 million edges. The parse keeps the two member lists,
// not the edges, so a builder that stops the read at its millionth edge is
// reached, and its exception comes out unchanged after every vertex and
// 999,999 edges.
class edge_limited_graph final : public ostrel::detail::graph::mutate_graph {
 public:
  struct enough_edges {};

  std::size_t vertices = 0;
  std::size_t edges = 0;

  bool is_directed_graph() const override { return true; }
  void add_vertex_by_name(const std::string&) override { ++vertices; }
  void add_edge_by_number(const int&, const std::string&, const std::string&) override {
    if (++edges == million) throw enough_edges();
  }
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override {}
  void put_edge_attribute(const std::string&, const int&, const std::string&) override {}
  void put_graph_attribute(const std::string&, const std::string&) override {}
  void finish_graph() override {}
};

std::string member_list(char prefix, std::size_t count) {
  std::string list = "{";
  for (std::size_t k = 0; k < count; ++k) list += " " + std::string(1, prefix) + std::to_string(k);
  return list + " }";
}

TEST(subgraph_products, a_builder_stops_the_expansion_of_225_million_edges) {
  const std::size_t members = 15000;
  const std::string text =
      "digraph { " + member_list('a', members) + " -> " + member_list('b', members) + " }";
  edge_limited_graph graph;
  EXPECT_THROW(ostrel::detail::graph::read_graphviz_new(text, &graph), edge_limited_graph::enough_edges);
  EXPECT_EQ(graph.vertices, 2 * members);
  EXPECT_EQ(graph.edges, million);
}

TEST(catastrophic_patterns, end_with_a_result_or_a_limit_error) {
  const std::vector<search_case> cases = {
      {"starred_star", "(a*)*b", "a", million, 2000, ""},
      {"nested_pluses", "(?:(?:(?:a+)+)+)+$", "a", 300000, 2000, "!"},
      {"quantifiers_nested_50_deep", repeated("(?:", 50) + "a*" + repeated(")*", 50) + "b", "a", 1000, 60,
       ""},
      {"counted_inside_counted", "(?:a{1,1000}){1,1000}b", "a", 200000, 2000, ""},
      {"alternation_under_star", "(?:a|aa)*c", "a", million, 2000, ""},
      {"long_run_of_choices", "(?:a|b)*c", "ab", million / 2, 50000, ""},
      // Once looped for ever: no state on the path fails, so the bound was never checked.
      {"accept_in_atomic_group_under_repeat", "(?>(*ACCEPT))+", "a", 1, 1, ""},
  };
  for (const auto& c : cases) expect_result_or_limit(c);
}

TEST(catastrophic_patterns, nested_atomic_groups_stop_at_the_run_nesting_limit) {
  const ostrel::regex compiled(repeated("(?>", 100) + "a" + std::string(100, ')'));
  const std::string subject = "a";
  ostrel::match_results results;
  try {
    ostrel::find_match(subject.data(), subject.data() + 1, results, compiled, ostrel::match_flags::none,
                       subject.data());
    ADD_FAILURE() << "searched";
  } catch (const ostrel::regex_error& error) {
    EXPECT_EQ(error.code(), 18);
  }
}

}  // namespace
