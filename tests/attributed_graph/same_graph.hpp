// TEST-ONLY: comparing attributed graphs with a readable failure message.
#ifndef OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP
#define OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_test {

// Renders attributed graphs as text so that a failed comparison shows what both of them hold.
// same_graph decides by operator== alone and builds the text only when the graphs differ. describe
// then walks one graph in stored order, from graph attributes through vertices and edges to the
// subgraph structure, and describe_attributes appends to whichever line is open. Names and values
// go through PrintToString, which quotes and escapes strings, so an empty name or a control byte
// stays visible.
inline void describe_attributes(const ostrel::attribute_list& attributes, std::ostream& os) {
  for (const ostrel::attribute& a : attributes)
    os << " " << testing::PrintToString(a.name) << "=" << testing::PrintToString(a.value) << ":" << a.type;
}

inline std::string describe(const ostrel::attributed_graph& g) {
  std::ostringstream os;
  os << (g.directed() ? "directed" : "undirected") << " {";
  describe_attributes(g.graph_attributes(), os);
  for (const ostrel::attributed_vertex& v : g.vertices()) {
    os << "\n  vertex " << testing::PrintToString(v.name);
    describe_attributes(v.attributes, os);
  }
  for (const ostrel::attributed_edge& e : g.edges()) {
    // The ends are streamed as stored, not looked up as vertex names, so vertices that share a
    // name can still be told apart.
    os << "\n  edge " << e.source << "-" << e.target << " " << testing::PrintToString(e.id) << " ports "
       << testing::PrintToString(e.source_port.location) << testing::PrintToString(e.source_port.angle) << " "
       << testing::PrintToString(e.target_port.location) << testing::PrintToString(e.target_port.angle);
    describe_attributes(e.attributes, os);
  }
  const ostrel::graph_structure& structure = g.structure();
  os << "\n  structure " << (structure.strict ? "strict " : "") << testing::PrintToString(structure.name);
  // The index is printed because subgraph lists and root_subgraphs refer to subgraphs by their
  // position in this vector.
  for (std::size_t i = 0; i < structure.subgraphs.size(); ++i) {
    const ostrel::subgraph& s = structure.subgraphs[i];
    os << "\n  subgraph " << i << " " << testing::PrintToString(s.name) << " vertices "
       << testing::PrintToString(s.vertices) << " subgraphs " << testing::PrintToString(s.subgraphs);
    describe_attributes(s.attributes, os);
  }
  os << "\n  root subgraphs " << testing::PrintToString(structure.root_subgraphs) << "\n}";
  return os.str();
}

// Use as EXPECT_TRUE(same_graph(actual, expected)).
inline testing::AssertionResult same_graph(const ostrel::attributed_graph& actual,
                                           const ostrel::attributed_graph& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "graphs differ\nactual:   " << describe(actual)
                                     << "\nexpected: " << describe(expected);
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP
