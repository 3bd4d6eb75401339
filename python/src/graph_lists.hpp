// An ostrel.Graph's contents as Python lists and dicts, and a graph built
// from such lists (what from_networkx hands over). Tested by python/tests/.
#ifndef OSTREL_PYTHON_GRAPH_LISTS_HPP
#define OSTREL_PYTHON_GRAPH_LISTS_HPP

#include <pybind11/pybind11.h>

#include <memory>

#include "graph_handle.hpp"

namespace ostrel_python {

namespace py = pybind11;

// [(name, attributes)], in vertex order.
py::list node_list(const graph_handle& g);

// [(source name, target name, id, attributes)], in edge order.
py::list edge_list(const graph_handle& g);

py::dict graph_attribute_dict(const graph_handle& g);

// [(name, attributes, node names, subgraph indices)]: the DOT subgraphs in
// the order the text first opened them, each naming those opened in it by
// their indices in this list.
py::list subgraph_list(const graph_handle& g);

// [(source port, target port)], in edge order, as port_text gives them.
py::list edge_port_list(const graph_handle& g);

// The text of a port as GraphML writes it ("" for none): the parts of its
// location joined by ":", then "@" and the angle when it has one.
py::str port_text(const ostrel::port& p);

// Whether two edges join the same ends (either way round when undirected).
bool has_parallel_edges(const graph_handle& g);

// nodes: [(name, attributes)]; edges: [(source index, target index, id,
// attributes)]. Names, ids and attribute names are str; values are typed by
// text_of_value.
std::shared_ptr<graph_handle> graph_from_lists(bool directed, const py::dict& graph_attributes,
                                               const py::list& nodes, const py::list& edges);

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_GRAPH_LISTS_HPP
