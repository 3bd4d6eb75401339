// pair_set: a set of pairs of numbers, for the DOT parser's questions "has
// this scope listed this member already?" and "has this strict graph an edge
// from this node to that one?". Open addressing with linear probing in one
// table, so an insertion allocates nothing but the table's occasional growth,
// where a node-based set makes one allocation per pair. Private to the
// library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

class pair_set {
 public:
  // Adds (first, second) and says whether it was new. Neither may be
  // max_number, which marks an empty slot.
  bool insert(std::size_t first, std::size_t second) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    if (!place(slot{first, second})) return false;
    ++count_;
    return true;
  }

  static constexpr std::size_t max_number = static_cast<std::size_t>(-1);

 private:
  struct slot {
    std::size_t first;   // max_number for an empty slot
    std::size_t second;
  };

  static std::uint64_t hash_of(const slot& item) noexcept {
    // Two rounds of multiply and shift (the finaliser of a 64-bit mixer):
    // member and node numbers are small and dense, and the mask keeps only
    // the low bits.
    std::uint64_t h = static_cast<std::uint64_t>(item.first) * 0x9E3779B97F4A7C15ULL ^
                      static_cast<std::uint64_t>(item.second);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
  }

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  // False when the pair is there already.
  bool place(const slot& item) noexcept {
    std::size_t at = static_cast<std::size_t>(hash_of(item)) & mask();
    for (; slots_[at].first != max_number; at = (at + 1) & mask()) {
      if (slots_[at].first == item.first && slots_[at].second == item.second) return false;
    }
    slots_[at] = item;
    return true;
  }

  void grow() {
    std::vector<slot> old(slots_.empty() ? 64 : 2 * slots_.size(), slot{max_number, 0});
    old.swap(slots_);
    for (const slot& item : old) {
      if (item.first != max_number) place(item);
    }
  }

  std::vector<slot> slots_;  // power-of-two size, or empty
  std::size_t count_ = 0;    // pairs held
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP
