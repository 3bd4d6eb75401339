// An ostrel.Graph as a NetworkX graph, built as add_nodes_from and
// add_edges_from would build it: either straight into the graph's own
// dicts (fill_networkx), or as the tuples those two methods take
// (networkx_parts), for a graph class whose containers are not plain dicts.
//
// What a reader's graph becomes: a vertex is a node named by its name with
// its attributes; an edge joins its ends' names. In a multigraph an edge with
// an id has that id as its key (as an int when it reads as one), and an edge
// without one the lowest unused integer key of its two ends; in a graph that
// is not a multigraph the id is the edge's "id" attribute unless it has one.
// A DOT graph's name and its edges' ports become the "name" graph attribute
// and "tailport" and "headport" edge attributes, as nx_agraph.read_dot gives
// them, unless attributes of those names are there.
// Tested by python/tests/test_networkx.py.
#ifndef OSTREL_PYTHON_NETWORKX_BUILD_HPP
#define OSTREL_PYTHON_NETWORKX_BUILD_HPP

#include <pybind11/pybind11.h>

#include "graph_handle.hpp"

namespace ostrel_python {

namespace py = pybind11;

// Adds g to the empty NetworkX graph nx_graph through its _node, _adj (and
// _pred) dicts and its graph dict.
void fill_networkx(const graph_handle& g, const py::object& nx_graph);

// (graph attributes, [(name, attributes)], edges): edges as [(source,
// target, key or None, attributes)] for a multigraph, as [(source, target,
// attributes)] otherwise.
py::tuple networkx_parts(const graph_handle& g, bool multigraph);

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_NETWORKX_BUILD_HPP
