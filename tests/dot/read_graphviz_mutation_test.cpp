// Truncated and mutated DOT texts: every one reads or fails with one of the
// reader's own errors, and never touches the graph when it fails. Run under
// the sanitizers, this is the suite's fuzz-style sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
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
  const char interesting[] = "{}[];=,:+()@-><\"\\/*#!?'\n\r\0 a1.\x80\xFF";
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  const auto next = [&state](std::uint64_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % bound);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = sample;
    const std::size_t edits = 1 + next(4);
    for (std::size_t k = 0; k < edits; ++k) {
      const std::size_t at = next(text.size());
      const char byte = interesting[next(sizeof interesting - 1)];
      switch (next(3)) {
        case 0: text[at] = byte; break;
        case 1: text.insert(at, 1, byte); break;
        default: text.erase(at, 1 + next(8)); break;
      }
      if (text.empty()) text = "x";
    }
    read_either_way(text);
  }
}

}  // namespace
