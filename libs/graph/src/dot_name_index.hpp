// name_index: the DOT parser's lookup from a text to the number it was stored
// under (a node's name to its place in the parse result, an attribute name to
// its interned number). Open addressing with linear probing, each slot holding
// the text's hash and a view of the text beside the number, so a lookup
// touches one slot and the text it compares: on texts with many nodes each of
// those is a cache miss, and going through the stored record, or a node-based
// hash table, would add more. The viewed texts must outlive the index.
// Private to the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

class name_index {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static std::uint64_t hash_of(std::string_view name) noexcept { return std::hash<std::string_view>()(name); }

  // The number stored for name, whose hash is hash, or npos.
  std::size_t find(std::string_view name, std::uint64_t hash) const noexcept {
    if (slots_.empty()) return npos;
    for (std::size_t at = hash & mask(); slots_[at].number != npos; at = (at + 1) & mask()) {
      if (slots_[at].hash == hash && slots_[at].name == name) return slots_[at].number;
    }
    return npos;
  }

  // Stores number for name, of this hash, which is not in the index yet.
  void insert(std::string_view name, std::uint64_t hash, std::size_t number) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    place(slot{hash, name, number});
    ++count_;
  }

 private:
  struct slot {
    std::uint64_t hash;     // hash_of name
    std::string_view name;  // the stored text
    std::size_t number;     // npos for an empty slot
  };

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  void place(const slot& item) noexcept {
    std::size_t at = item.hash & mask();
    while (slots_[at].number != npos) at = (at + 1) & mask();
    slots_[at] = item;
  }

  // Doubles the table (a power of two, at most three quarters full: two slots
  // share a cache line, so a probe past the first is nearly free) and re-places every
  // number by its kept hash, without reading a text.
  void grow() {
    std::vector<slot> old(slots_.empty() ? 64 : 2 * slots_.size(), slot{0, std::string_view(), npos});
    old.swap(slots_);
    for (const slot& item : old) {
      if (item.number != npos) place(item);
    }
  }

  std::vector<slot> slots_;  // power-of-two size, or empty
  std::size_t count_ = 0;    // numbers placed
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
