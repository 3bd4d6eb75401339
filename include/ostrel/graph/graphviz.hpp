// Reading DOT: the builder interface a caller implements, and the entry point.
// The namespace detail::graph is the one detail namespace callers name.
#ifndef OSTREL_GRAPH_GRAPHVIZ_HPP
#define OSTREL_GRAPH_GRAPHVIZ_HPP

#include <string>

#include "ostrel/any.hpp"
#include "ostrel/config.hpp"
#include "ostrel/graph/graph_errors.hpp"

namespace ostrel {
namespace detail {
namespace graph {

// The caller's graph, as the DOT reader builds it. Vertices are known by their
// names and edges by their numbers; every argument lives only for the call.
class OSTREL_SYMBOL_VISIBLE mutate_graph {
 public:
  virtual ~mutate_graph();
  virtual bool is_directed_graph() const = 0;
  virtual void add_vertex_by_name(const std::string& name) = 0;
  virtual void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) = 0;
  virtual void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) = 0;
  virtual void put_edge_attribute(const std::string& name, const int& edge, const std::string& value) = 0;
  virtual void put_graph_attribute(const std::string& name, const std::string& value) = 0;
  virtual void finish_graph() = 0;
};

inline mutate_graph::~mutate_graph() = default;

// Parses the whole DOT text and only then builds it in *graph (never null).
// Returns true; every failure is thrown, and a text with an error leaves the
// graph untouched.
OSTREL_API bool read_graphviz_new(const std::string& text, mutate_graph* graph);

}  // namespace graph
}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_GRAPHVIZ_HPP
