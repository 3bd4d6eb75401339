// The DOT reader's parse result, and its replay into the caller's graph.
// Private to the library. Tested by tests/dot/build_target_graph_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_PARSED_GRAPH_HPP
#define OSTREL_LIBS_GRAPH_SRC_PARSED_GRAPH_HPP

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dot_attribute_map.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel {
namespace read_graphviz_detail {


// A node named in an edge statement, with the port the text attached to it.
struct node_ref {
  std::string node_name;
  const std::string* node_key = nullptr;   // node_name's key in parsed_graph::node_attributes
  std::string port_angle;                  // what followed "@"; empty when none
  std::vector<std::string> port_location;  // what followed ":"; zero, one or two parts
};

// An edge's attributes. The edges of one statement, and of statements that
// add nothing to their scope's defaults, carry equal attributes, so they share
// one immutable map rather than each holding a copy.
class shared_attributes {
 public:
  shared_attributes() = default;
  shared_attributes(attribute_map map) : map_(std::make_shared<const attribute_map>(std::move(map))) {}
  explicit shared_attributes(std::shared_ptr<const attribute_map> map) : map_(std::move(map)) {}

  const attribute_map& map() const noexcept { return map_ ? *map_ : empty_map(); }
  attribute_map::const_iterator begin() const noexcept { return map().begin(); }
  attribute_map::const_iterator end() const noexcept { return map().end(); }
  std::size_t size() const noexcept { return map().size(); }

 private:
  static const attribute_map& empty_map() noexcept {
    static const attribute_map empty;
    return empty;
  }

  std::shared_ptr<const attribute_map> map_;  // null for no attributes
};

// The ends of an edge as the text wrote them, ports included. The caller's
// graph is not told of ports, so an edge keeps them only when it has one.
struct edge_ports {
  node_ref source_end;
  node_ref target_end;
};

// An edge names its ends by their keys in parsed_graph::node_attributes, which
// stay where they are while the map lives, rather than holding copies.
struct parsed_edge {
  const std::string* source_name = nullptr;  // key of the source node
  const std::string* target_name = nullptr;  // key of the target node
  shared_attributes attributes;
  std::unique_ptr<const edge_ports> ports;   // null when neither end has a port
};

// Scope name of the root graph in graph_attributes.
inline constexpr const char* root_scope_name = "___root___";

struct parsed_graph {
  bool is_digraph = false;                               // the header said digraph
  bool is_strict = false;                                // the header began with strict
  std::map<std::string, attribute_map> node_attributes;  // every node named, with its attributes
  std::vector<parsed_edge> edge_list;                    // in recording order
  std::map<std::string, attribute_map> graph_attributes;  // per scope name
};

// Draws the next edge number of the process. The counter is unsigned 32-bit,
// advanced by one atomic fetch-and-add, and its value is handed out as int:
// numbers are distinct across any 2^32 consecutive draws and, after 2^31
// draws, continue with negative numbers instead of overflowing.
int draw_edge_number() noexcept;

// Replays a finished parse into the caller's graph: vertices in name order
// with their attributes, edges in recording order with theirs, the root
// graph's attributes, then finish_graph. Catches nothing.
void build_target_graph(const parsed_graph& parsed, detail::graph::mutate_graph& graph);

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_PARSED_GRAPH_HPP
