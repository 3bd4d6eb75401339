// What a DOT text says beyond the calls of detail::graph::mutate_graph: the
// strict keyword and the graph's name, the ports of edge ends, and the
// subgraphs with their graph attributes, their nodes and the subgraphs
// opened in them. A caller's graph that also implements
// dot_structure_builder receives it; the DOT reader finds out once per read
// and records none of it for a graph that does not, whose calls are exactly
// those of mutate_graph alone. Tested by tests/attributed_graph/.
#ifndef OSTREL_GRAPH_DETAIL_DOT_STRUCTURE_HPP
#define OSTREL_GRAPH_DETAIL_DOT_STRUCTURE_HPP

#include <cstddef>
#include <string>
#include <vector>

#include "ostrel/config.hpp"

namespace ostrel {
namespace detail {
namespace graph {

// The port of an edge end as the text wrote it: what followed ":" (none, one
// part for a port name or a compass point, two for a name and a compass
// point or a parenthesised pair), and what followed "@".
struct dot_port {
  std::vector<std::string> location;
  std::string angle;

  bool empty() const { return location.empty() && angle.empty(); }
  friend bool operator==(const dot_port& a, const dot_port& b) {
    return a.location == b.location && a.angle == b.angle;
  }
  friend bool operator!=(const dot_port& a, const dot_port& b) { return !(a == b); }
};

// A text with an error makes none of these calls, as it makes none of
// mutate_graph's. Subgraphs are numbered from 1 in the order
// the text first opened them (0 is the root graph); a subgraph opened again
// by name is the same subgraph.
class OSTREL_SYMBOL_VISIBLE dot_structure_builder {
 public:
  virtual ~dot_structure_builder();
  // Once, before the first vertex. name is empty for a graph without one.
  virtual void put_graph_header(bool strict, const std::string& name) = 0;
  // For each edge an end of which has a port, during the replay of the
  // edges, after the edge's own attributes.
  virtual void put_edge_ports(const int& edge, const dot_port& source, const dot_port& target) = 0;
  // After the root graph's attributes, before finish_graph, for each
  // subgraph in number order: the subgraph itself (anonymous when
  // the text gave it no name: name is then the one the reader made for it),
  // then its graph attributes in name order, then its members, each once:
  // the nodes its statements name (edge ends included, as Graphviz counts
  // them), in name order, and the subgraphs its statements name or that
  // were first opened in it (as edge ends, say), itself aside, in number
  // order.
  virtual void add_subgraph(std::size_t subgraph, const std::string& name, bool anonymous) = 0;
  virtual void put_subgraph_attribute(std::size_t subgraph, const std::string& name,
                                      const std::string& value) = 0;
  virtual void add_subgraph_node(std::size_t subgraph, const std::string& node) = 0;
  virtual void add_subgraph_member(std::size_t subgraph, std::size_t member) = 0;
  // Last: the subgraphs of the root graph, in the same sense, in number order.
  virtual void add_root_member(std::size_t member) = 0;
};

inline dot_structure_builder::~dot_structure_builder() = default;

}  // namespace graph
}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_DOT_STRUCTURE_HPP
