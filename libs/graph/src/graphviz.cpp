// The DOT road's entry point and output side: read_graphviz_new, the
// process-wide edge counter and the replay of a parse result into the
// caller's graph. Tested by tests/dot/build_target_graph_test.cpp and
// tests/dot/read_graphviz_test.cpp.
#include <atomic>
#include <cstdint>

#include "dot_parser.hpp"
#include "parsed_graph.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {
std::atomic<std::uint32_t> next_edge_number{0};
}  // namespace

int draw_edge_number() noexcept {
  const std::uint32_t drawn = next_edge_number.fetch_add(1, std::memory_order_relaxed);
  // Two's-complement reinterpretation, defined for every value since C++20 and
  // by every compiler this library supports before that.
  return static_cast<int>(drawn);
}

void build_target_graph(const parsed_graph& parsed, detail::graph::mutate_graph& graph) {
  for (const auto& node : parsed.node_attributes) {
    graph.add_vertex_by_name(node.first);
    for (const auto& attribute : node.second) graph.put_vertex_attribute(attribute.first, node.first, attribute.second);
  }
  for (const parsed_edge& edge : parsed.edge_list) {
    const int number = draw_edge_number();
    graph.add_edge_by_number(number, *edge.source_name, *edge.target_name);
    for (const auto& attribute : edge.attributes) graph.put_edge_attribute(attribute.first, number, attribute.second);
  }
  const auto root = parsed.graph_attributes.find(root_scope_name);
  if (root != parsed.graph_attributes.end()) {
    for (const auto& attribute : root->second) graph.put_graph_attribute(attribute.first, attribute.second);
  }
  graph.finish_graph();
}

}  // namespace read_graphviz_detail

namespace detail {
namespace graph {

// The whole text is parsed before the caller's graph hears of it, so a text
// with an error anywhere leaves the graph as it was.
bool read_graphviz_new(const std::string& text, mutate_graph* graph) {
  const bool directed = graph->is_directed_graph();
  read_graphviz_detail::parsed_graph parsed;
  read_graphviz_detail::parse_dot_text(text, parsed, directed);
  read_graphviz_detail::build_target_graph(parsed, *graph);
  return true;
}

}  // namespace graph
}  // namespace detail
}  // namespace ostrel
