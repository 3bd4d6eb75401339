// Reading into a graph_handle (see read_graphs.hpp). The text is copied out
// of the bytes object with the GIL released: the object is immutable and the
// caller holds a reference to it for the whole call.
#include "read_graphs.hpp"

#include <string>
#include <utility>

#include "errors.hpp"
#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_python {
namespace {

constexpr unsigned long long all_graphs = ~0ULL;  // every top-level graph, as read_graphml takes it

struct byte_view {
  const char* data;
  std::size_t size;
};

byte_view view_of(const py::bytes& text) {
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(text.ptr(), &data, &size) != 0) throw py::error_already_set();
  return {data, static_cast<std::size_t>(size)};
}

std::string missing_graph_message(unsigned long long graph_index, std::size_t top_level_graphs) {
  return "graph " + std::to_string(graph_index) + " asked for, but the document has " +
         std::to_string(top_level_graphs) + (top_level_graphs == 1 ? " top-level graph" : " top-level graphs");
}

}  // namespace

std::shared_ptr<graph_handle> read_dot(const py::bytes& text, const py::object& directed) {
  ostrel::read_options options;
  if (!directed.is_none()) {
    options.directed = directed.cast<bool>();
    options.adopt_directedness = false;
  }
  const byte_view view = view_of(text);
  py::gil_scoped_release unlocked;
  return std::make_shared<graph_handle>(ostrel::read_dot_text(std::string(view.data, view.size), options),
                                        source_format::dot);
}

std::shared_ptr<graph_handle> read_graphml(const py::bytes& text, unsigned long long graph_index) {
  const byte_view view = view_of(text);
  ostrel::graphml_detail::graphml_scan scan;
  const ostrel::graphml_detail::graphml_layout& layout = scan.layout;
  std::shared_ptr<graph_handle> handle;
  {
    py::gil_scoped_release unlocked;
    handle = std::make_shared<graph_handle>(
        ostrel::attributed_graph_detail::read_graphml_scanned(std::string(view.data, view.size), graph_index,
                                                              ostrel::read_options(), scan),
        source_format::graphml);
  }
  if (layout.root && graph_index != all_graphs && graph_index >= layout.top_level_graphs) {
    set_error("GraphMLError", missing_graph_message(graph_index, layout.top_level_graphs));
    throw py::error_already_set();
  }
  return handle;
}

}  // namespace ostrel_python
