// The parse result's own bookkeeping: interning attribute names, adding nodes
// and the nodes' chains of attributes, the scopes' graph attributes, the
// edges' ports. The parser fills a parsed_graph through these; the replay
// (graphviz.cpp) reads it. Tested through tests/dot/build_target_graph_test.cpp
// and tests/dot/dot_parser_test.cpp.
#include <utility>

#include "dot_parsed_graph.hpp"

namespace ostrel {
namespace read_graphviz_detail {

attribute_map::name_type parsed_graph::attribute_name(std::string_view name) {
  const std::uint64_t key = name_index::key_of(name);
  const std::size_t found = attribute_index_.find(name, key, [this](std::size_t number) { return attribute_names[number]; });
  if (found != name_index::npos) return found;
  attribute_names.push_back(name);
  attribute_index_.insert(name, key, attribute_names.size() - 1);
  return attribute_names.size() - 1;
}

std::size_t parsed_graph::add_node(std::string_view name, std::size_t defaults) {
  nodes.push_back(parsed_node(name, static_cast<record_number>(defaults)));
  return nodes.size() - 1;
}

// The item goes in front of the node's chain; the replay lets the latest item
// of a name win over earlier ones and over the defaults.
void parsed_graph::put_node_attribute(std::size_t node, attribute_map::name_type name, std::string_view value) {
  node_items.push_back(node_attribute_item{attribute_item(name, value), nodes[node].last_item});
  nodes[node].last_item = static_cast<record_number>(node_items.size());
}

attribute_map& parsed_graph::add_graph_attributes(std::string_view scope) {
  graph_attributes.push_back(scope_attributes{scope, attribute_map()});
  return graph_attributes.back().attributes;
}

// The root's entry, the one the replay asks for, is the first.
const attribute_map* parsed_graph::find_graph_attributes(std::string_view scope) const {
  for (std::size_t at = 0; at < graph_attributes.size(); ++at) {
    if (graph_attributes[at].scope == scope) return &graph_attributes[at].attributes;
  }
  return nullptr;
}

// The list is in edge order, so a binary search finds an edge's entry.
const edge_ports* find_edge_ports(const record_list<edge_ports>& ports, std::size_t edge) {
  std::size_t low = 0;
  std::size_t high = ports.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (ports[middle].edge < edge) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < ports.size() && ports[low].edge == edge ? &ports[low] : nullptr;
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
