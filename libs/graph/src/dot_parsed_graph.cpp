// The parse result's own bookkeeping: interning attribute names, the node
// index and the nodes' chains of attributes. The parser fills a parsed_graph
// through these; the replay (graphviz.cpp) reads it. Tested through
// tests/dot/build_target_graph_test.cpp and tests/dot/dot_parser_test.cpp.
#include <utility>

#include "parsed_graph.hpp"

namespace ostrel {
namespace read_graphviz_detail {

attribute_map::name_type parsed_graph::attribute_name(std::string_view name) {
  const std::uint64_t hash = name_index::hash_of(name);
  const auto name_of = [this](std::size_t number) { return attribute_names[number]; };
  const std::size_t found = attribute_index_.find(name, hash, name_of);
  if (found != name_index::npos) return found;
  attribute_names.push_back(name);
  attribute_index_.insert(hash, attribute_names.size() - 1);
  return attribute_names.size() - 1;
}

std::size_t parsed_graph::find_node(std::string_view name) const noexcept {
  const auto name_of = [this](std::size_t number) { return nodes[number].name; };
  return node_index_.find(name, name_index::hash_of(name), name_of);
}

std::size_t parsed_graph::add_node(std::string_view name, std::size_t defaults) {
  nodes.push_back(parsed_node{name, defaults, 0});
  node_index_.insert(name_index::hash_of(name), nodes.size() - 1);
  return nodes.size() - 1;
}

// The item goes in front of the node's chain; the replay lets the latest item
// of a name win over earlier ones and over the defaults.
void parsed_graph::put_node_attribute(std::size_t node, attribute_map::name_type name, std::string_view value) {
  node_items.push_back(node_attribute_item{name, value, nodes[node].last_item});
  nodes[node].last_item = node_items.size();
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
