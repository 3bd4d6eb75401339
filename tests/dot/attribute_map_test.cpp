// The DOT parser's attribute map: whatever order attributes are stored in,
// and however long the list, it reads back sorted by name as an ordered map
// would, a later store of a name winning over an earlier or copied one.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "dot_attribute_map.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/recording_graph.hpp"

namespace {

using ostrel::read_graphviz_detail::attribute_map;

using name_type = attribute_map::name_type;

std::map<name_type, std::string> contents(const attribute_map& m) {
  std::map<name_type, std::string> items;
  for (const auto& item : m) items.emplace(item.name(), std::string(item.value()));
  return items;
}

// Random stores, reads in between, checked against std::map after every step.
TEST(dot_attribute_map, agrees_with_an_ordered_map_in_any_store_order) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    attribute_map m;
    std::map<name_type, std::string> expected;
    const int stores = 1 + static_cast<int>(rng() % 400);
    const int names = 1 + static_cast<int>(rng() % 300);
    std::vector<std::string> values;  // the map holds views of them
    values.reserve(static_cast<std::size_t>(stores));
    for (int k = 0; k < stores; ++k) {
      const name_type name = rng() % static_cast<name_type>(names);
      values.push_back(std::to_string(k));
      m.insert_or_assign(name, values.back());
      expected[name] = values.back();
      if (rng() % 16 == 0) {
        ASSERT_EQ(contents(m), expected) << "round " << round << " store " << k;
        const name_type probe = rng() % static_cast<name_type>(names);
        ASSERT_EQ(m.find(probe) == m.end(), expected.count(probe) == 0);
      }
    }
    ASSERT_EQ(contents(m), expected) << "round " << round;
    ASSERT_EQ(m.size(), expected.size());
  }
}

// An edge statement's list is stored over a copy of its scope's defaults.
TEST(dot_attribute_map, later_stores_win_over_a_copied_map) {
  const attribute_map defaults{{1, "1"}, {0, "1"}, {2, "1"}};
  attribute_map own = defaults;
  own.insert_or_assign(2, "2");
  own.insert_or_assign(0, "2");
  own.insert_or_assign(0, "3");
  const std::map<name_type, std::string> expected{{0, "3"}, {1, "1"}, {2, "2"}};
  EXPECT_EQ(contents(own), expected);
  EXPECT_EQ(contents(defaults), (std::map<name_type, std::string>{{0, "1"}, {1, "1"}, {2, "1"}}));
}

// Many attributes in descending order on one node: read in O(n log n) and
// delivered sorted, the last value of a repeated name winning.
TEST(dot_attribute_map, long_reversed_attribute_list_reads_sorted) {
  const int count = 40000;
  std::string text = "graph { a [";
  for (int k = count; k > 0; --k) text += "x" + std::to_string(k) + "=" + std::to_string(k) + " ";
  text += "x7=last] }";
  ostrel_test::recording_graph g;
  ASSERT_TRUE(ostrel::detail::graph::read_graphviz_new(text, &g));
  ASSERT_EQ(g.calls.size(), static_cast<std::size_t>(count) + 3);  // is_directed, vertex, attributes, finish
  EXPECT_EQ(g.calls[2], "put_vertex_attribute x1 a 1");
  EXPECT_EQ(g.calls[3], "put_vertex_attribute x10 a 10");
  std::vector<std::string> sevens;
  for (const auto& call : g.calls)
    if (call.rfind("put_vertex_attribute x7 ", 0) == 0) sevens.push_back(call);
  EXPECT_EQ(sevens, std::vector<std::string>{"put_vertex_attribute x7 a last"});
}

// The same list on an edge, whose attributes are kept as one set: a set this
// long is stored apart from the short ones, and must come back whole.
TEST(dot_attribute_map, long_edge_attribute_list_reads_sorted) {
  const int count = 40000;
  std::string text = "graph { a -- b [";
  for (int k = count; k > 0; --k) text += "x" + std::to_string(k) + "=" + std::to_string(k) + " ";
  text += "x7=last]; b -- a [y=1] }";
  ostrel_test::recording_graph g;
  ASSERT_TRUE(ostrel::detail::graph::read_graphviz_new(text, &g));
  ASSERT_EQ(g.calls.size(), static_cast<std::size_t>(count) + 7);  // is_directed, 2 vertices, 2 edges, y, finish
  EXPECT_EQ(g.calls[4], "put_edge_attribute x1 e0 1");
  EXPECT_EQ(g.calls[5], "put_edge_attribute x10 e0 10");
  EXPECT_EQ(g.calls[3 + count], "put_edge_attribute x9999 e0 9999");
  EXPECT_EQ(g.calls[4 + count], "add_edge_by_number e1 b a");
  EXPECT_EQ(g.calls[5 + count], "put_edge_attribute y e1 1");
  std::vector<std::string> sevens;
  for (const auto& call : g.calls)
    if (call.rfind("put_edge_attribute x7 ", 0) == 0) sevens.push_back(call);
  EXPECT_EQ(sevens, std::vector<std::string>{"put_edge_attribute x7 e0 last"});
}

}  // namespace
