// Reading into a graph_handle (see read_graphs.hpp). The text is copied out
// of the bytes object with the GIL released: the object is immutable and the
// caller holds a reference to it for the whole call.
//
// A reader's scratch memory (the GraphML document tree, the DOT parse result)
// is several times the text and freed when the read ends; after a large
// read it is handed back to the system at once, rather than kept in the heap
// under the NetworkX graph that is usually built next.
#include "read_graphs.hpp"

#include <cstddef>
#include <string>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif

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

constexpr std::size_t large_text = std::size_t(1) << 20;  // below it the scratch memory is not worth trimming

void release_scratch_memory(std::size_t text_size) {
#ifdef __GLIBC__
  if (text_size >= large_text) malloc_trim(0);
#else
  static_cast<void>(text_size);
#endif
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
  auto handle = std::make_shared<graph_handle>(ostrel::read_dot_text(std::string(view.data, view.size), options),
                                               source_format::dot);
  release_scratch_memory(view.size);
  return handle;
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
    release_scratch_memory(view.size);
  }
  if (layout.root && graph_index != all_graphs && graph_index >= layout.top_level_graphs) {
    set_error("GraphMLError", missing_graph_message(graph_index, layout.top_level_graphs));
    throw py::error_already_set();
  }
  return handle;
}

}  // namespace ostrel_python
