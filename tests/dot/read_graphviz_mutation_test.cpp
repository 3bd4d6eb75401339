// Truncated and mutated DOT texts: every one reads or fails with one of the
// reader's own errors, and never touches the graph when it fails. Run under
// the sanitizers, this is the suite's fuzz-style sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/dot_mutation.hpp"
#include "support/recording_graph.hpp"

namespace {

using ostrel::detail::graph::read_graphviz_new;

const std::string sample =
    "\xEF\xBB\xBF/* every construct */ strict digraph G {\n"
    "  graph [rankdir=LR, label=\"a \\\"q\\\" \\\n b\" + \"c\"];\n"
    "  node [shape=box]; edge [w=1]\n"
    "# hash line\n"
    "  a:p:n -> b@x -> { c d } [w=2; color=red]\n"
    "  subgraph s { e; f x=1 } -> subgraph t { g }\n"
    "  h [label=<<b>bold</b><br/><![CDATA[a<b]]>>]; i [label=<i>x</i>]\n"
    "  -1.5 -> .5 // line\n"
    "  Z\xC3\xBCrich -> j:(1,2)\n"
    "}\n";

// Reads text into a graph of either directedness and fails the test on any
// error other than the reader's own, or on a failed read that reached the
// graph beyond its first question.
void read_either_way(const std::string& text) {
  for (bool directed : {false, true}) {
    ostrel_test::recording_graph graph(directed);
    try {
      read_graphviz_new(text, &graph);
      continue;
    } catch (const ostrel::bad_graphviz_syntax&) {
    } catch (const ostrel::directed_graph_error&) {
    } catch (const ostrel::undirected_graph_error&) {
    } catch (const std::exception& error) {
      ADD_FAILURE() << "unexpected error " << error.what() << " for:\n" << text;
    }
    EXPECT_EQ(graph.calls.size(), 1u);
  }
}

TEST(read_graphviz_mutation, the_sample_reads) {
  ostrel_test::recording_graph graph(true);
  EXPECT_TRUE(read_graphviz_new(sample, &graph));
}

TEST(read_graphviz_mutation, survives_every_truncation) {
  for (std::size_t length = 0; length <= sample.size(); ++length) read_either_way(sample.substr(0, length));
}

TEST(read_graphviz_mutation, survives_mutations) {
  ostrel_test::dot_mutator mutator;
  for (int round = 0; round < 3000; ++round) read_either_way(mutator.mutated(sample));
}

}  // namespace
