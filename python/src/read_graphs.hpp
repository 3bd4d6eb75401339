// Reading a DOT or GraphML text held in a bytes object into a graph_handle,
// with the GIL released for the whole read. Tested by python/tests/.
#ifndef OSTREL_PYTHON_READ_GRAPHS_HPP
#define OSTREL_PYTHON_READ_GRAPHS_HPP

#include <pybind11/pybind11.h>

#include <memory>

#include "graph_handle.hpp"

namespace ostrel_python {

namespace py = pybind11;

// directed: None adopts the text's kind; True or False requires it, and a
// text of the other kind raises DirectednessError.
std::shared_ptr<graph_handle> read_dot(const py::bytes& text, const py::object& directed);

// graph_index: the top-level graph to read, or all bits set for all of them,
// into one graph. An index past the last top-level graph raises
// GraphMLError, as there is nothing to read.
std::shared_ptr<graph_handle> read_graphml(const py::bytes& text, unsigned long long graph_index);

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_READ_GRAPHS_HPP
