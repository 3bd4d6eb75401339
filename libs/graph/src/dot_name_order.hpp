// Putting node names in byte order cheaply: a name's first eight bytes as a
// number decide most comparisons, so a sort reads each name once to make its
// key and the names themselves only where keys tie. Private to the library;
// tested through tests/dot/ (the replay's vertex order, the order of a
// subgraph end's edges).
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NAME_ORDER_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NAME_ORDER_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrel {
namespace read_graphviz_detail {

// The first eight bytes of a name, zero-padded, as a number: two names whose
// keys differ are ordered as their keys are.
inline std::uint64_t order_key(std::string_view name) noexcept {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    key <<= 8;
    if (k < name.size()) key |= static_cast<unsigned char>(name[k]);
  }
  return key;
}

// A node's name with its key, as a sort by name wants it.
struct keyed_name {
  std::uint64_t key;      // order_key(name)
  std::string_view name;
  std::size_t number;     // the node's place in parsed_graph::nodes

  bool operator<(const keyed_name& other) const noexcept {
    return key != other.key ? key < other.key : name < other.name;
  }
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NAME_ORDER_HPP
