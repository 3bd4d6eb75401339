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

std::map<std::string, std::string> contents(const attribute_map& m) { return {m.begin(), m.end()}; }

// Random stores, reads in between, checked against std::map after every step.
TEST(dot_attribute_map, agrees_with_an_ordered_map_in_any_store_order) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    attribute_map m;
    std::map<std::string, std::string> expected;
    const int stores = 1 + static_cast<int>(rng() % 400);
    const int names = 1 + static_cast<int>(rng() % 300);
    for (int k = 0; k < stores; ++k) {
      const std::string name = "n" + std::to_string(rng() % names);
      const std::string value = std::to_string(k);
      m.insert_or_assign(name, value);
      expected[name] = value;
      if (rng() % 16 == 0) {
        ASSERT_EQ(contents(m), expected) << "round " << round << " store " << k;
        const auto probe = "n" + std::to_string(rng() % names);
        ASSERT_EQ(m.find(probe) == m.end(), expected.count(probe) == 0);
      }
    }
    ASSERT_EQ(contents(m), expected) << "round " << round;
    ASSERT_EQ(m.size(), expected.size());
  }
}

TEST(dot_attribute_map, assign_all_lets_later_values_win) {
  attribute_map base{{"b", "1"}, {"a", "1"}, {"c", "1"}};
  attribute_map later;
  later.insert_or_assign("c", "2");
  later.insert_or_assign("a", "2");
  later.insert_or_assign("a", "3");
  base.assign_all(std::move(later));
  const std::map<std::string, std::string> expected{{"a", "3"}, {"b", "1"}, {"c", "2"}};
  EXPECT_EQ(contents(base), expected);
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

}  // namespace
