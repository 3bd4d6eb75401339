// read_graphml_with_igraph: the GraphML peer.
#include <igraph/igraph.h>

#include <cstddef>
#include <cstdio>

#include "peer_readers.hpp"

namespace ostrel_bench {

std::size_t read_graphml_with_igraph(std::FILE* in) {
  // Attributes are stored only with a handler installed; an error must come
  // back as a status here, not abort the benchmark.
  static const bool set_up = [] {
    igraph_set_attribute_table(&igraph_cattribute_table);
    igraph_set_error_handler(igraph_error_handler_printignore);
    igraph_set_warning_handler(igraph_warning_handler_ignore);  // corpus files draw warnings on every read
    return true;
  }();
  (void)set_up;
  igraph_t graph;
  igraph_error_t status = igraph_read_graph_graphml(&graph, in, 0);
  if (status != IGRAPH_SUCCESS) return 0;
  std::size_t items = static_cast<std::size_t>(igraph_vcount(&graph) + igraph_ecount(&graph));
  igraph_destroy(&graph);
  return items;
}

}  // namespace ostrel_bench
