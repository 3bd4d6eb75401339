// node_index: the DOT parser's lookup from a node name to its entry in the
// parse result's ordered node map. Open addressing with linear probing, each
// slot holding the name's hash beside the entry, so a lookup usually touches
// one slot and one entry: on texts with many nodes the lookups are cache
// misses, and a node-based hash table adds two more per lookup. Private to
// the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NODE_INDEX_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NODE_INDEX_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dot_attribute_map.hpp"

namespace ostrel {
namespace read_graphviz_detail {

class node_index {
 public:
  using entry = std::pair<const std::string, attribute_map>;  // an element of parsed_graph's node map

  // The entry named name, or null.
  entry* find(std::string_view name) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_of(name);
    for (std::size_t at = hash & mask(); slots_[at].node != nullptr; at = (at + 1) & mask()) {
      if (slots_[at].hash == hash && slots_[at].node->first == name) return slots_[at].node;
    }
    return nullptr;
  }

  // Adds node, whose name is not in the index yet. The entry must stay where
  // it is (elements of a std::map do).
  void insert(entry* node) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(slot{hash_of(node->first), node});
    ++count_;
  }

 private:
  struct slot {
    std::uint64_t hash;  // hash_of the entry's name
    entry* node;         // null for an empty slot
  };

  static std::uint64_t hash_of(std::string_view name) noexcept { return std::hash<std::string_view>()(name); }
  std::size_t mask() const noexcept { return slots_.size() - 1; }

  void place(const slot& item) noexcept {
    std::size_t at = item.hash & mask();
    while (slots_[at].node != nullptr) at = (at + 1) & mask();
    slots_[at] = item;
  }

  // Doubles the table (a power of two, at most half full) and re-places every
  // entry by its kept hash, without reading a name.
  void grow() {
    std::vector<slot> old(slots_.empty() ? 64 : 2 * slots_.size(), slot{0, nullptr});
    old.swap(slots_);
    for (const slot& item : old) {
      if (item.node != nullptr) place(item);
    }
  }

  std::vector<slot> slots_;  // power-of-two size, or empty
  std::size_t count_ = 0;    // entries placed
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NODE_INDEX_HPP
