// An ostrel.Graph as a NetworkX graph (see networkx_build.hpp). The direct
// fill repeats, step for step, what add_nodes_from and add_edges_from do with
// plain dicts: a node seen again updates its dict; a repeated edge updates
// its data (a multigraph's, that of its key); both directions of an
// undirected edge share one data dict, or one key dict in a multigraph.
#include "networkx_build.hpp"

#include <Python.h>

#include <cstddef>
#include <string>
#include <vector>

#include "graph_lists.hpp"
#include "values.hpp"

namespace ostrel_python {
namespace {

using ostrel::attributed_edge;
using ostrel::attributed_graph;
using ostrel::attributed_vertex;

// d[key], borrowed; null when absent.
PyObject* item_of(PyObject* d, PyObject* key) {
  PyObject* item = PyDict_GetItemWithError(d, key);
  if (item == nullptr && PyErr_Occurred()) throw py::error_already_set();
  return item;
}

void set_item(PyObject* d, PyObject* key, PyObject* value) {
  if (PyDict_SetItem(d, key, value) != 0) throw py::error_already_set();
}

void update(PyObject* d, PyObject* other) {
  if (PyDict_Update(d, other) != 0) throw py::error_already_set();
}

// The key an edge's id gives it in a multigraph: the integer it reads as, as
// networkx.read_graphml takes it, else the id; None without an id.
py::object edge_key(const std::string& id) {
  if (id.empty()) return py::none();
  const ostrel::typed_value number = ostrel::typed_value_of(id, ostrel::value_kind::integer);
  if (number.parsed) return py::int_(number.integer);
  return decoded(id);
}

// The lowest integer key from the count up that keydict does not hold yet.
py::object unused_key(PyObject* keydict) {
  for (Py_ssize_t key = PyDict_Size(keydict);; ++key) {
    py::int_ candidate(key);
    if (item_of(keydict, candidate.ptr()) == nullptr) return std::move(candidate);
  }
}

// Sets data[name] to value unless data has that name.
void add_if_absent(py::dict& data, const char* name, const py::handle& value) {
  const py::str key(name);
  if (!data.contains(key)) data[key] = value;
}

// The edge's data as the graph stores it: its attributes; in a graph that is
// not a multigraph its id under "id"; for DOT its ports as tailport and
// headport, as networkx.nx_agraph.read_dot gives them; each unless an
// attribute has that name.
py::dict edge_data(const graph_handle& g, const attributed_edge& e, bool multigraph, object_cache& cache) {
  py::dict data = attribute_dict(e.attributes, cache);
  if (!multigraph && !e.id.empty()) add_if_absent(data, "id", decoded(e.id));
  if (g.format == source_format::dot) {
    if (!e.source_port.empty()) add_if_absent(data, "tailport", port_text(e.source_port));
    if (!e.target_port.empty()) add_if_absent(data, "headport", port_text(e.target_port));
  }
  return data;
}

// The graph's attributes, and a DOT graph's name under "name", as
// networkx.nx_agraph.read_dot gives it, unless an attribute has that name.
py::dict graph_data(const graph_handle& g, object_cache& cache) {
  py::dict data = attribute_dict(g.graph.graph_attributes(), cache);
  if (g.format == source_format::dot && !g.graph.structure().name.empty())
    add_if_absent(data, "name", decoded(g.graph.structure().name));
  return data;
}

class networkx_filler {
 public:
  explicit networkx_filler(const py::object& nx_graph)
      : directed_(nx_graph.attr("is_directed")().cast<bool>()),
        multigraph_(nx_graph.attr("is_multigraph")().cast<bool>()),
        node_(nx_graph.attr("_node")),
        adj_(nx_graph.attr("_adj")),
        pred_(directed_ ? py::object(nx_graph.attr("_pred")) : adj_) {
    if (!PyDict_Check(node_.ptr()) || !PyDict_Check(adj_.ptr()) || !PyDict_Check(pred_.ptr()))
      throw py::type_error("fill_networkx takes a graph of NetworkX's own classes, whose containers are dicts");
  }

  void add_node(PyObject* name, const py::dict& attributes) {
    PyObject* existing = item_of(node_.ptr(), name);
    if (existing != nullptr) {
      update(existing, attributes.ptr());
      return;
    }
    set_item(node_.ptr(), name, attributes.ptr());
    set_item(adj_.ptr(), name, py::dict().ptr());
    if (directed_) set_item(pred_.ptr(), name, py::dict().ptr());
  }

  void add_edge(PyObject* u, PyObject* v, const py::object& key, const py::dict& data) {
    PyObject* neighbours = neighbours_of(adj_.ptr(), u);
    PyObject* stored = item_of(neighbours, v);
    if (!multigraph_) {
      if (stored != nullptr) return update(stored, data.ptr());
      return link(neighbours, u, v, data.ptr());
    }
    if (stored == nullptr) {
      py::dict keydict;
      keydict[key.is_none() ? py::int_(0) : key] = data;
      return link(neighbours, u, v, keydict.ptr());
    }
    const py::object k = key.is_none() ? unused_key(stored) : key;
    PyObject* same_key = item_of(stored, k.ptr());
    if (same_key != nullptr) return update(same_key, data.ptr());
    set_item(stored, k.ptr(), data.ptr());
  }

  bool multigraph() const { return multigraph_; }

 private:
  // Stores the edge's value (data or key dict) under u -> v and v <- u.
  void link(PyObject* neighbours, PyObject* u, PyObject* v, PyObject* value) {
    set_item(neighbours, v, value);
    set_item(neighbours_of(pred_.ptr(), v), u, value);
  }

  // The inner dict of a node, which add_node made; a graph changed in
  // between may have lost it.
  static PyObject* neighbours_of(PyObject* outer, PyObject* node) {
    PyObject* inner = item_of(outer, node);
    if (inner == nullptr || !PyDict_Check(inner)) throw py::key_error("a node of an edge is missing from the graph");
    return inner;
  }

  bool directed_;
  bool multigraph_;
  py::object node_;  // name to attribute dict
  py::object adj_;   // name to neighbour dict (successors when directed)
  py::object pred_;  // name to predecessor dict; adj_ itself when undirected
};

std::vector<py::object> vertex_names(const attributed_graph& g) {
  std::vector<py::object> names;
  names.reserve(g.vertices().size());
  for (const attributed_vertex& v : g.vertices()) names.push_back(decoded(v.name));
  return names;
}

}  // namespace

void fill_networkx(const graph_handle& g, const py::object& nx_graph) {
  networkx_filler filler(nx_graph);
  object_cache cache;
  const std::vector<py::object> vertices = vertex_names(g.graph);
  nx_graph.attr("graph").attr("update")(graph_data(g, cache));
  for (std::size_t v = 0; v < vertices.size(); ++v)
    filler.add_node(vertices[v].ptr(), attribute_dict(g.graph.vertices()[v].attributes, cache));
  const py::object no_key = py::none();
  for (const attributed_edge& e : g.graph.edges())
    filler.add_edge(vertices[e.source].ptr(), vertices[e.target].ptr(),
                    filler.multigraph() ? edge_key(e.id) : no_key, edge_data(g, e, filler.multigraph(), cache));
}

py::tuple networkx_parts(const graph_handle& g, bool multigraph) {
  object_cache cache;
  const std::vector<py::object> vertices = vertex_names(g.graph);
  py::list nodes(vertices.size());
  for (std::size_t v = 0; v < vertices.size(); ++v)
    nodes[v] = py::make_tuple(vertices[v], attribute_dict(g.graph.vertices()[v].attributes, cache));
  py::list edges(g.graph.edges().size());
  std::size_t i = 0;
  for (const attributed_edge& e : g.graph.edges()) {
    const py::object& u = vertices[e.source];
    const py::object& v = vertices[e.target];
    py::dict data = edge_data(g, e, multigraph, cache);
    edges[i++] = multigraph ? py::make_tuple(u, v, edge_key(e.id), data) : py::make_tuple(u, v, data);
  }
  return py::make_tuple(graph_data(g, cache), nodes, edges);
}

}  // namespace ostrel_python
