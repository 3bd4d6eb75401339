// Reading GraphML: the builder interface a caller implements, and the entry point.
#ifndef OSTREL_GRAPH_GRAPHML_HPP
#define OSTREL_GRAPH_GRAPHML_HPP

#include <istream>
#include <string>
#include <utility>

#include "ostrel/any.hpp"
#include "ostrel/config.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"

namespace ostrel {

// The caller's graph, as the GraphML reader builds it. Vertices and edges are
// known to the reader only by the descriptors that create_vertex and
// create_edge return; it hands copies of them back by value.
class OSTREL_SYMBOL_VISIBLE mutate_graph {
 public:
  virtual ~mutate_graph();
  virtual bool is_directed_graph() const = 0;
  virtual any create_vertex() = 0;
  // The bool is false when the graph refused the edge.
  virtual std::pair<any, bool> create_edge(any source, any target) = 0;
  virtual void put_graph_property(const std::string& name, const std::string& value,
                                  const std::string& value_type) = 0;
  virtual void put_vertex_property(const std::string& name, any vertex, const std::string& value,
                                   const std::string& value_type) = 0;
  virtual void put_edge_property(const std::string& name, any edge, const std::string& value,
                                 const std::string& value_type) = 0;
};

inline mutate_graph::~mutate_graph() = default;

// Reads the GraphML document of `in` into `g`: the top-level graph number
// `desired_idx` (0 is the first), or every top-level graph when all bits are set.
OSTREL_API void read_graphml(std::istream& in, mutate_graph& g, unsigned long long desired_idx);

}  // namespace ostrel

#endif  // OSTREL_GRAPH_GRAPHML_HPP
