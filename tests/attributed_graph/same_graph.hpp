// TEST-ONLY: comparing attributed graphs with a readable failure message.
#ifndef OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP
#define OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_test {

// PrintToString quotes the text and escapes control characters, so an empty value or a stray line
// break stays visible in the message.
inline void describe_attributes(const ostrel::attribute_list& attributes, std::ostream& os) {
  for (const ostrel::attribute& a : attributes)
    os << " " << testing::PrintToString(a.name) << "=" << testing::PrintToString(a.value) << ":" << a.type;
}

inline std::string describe(const ostrel::attributed_graph& g) {
  std::ostringstream os;
  os << (g.directed() ? "directed" : "undirected") << " {";
  describe_attributes(g.graph_attributes(), os);
  // Vertices are printed in index order, so the numbers on the edge lines below count these lines
  // from 0. Indices are used because names may be empty or shared.
  for (const ostrel::attributed_vertex& v : g.vertices()) {
    os << "\n  vertex " << testing::PrintToString(v.name);
    describe_attributes(v.attributes, os);
  }
  for (const ostrel::attributed_edge& e : g.edges()) {
    os << "\n  edge " << e.source << "-" << e.target << " " << testing::PrintToString(e.id);
    describe_attributes(e.attributes, os);
  }
  os << "\n}";
  return os.str();
}

// Use as EXPECT_TRUE(same_graph(actual, expected)).
inline testing::AssertionResult same_graph(const ostrel::attributed_graph& actual,
                                           const ostrel::attributed_graph& expected) {
  // The graphs' own equality decides. The descriptions are built only when it fails, so comparing
  // large equal graphs costs no formatting, and the returned result carries both texts for
  // EXPECT_TRUE to print.
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "graphs differ\nactual:   " << describe(actual)
                                     << "\nexpected: " << describe(expected);
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_ATTRIBUTED_GRAPH_SAME_GRAPH_HPP
