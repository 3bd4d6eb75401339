// The identifiers under which the writers name the vertices of an
// attributed_graph. Tested through tests/attributed_graph/writer_test.cpp.
#ifndef OSTREL_GRAPH_DETAIL_VERTEX_IDS_HPP
#define OSTREL_GRAPH_DETAIL_VERTEX_IDS_HPP

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/keyed_hash.hpp"

namespace ostrel {
namespace writer_detail {

// "n" and the index of each of count vertices, zero-padded to one width.
inline std::vector<std::string> numbered_vertex_ids(std::size_t count) {
  std::vector<std::string> ids;
  ids.reserve(count);
  const std::size_t width = std::to_string(count == 0 ? 0 : count - 1).size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string digits = std::to_string(i);
    ids.push_back("n" + std::string(width - digits.size(), '0') + digits);
  }
  return ids;
}

// The vertex names when no two vertices share one (always so for a graph read
// from DOT; a lone vertex may have the empty name). Otherwise "n" and the
// index, zero-padded to one width for all, so that a reader that sorts
// vertices by name, as the DOT reader does, keeps them in index order.
inline std::vector<std::string> vertex_ids(const attributed_graph& g) {
  const std::vector<attributed_vertex>& vertices = g.vertices();
  std::vector<std::string> ids;
  ids.reserve(vertices.size());
  std::unordered_set<std::string, detail::keyed_string_hash> seen;
  bool names_usable = true;
  for (const attributed_vertex& v : vertices) {
    if (!seen.insert(v.name).second) {
      names_usable = false;
      break;
    }
  }
  if (names_usable) {
    for (const attributed_vertex& v : vertices) ids.push_back(v.name);
    return ids;
  }
  return numbered_vertex_ids(vertices.size());
}

}  // namespace writer_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_VERTEX_IDS_HPP
