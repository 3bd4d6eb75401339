// The replay of a parsed DOT graph into the caller's graph: vertices in byte
// order of their names, edges in the order they were read with consecutive
// numbers, attributes over their defaults in name order, only the root's
// graph attributes; a builder that throws stops the replay.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dot_parsed_graph.hpp"
#include "support/recording_graph.hpp"

namespace {

using ostrel::read_graphviz_detail::attribute_map;
using ostrel::read_graphviz_detail::build_target_graph;
using ostrel::read_graphviz_detail::parsed_edge;
using ostrel::read_graphviz_detail::parsed_graph;
using ostrel_test::recording_graph;
using text_pairs = std::vector<std::pair<const char*, const char*>>;

// The pairs under their interned names; the texts are literals, which outlive g.
attribute_map map_of(parsed_graph& g, const text_pairs& pairs) {
  attribute_map map;
  for (const auto& pair : pairs) map.insert_or_assign(g.attribute_name(pair.first), pair.second);
  return map;
}

// Adds the pairs to g as one set and returns its number, by which a node names its defaults and an
// edge its attributes.
std::size_t attribute_set(parsed_graph& g, const text_pairs& pairs) { return g.attribute_sets.add(map_of(g, pairs)); }

// Without defaults the node gets the no_attributes marker instead of the number of an empty set.
// The result is the node's number, as put_node_attribute takes it.
std::size_t node(parsed_graph& g, const char* name, const text_pairs& defaults = {}) {
  return g.add_node(name, defaults.empty() ? parsed_graph::no_attributes : attribute_set(g, defaults));
}

// Searches from node 0 by name. The name must already have been added to g, since finding it is
// the only thing that ends the loop.
ostrel::read_graphviz_detail::record_number node_named(const parsed_graph& g, std::string_view name) {
  std::size_t number = 0;
  while (g.nodes[number].name() != name) ++number;
  return static_cast<ostrel::read_graphviz_detail::record_number>(number);
}

// An edge between two nodes already in g.
parsed_edge edge(parsed_graph& g, const char* s, const char* t, const text_pairs& attributes = {}) {
  parsed_edge e;
  e.source = node_named(g, s);
  e.target = node_named(g, t);
  if (!attributes.empty()) e.attributes = static_cast<ostrel::read_graphviz_detail::record_number>(attribute_set(g, attributes));
  return e;
}

// The lists returned here hold no is_directed_graph call, unlike those of the full reader: the
// replay itself does not ask the target for its directedness.
std::vector<std::string> replay(const parsed_graph& g) {
  recording_graph target;
  build_target_graph(g, target);
  return target.calls;
}

TEST(build_target_graph, empty_graph_only_finishes) {
  parsed_graph g;
  g.add_graph_attributes("___root___");
  EXPECT_EQ(replay(g), std::vector<std::string>{"finish_graph"});
}

// Names compare byte by byte as unsigned values: "10" comes before "9" because '1' is less than
// '9', and "B" (0x42) before "a" (0x61). The attributes of b are given as z, b and delivered as b,
// z.
TEST(build_target_graph, vertices_by_byte_order_with_their_attributes) {
  parsed_graph g;
  node(g, "b", {{"z", "1"}, {"b", "2"}});
  node(g, "a");
  node(g, "B");
  node(g, "9");
  node(g, "10");
  node(g, "\xc3\xa9");  // UTF-8 sorts after ASCII
  const std::vector<std::string> expected = {
      "add_vertex_by_name 10", "add_vertex_by_name 9", "add_vertex_by_name B", "add_vertex_by_name a",
      "add_vertex_by_name b",  "put_vertex_attribute b b 2", "put_vertex_attribute z b 1",
      "add_vertex_by_name \xc3\xa9", "finish_graph"};
  EXPECT_EQ(replay(g), expected);
}

// A node's own attributes are merged over the defaults it was given, in name
// order, the latest value of a name winning.
TEST(build_target_graph, own_attributes_override_defaults_in_name_order) {
  parsed_graph g;
  const std::size_t a = node(g, "a", {{"shape", "box"}, {"color", "red"}, {"Z", "0"}});
  const auto put = [&g, a](const char* name, const char* value) { g.put_node_attribute(a, g.attribute_name(name), value); };
  // color starts as red from the defaults, then becomes blue and finally green, and only green may
  // be delivered. B sorts before Z, and both before the lower-case names, again by byte value.
  put("color", "blue");
  put("label", "x");
  put("color", "green");
  put("B", "1");
  // Has a shape default like a's but none of a's own attributes, so a value put on one node must
  // not show up on another.
  node(g, "b", {{"shape", "box"}});
  const std::vector<std::string> expected = {
      "add_vertex_by_name a",          "put_vertex_attribute B a 1",       "put_vertex_attribute Z a 0",
      "put_vertex_attribute color a green", "put_vertex_attribute label a x", "put_vertex_attribute shape a box",
      "add_vertex_by_name b",          "put_vertex_attribute shape b box", "finish_graph"};
  EXPECT_EQ(replay(g), expected);
}

TEST(build_target_graph, edges_in_recording_order_with_consecutive_numbers) {
  parsed_graph g;
  node(g, "a");
  node(g, "b");
  node(g, "c");
  // Recorded before a to b although it would sort after it, so e0 shows that edges keep their
  // recording order while vertices are sorted.
  g.edge_list.push_back(edge(g, "b", "c", {{"w", "1"}, {"color", "red"}}));
  g.edge_list.push_back(edge(g, "a", "b"));
  ostrel::read_graphviz_detail::edge_ports ports;
  // Ties these ports to the second edge by its position in edge_list. The expected calls hold no
  // trace of them.
  ports.edge = 1;
  ports.source_end.port_location = {"p", "n"};
  ports.source_end.port_angle = "x";
  g.ports.push_back(ports);
  recording_graph target;
  build_target_graph(g, target);
  const std::vector<std::string> expected = {
      "add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c",
      "add_edge_by_number e0 b c", "put_edge_attribute color e0 red", "put_edge_attribute w e0 1",
      "add_edge_by_number e1 a b", "finish_graph"};
  EXPECT_EQ(target.calls, expected);
  ASSERT_EQ(target.edge_numbers.size(), 2u);
  // Only the difference is checked, as the numbers themselves depend on how many edges were
  // replayed earlier in the process.
  EXPECT_EQ(target.edge_numbers[1], target.edge_numbers[0] + 1);
}

// An edge statement's own attributes lie over its scope's defaults: the
// edges get both, in name order, the statement's value winning.
TEST(build_target_graph, edge_attributes_override_their_base_in_name_order) {
  parsed_graph g;
  node(g, "a");
  node(g, "b");
  const std::size_t defaults = attribute_set(g, {{"weight", "1"}, {"color", "red"}, {"arrowhead", "vee"}});
  parsed_edge first = edge(g, "a", "b");
  // The second argument to add is the set the new pairs lie over. The first edge thus takes blue
  // over the default red, adds label, and still gets arrowhead and weight from the defaults.
  first.attributes = static_cast<ostrel::read_graphviz_detail::record_number>(
      g.attribute_sets.add(map_of(g, {{"color", "blue"}, {"label", "x"}}), defaults));
  parsed_edge second = edge(g, "b", "a");
  // Uses the default set directly, so its red shows that laying another set over the defaults left
  // them as they were.
  second.attributes = static_cast<ostrel::read_graphviz_detail::record_number>(defaults);
  g.edge_list.push_back(std::move(first));
  g.edge_list.push_back(std::move(second));
  const std::vector<std::string> expected = {
      "add_vertex_by_name a",          "add_vertex_by_name b",           "add_edge_by_number e0 a b",
      "put_edge_attribute arrowhead e0 vee", "put_edge_attribute color e0 blue", "put_edge_attribute label e0 x",
      "put_edge_attribute weight e0 1", "add_edge_by_number e1 b a",      "put_edge_attribute arrowhead e1 vee",
      "put_edge_attribute color e1 red", "put_edge_attribute weight e1 1", "finish_graph"};
  EXPECT_EQ(replay(g), expected);
}

TEST(build_target_graph, numbers_continue_across_calls) {
  parsed_graph g;
  node(g, "a");
  // Three equal loops are all replayed, so the first call uses up three numbers: if it starts at
  // n, the second call starts at n + 3.
  for (int i = 0; i < 3; ++i) g.edge_list.push_back(edge(g, "a", "a"));
  recording_graph first, second;
  build_target_graph(g, first);
  build_target_graph(g, second);
  EXPECT_EQ(second.edge_numbers.front(), first.edge_numbers.front() + 3);
}

TEST(build_target_graph, only_root_graph_attributes_are_passed) {
  parsed_graph g;
  // The entry for s is made before the root's, so the root has to be found by its scope name and
  // not by being first.
  g.add_graph_attributes("s") = map_of(g, {{"color", "red"}});
  g.add_graph_attributes("___root___") = map_of(g, {{"x", "1"}, {"a", "2"}});
  const std::vector<std::string> expected = {"put_graph_attribute a 2", "put_graph_attribute x 1", "finish_graph"};
  EXPECT_EQ(replay(g), expected);
}

TEST(build_target_graph, a_throwing_builder_stops_the_replay_and_consumes_the_number) {
  parsed_graph g;
  node(g, "a");
  node(g, "b");
  g.edge_list.push_back(edge(g, "a", "b"));
  g.edge_list.push_back(edge(g, "b", "a"));
  recording_graph target;
  // Calls count from 0 here: the vertices are 0 and 1, the first edge is 2, the second is 3.
  target.throw_on_call = 3;  // the second add_edge_by_number
  EXPECT_THROW(build_target_graph(g, target), ostrel_test::builder_failure);
  const std::vector<std::string> expected = {"add_vertex_by_name a", "add_vertex_by_name b",
                                             "add_edge_by_number e0 a b"};
  EXPECT_EQ(target.calls, expected);
  ASSERT_EQ(target.edge_numbers.size(), 2u);  // the refused call saw its number

  recording_graph next;
  build_target_graph(g, next);
  // A refused number is not handed out again: with the edges numbered n and n + 1, the next replay
  // starts at n + 2.
  EXPECT_EQ(next.edge_numbers.front(), target.edge_numbers[1] + 1);
}

}  // namespace
