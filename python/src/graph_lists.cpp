// An ostrel.Graph's contents as Python lists, and back (see graph_lists.hpp).
#include "graph_lists.hpp"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/graph/write_graphml.hpp"
#include "values.hpp"

namespace ostrel_python {
namespace {

using ostrel::attributed_edge;
using ostrel::attributed_graph;
using ostrel::attributed_vertex;

// Stores each item of a dict of attributes through set(name, value, type).
template <class Set>
void store_attributes(const py::handle& attributes, const char* holder, Set set) {
  // A dict is walked as it is; any other object first goes through Python's dict(), so a list of
  // pairs works too and what dict() refuses raises.
  for (const auto& item : py::dict(py::reinterpret_borrow<py::object>(attributes))) {
    if (!PyUnicode_Check(item.first.ptr()))
      throw py::type_error(std::string("attribute names must be str (") + holder + ")");
    const typed_text value = text_of_value(item.second, holder);
    set(encoded(item.first), value.value, value.type);
  }
}

// Turns a Python edge end into a checked index, so that add_edge gets only existing vertices: with
// 3 nodes, 2 passes and 3 raises IndexError. A negative number already fails in the cast, since
// the target type is unsigned.
std::size_t vertex_index(const py::handle& index, std::size_t vertex_count) {
  const std::size_t v = index.cast<std::size_t>();
  if (v >= vertex_count) throw py::index_error("edge end names no node");
  return v;
}

}  // namespace

py::list node_list(const graph_handle& g) {
  object_cache cache;
  // The list is created at its full length with empty slots, so the loop must fill each one before
  // Python sees it.
  py::list nodes(g.graph.vertices().size());
  std::size_t i = 0;
  for (const attributed_vertex& v : g.graph.vertices())
    nodes[i++] = py::make_tuple(decoded(v.name), attribute_dict(v.attributes, cache));
  return nodes;
}

py::list edge_list(const graph_handle& g) {
  object_cache cache;
  // Each name is decoded once, and edges then share the string objects: a node with 100 edges
  // costs one decoding, not 100. The vector is indexed by vertex, as e.source and e.target are.
  std::vector<py::str> vertex_names;
  vertex_names.reserve(g.graph.vertices().size());
  for (const attributed_vertex& v : g.graph.vertices()) vertex_names.push_back(decoded(v.name));
  py::list edges(g.graph.edges().size());
  std::size_t i = 0;
  for (const attributed_edge& e : g.graph.edges())
    edges[i++] = py::make_tuple(vertex_names[e.source], vertex_names[e.target], decoded(e.id),
                                attribute_dict(e.attributes, cache));
  return edges;
}

py::dict graph_attribute_dict(const graph_handle& g) {
  object_cache cache;
  return attribute_dict(g.graph.graph_attributes(), cache);
}

py::list subgraph_list(const graph_handle& g) {
  object_cache cache;
  const std::vector<attributed_vertex>& vertices = g.graph.vertices();
  py::list subgraphs;
  // Subgraphs are appended in stored order, so a nested index n is also a position in the returned
  // list and may point to an entry appended later.
  for (const ostrel::subgraph& s : g.graph.structure().subgraphs) {
    py::list members;
    for (std::size_t v : s.vertices) members.append(cache.name(vertices[v].name));
    py::list nested;
    for (std::size_t n : s.subgraphs) nested.append(n);
    subgraphs.append(py::make_tuple(decoded(s.name), attribute_dict(s.attributes, cache), members, nested));
  }
  return subgraphs;
}

py::str port_text(const ostrel::port& p) { return decoded(ostrel::writer_detail::graphml_port_text(p)); }

// Slot i belongs to the same edge as slot i of edge_list, because both walk edges() in order; a
// caller can pair the two lists by position.
py::list edge_port_list(const graph_handle& g) {
  py::list ports(g.graph.edges().size());
  std::size_t i = 0;
  for (const attributed_edge& e : g.graph.edges())
    ports[i++] = py::make_tuple(port_text(e.source_port), port_text(e.target_port));
  return ports;
}

bool has_parallel_edges(const graph_handle& g) {
  std::set<std::pair<std::size_t, std::size_t>> joined;
  for (const attributed_edge& e : g.graph.edges()) {
    std::pair<std::size_t, std::size_t> ends(e.source, e.target);
    // Undirected ends are put in ascending order, so 3-1 and 1-3 both become (1, 3) and count as
    // parallel. In a directed graph they stay two different pairs. A second self-loop on a node
    // counts as parallel in either case.
    if (!g.graph.directed() && ends.second < ends.first) std::swap(ends.first, ends.second);
    if (!joined.insert(ends).second) return true;
  }
  return false;
}

std::shared_ptr<graph_handle> graph_from_lists(bool directed, const py::dict& graph_attributes,
                                               const py::list& nodes, const py::list& edges) {
  // The handle owns the graph from the start, so an exception from a bad item further down frees
  // the half-built graph. Its format stays none, the default.
  auto handle = std::make_shared<graph_handle>(attributed_graph(directed));
  attributed_graph& g = handle->graph;
  store_attributes(graph_attributes, "graph attribute",
                   [&g](const std::string& name, const std::string& value, const std::string& type) {
                     g.set_graph_attribute(name, value, type);
                   });
  // Nodes must all be added before the first edge, since vertex_index checks edge ends against the
  // vertices present by then.
  for (const py::handle& node : nodes) {
    const py::tuple item(py::reinterpret_borrow<py::object>(node));
    const std::size_t v = g.add_vertex(encoded(item[0]));
    store_attributes(item[1], "node attribute",
                     [&g, v](const std::string& name, const std::string& value, const std::string& type) {
                       g.set_vertex_attribute(v, name, value, type);
                     });
  }
  for (const py::handle& edge : edges) {
    const py::tuple item(py::reinterpret_borrow<py::object>(edge));
    // The ends are vertex indices, not names. Of the pair add_edge returns, only the first part is
    // kept, the edge's index, which the id and attributes below are stored under.
    const std::size_t e = g.add_edge(vertex_index(item[0], g.vertices().size()),
                                     vertex_index(item[1], g.vertices().size())).first;
    g.set_edge_id(e, encoded(item[2]));
    store_attributes(item[3], "edge attribute",
                     [&g, e](const std::string& name, const std::string& value, const std::string& type) {
                       g.set_edge_attribute(e, name, value, type);
                     });
  }
  return handle;
}

}  // namespace ostrel_python
