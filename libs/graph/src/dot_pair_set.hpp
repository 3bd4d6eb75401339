// pair_set: a set of pairs of numbers, for the DOT replay's question "has
// this strict graph an edge from this node to that one?". Open addressing with linear probing in one
// table, so an insertion allocates nothing but the table's occasional growth,
// where a node-based set makes one allocation per pair. Private to the
// library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "slot_hash.hpp"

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

  // The pair as one number: the numbers are small, so the first, times 2^64
  // over the golden ratio, spreads over the high bits the second leaves
  // clear. Products of the golden ratio are spread so evenly that at most a
  // few pairs of numbers below 2^32 share a key, however they are chosen.
  static std::uint64_t key_of(const slot& item) noexcept {
    return static_cast<std::uint64_t>(item.first) * 0x9E3779B97F4A7C15ULL ^
           static_cast<std::uint64_t>(item.second);
  }

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  // False when the pair is there already.
  bool place(const slot& item) noexcept {
    std::size_t at = hash_.home(key_of(item), bits_);
    for (; slots_[at].first != max_number; at = (at + 1) & mask()) {
      if (slots_[at].first == item.first && slots_[at].second == item.second) return false;
    }
    slots_[at] = item;
    return true;
  }

  void grow() {
    bits_ = slots_.empty() ? 6 : bits_ + 1;
    std::vector<slot> old(std::size_t{1} << bits_, slot{max_number, 0});
    old.swap(slots_);
    for (const slot& item : old) {
      if (item.first != max_number) place(item);
    }
  }

  detail::slot_hash hash_;   // home slots, by a multiplier no text can be built against
  std::vector<slot> slots_;  // 2^bits_ of them, or none
  unsigned bits_ = 0;        // log2 of the table size
  std::size_t count_ = 0;    // pairs held
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_PAIR_SET_HPP
