// TEST-ONLY: small DOT texts and GraphML documents that between them make
// every kind of call into a caller's graph (vertices, edges, attributes and
// properties of all three kinds, defaults, subgraph and nested-graph reading),
// and the one way each is read into a recording graph.
#ifndef OSTREL_TESTS_RELIABILITY_SAMPLE_INPUTS_HPP
#define OSTREL_TESTS_RELIABILITY_SAMPLE_INPUTS_HPP

#include <sstream>
#include <string>
#include <vector>

#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/recording_graph.hpp"

namespace ostrel_test {

// Keeps named inputs in two lists, DOT texts and GraphML documents, and turns one of them into the
// list of calls its reader makes. calls_of builds a recording_graph with the sample's
// directedness, the read_sample overload chosen by the sample's type runs the matching reader on
// it, and the recorded lines are returned. The samples are shared and const, while the graph is
// new for each calls_of, so the vK and eK numbers in the lines start from zero every time.
struct dot_sample {
  const char* name;
  bool directed;
  std::string text;
};

struct graphml_sample {
  const char* name;
  bool directed;
  // Handed to read_graphml as its last argument. The single-graph sample uses 0; the sample with a
  // nested and a second top-level graph uses ~0ULL, the largest value of the type.
  unsigned long long desired_idx;
  std::string document;
};

inline const std::vector<dot_sample>& dot_samples() {
  // Built on the first call and kept until the program ends, so references to the samples stay
  // valid.
  static const std::vector<dot_sample> samples = {
      {"digraph_with_defaults", true,
       "digraph G { node [shape=box]; edge [w=1]; a -> b -> c [w=2]; a [label=\"x\"]; rankdir=LR;\n"
       "  subgraph s { node [color=red] d e } -> f }"},
      {"strict_graph_with_subgraph_ends", false,
       "strict graph { a -- b; b -- a; a -- b; {x y} -- z [c=red]; graph [bgcolor=blue] }"},
      {"ports_html_and_quoted_strings", true,
       "digraph { a:p -> b:q:n [label=<<b>x</b>>]; \"long \" + \"name\" -> a @ 45; c [k=\"v\\\"w\"] }"},
  };
  return samples;
}

inline const std::vector<graphml_sample>& graphml_samples() {
  // Some edges reach past their own graph element: n2 has no node element at all, and the second
  // document's edges name vertex a from an enclosing or an earlier graph.
  static const std::vector<graphml_sample> samples = {
      {"keys_defaults_and_data", true, 0,
       "<?xml version=\"1.0\"?>\n<graphml>\n"
       " <key id=\"d10\" for=\"node\" attr.name=\"w\" attr.type=\"int\"><default>1</default></key>\n"
       " <key id=\"d2\" for=\"node\" attr.name=\"c\" attr.type=\"string\"><default>red</default></key>\n"
       " <key id=\"g\" for=\"graph\" attr.name=\"title\" attr.type=\"string\"><default>t</default></key>\n"
       " <key id=\"e\" for=\"edge\" attr.name=\"len\" attr.type=\"double\"><default>0</default></key>\n"
       " <graph id=\"G\" edgedefault=\"directed\">\n"
       "  <data key=\"g\">  two   words </data>\n"
       "  <node id=\"n0\"><data key=\"d2\">blue</data></node><node id=\"n1\"/>\n"
       "  <edge source=\"n0\" target=\"n1\"><data key=\"e\">2.5</data></edge>\n"
       "  <edge source=\"n1\" target=\"n2\"/>\n"
       " </graph>\n</graphml>\n"},
      {"every_graph_with_nesting", false, ~0ULL,
       "<graphml><key id=\"x\" for=\"graph\"/><key id=\"v\" for=\"node\"><default>0</default></key>"
       "<graph edgedefault=\"undirected\"><data key=\"x\">first</data><node id=\"a\"/>"
       "<graph edgedefault=\"undirected\"><node id=\"b\"><data key=\"v\">1</data></node>"
       "<edge source=\"a\" target=\"b\"/></graph></graph>"
       "<graph edgedefault=\"undirected\"><data key=\"x\">second</data><node id=\"c\"/>"
       "<edge source=\"c\" target=\"a\" directed=\"false\"/></graph></graphml>"},
  };
  return samples;
}

inline void read_sample(const dot_sample& sample, recording_graph& graph) {
  ostrel::detail::graph::read_graphviz_new(sample.text, &graph);
}

inline void read_sample(const graphml_sample& sample, recording_graph& graph) {
  std::istringstream stream(sample.document);
  ostrel::read_graphml(stream, graph, sample.desired_idx);
}

// The calls a sample makes in a fresh graph of its directedness.
template <class Sample>
std::vector<std::string> calls_of(const Sample& sample) {
  // If the reader throws, this graph and its lines are lost. A test that wants the calls made
  // before a failure has to own the graph and call read_sample itself.
  recording_graph graph(sample.directed);
  read_sample(sample, graph);
  return graph.calls;
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_RELIABILITY_SAMPLE_INPUTS_HPP
