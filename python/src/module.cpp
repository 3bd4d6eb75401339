// ostrel._core: the extension module under the ostrel package. It holds the
// ready-made graph as ostrel.Graph and the read, write and NetworkX
// conversions; the Python layer in ostrel/__init__.py turns sources and
// targets (paths, files, bytes, text) into the bytes these take and give.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <memory>
#include <string>

#include "errors.hpp"
#include "graph_handle.hpp"
#include "graph_lists.hpp"
#include "networkx_build.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "read_graphs.hpp"
#include "values.hpp"

#ifndef OSTREL_VERSION
#error "OSTREL_VERSION must name the library's version"
#endif

namespace py = pybind11;
using ostrel_python::graph_handle;
using ostrel_python::source_format;

namespace {

// Gives the Python name of a format. The null pointer returned for none reaches Python as None,
// which is how pybind11 converts a null C string.
const char* format_name(source_format format) {
  switch (format) {
    case source_format::dot:
      return "dot";
    case source_format::graphml:
      return "graphml";
    case source_format::none:
      break;
  }
  return nullptr;
}

// The writer's text as bytes; the graph is only read, so other threads may read it too.
template <class Write>
py::bytes written(const graph_handle& g, Write write) {
  // Declared outside the block so that the text outlives it: the writer runs with the GIL
  // released, while the bytes object may only be made once the block's end has taken the GIL back.
  // If the writer throws, leaving the block takes it back too, before the error is translated.
  std::string text;
  {
    py::gil_scoped_release unlocked;
    text = write(g.graph);
  }
  return py::bytes(text);
}

// Binds graph_handle with shared_ptr as its holder, matching the shared_ptr that graph_from_lists
// returns, so Python and C++ share ownership of one handle. No init is bound, so calling Graph()
// from Python raises TypeError; instances come from the module's functions.
void define_graph(py::module_& m) {
  py::class_<graph_handle, std::shared_ptr<graph_handle>>(m, "Graph", R"doc(
A graph as ostrel's readers deliver it: nodes and edges in reading order, with
their attributes. Build one with read_dot, read_graphml or from_networkx.)doc")
      .def_property_readonly(
          "directed", [](const graph_handle& g) { return g.graph.directed(); }, "Whether the graph is directed.")
      .def_property_readonly(
          "source_format", [](const graph_handle& g) { return format_name(g.format); },
          "\"dot\" or \"graphml\" for a graph that was read, None for one built from Python.")
      .def_property_readonly(
          "strict", [](const graph_handle& g) { return g.graph.structure().strict; },
          "Whether a DOT graph's header says strict.")
      .def_property_readonly(
          "name", [](const graph_handle& g) { return ostrel_python::decoded(g.graph.structure().name); },
          "The DOT graph's name or the GraphML graph's id; \"\" when it has none.")
      .def_property_readonly(
          "root_subgraphs",
          [](const graph_handle& g) {
            // A fresh list is built on each access, so changing it in Python leaves the graph as
            // it was.
            py::list roots;
            for (std::size_t s : g.graph.structure().root_subgraphs) roots.append(s);
            return roots;
          },
          "The indices in subgraphs() of the subgraphs the root graph holds.")
      .def("__len__", [](const graph_handle& g) { return g.graph.vertices().size(); })
      .def(
          "number_of_nodes", [](const graph_handle& g) { return g.graph.vertices().size(); },
          "The number of nodes.")
      .def(
          "number_of_edges", [](const graph_handle& g) { return g.graph.edges().size(); },
          "The number of edges, parallel edges each counted.")
      .def("nodes", &ostrel_python::node_list, R"doc(
A new list of (name, attributes) pairs, in reading order. For GraphML the name
is the node id.)doc")
      .def("edges", &ostrel_python::edge_list, R"doc(
A new list of (source, target, id, attributes) tuples, in reading order; source
and target are node names, id is the GraphML edge id or "".)doc")
      .def("edge_ports", &ostrel_python::edge_port_list, R"doc(
A new list of (source port, target port) pairs, in edge order: a DOT port as
"name", "name:compass" or "compass" (with "@angle" where one is given), a
GraphML sourceport or targetport; "" for an end without one.)doc")
      .def("subgraphs", &ostrel_python::subgraph_list, R"doc(
A new list of the DOT subgraphs, in the order the text first opened them, as
(name, attributes, node names, subgraph indices) tuples; the indices point
into this list, at the subgraphs opened in this one.)doc")
      .def("graph_attributes", &ostrel_python::graph_attribute_dict, "A new dict of the graph's attributes.")
      .def("has_parallel_edges", &ostrel_python::has_parallel_edges, R"doc(
Whether two edges join the same two nodes (in either direction when the graph
is undirected).)doc")
      .def(
          "__eq__", [](const graph_handle& a, const graph_handle& b) { return a.graph == b.graph; },
          py::is_operator())
      .def("__repr__", [](const graph_handle& g) {
        // For a directed graph with 3 nodes and 2 edges this gives "<ostrel.Graph directed, 3
        // nodes, 2 edges>".
        return std::string("<ostrel.Graph ") + (g.graph.directed() ? "directed" : "undirected") + ", " +
               std::to_string(g.graph.vertices().size()) + " nodes, " + std::to_string(g.graph.edges().size()) +
               " edges>";
      });
}

}  // namespace

// The name _core must match the file name of the built extension, because Python derives the init
// function it looks up from it.
PYBIND11_MODULE(_core, m) {
  m.doc() = "ostrel's DOT and GraphML readers and writers; use the ostrel package, not this module.";
  m.attr("__version__") = OSTREL_VERSION;
  // The largest unsigned long long, with every bit set: 18446744073709551615 where the type has 64
  // bits.
  m.attr("all_graphs") = ~0ULL;
  // Registered before any function is bound, so no call can throw a library error that has no
  // translation yet. Errors that translate rethrows go on to pybind11's other translators.
  ostrel_python::register_error_translation();
  // The class comes before the functions that take or return it, so that their generated
  // signatures show Graph rather than the C++ type name.
  define_graph(m);

  // The names given with py::arg let Python pass these arguments by keyword; neither has a
  // default, so both are required.
  m.def("read_dot", &ostrel_python::read_dot, py::arg("text"), py::arg("directed"));
  m.def("read_graphml", &ostrel_python::read_graphml, py::arg("text"), py::arg("graph_index"));
  // The inner lambda runs without the GIL and so must not touch Python objects; written hands it
  // only the C++ graph.
  m.def("write_dot", [](const graph_handle& g) {
    return written(g, [](const ostrel::attributed_graph& graph) { return ostrel::write_dot(graph); });
  });
  m.def("write_graphml", [](const graph_handle& g) {
    return written(g, [](const ostrel::attributed_graph& graph) { return ostrel::write_graphml(graph); });
  });
  // Bound without argument names, as are the two below, so callers must pass the arguments by
  // position.
  m.def("graph_from_lists", &ostrel_python::graph_from_lists);
  // Two ways to NetworkX: fill_networkx changes the graph passed to it and returns None, while
  // networkx_parts returns a tuple of graph data, nodes and edges and leaves adding them to the
  // caller.
  m.def("fill_networkx", &ostrel_python::fill_networkx);
  m.def("networkx_parts", &ostrel_python::networkx_parts);
}
