// attribute_set_store: the finished attribute sets of a DOT parse (the
// defaults a node was first named under, the attributes of an edge
// statement), each kept once however many nodes and edges share it, as a run
// of items in a block_store: a set costs its items and one small handle, with
// no allocation and no map of its own. An edge statement's set holds only
// what the statement wrote, over its scope's edge defaults as its base, so
// that the defaults are kept once, not once per statement. Private to the
// library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP

#include <cstddef>
#include <cstdint>

#include "dot_attribute_map.hpp"
#include "dot_block_store.hpp"
#include "dot_record_list.hpp"
#include "prefetch.hpp"

namespace ostrel {
namespace read_graphviz_detail {

class attribute_set_store {
 public:
  using item = attribute_map::value_type;

  // The items of one set, sorted by name number, each name once.
  class items {
   public:
    items() = default;
    items(const item* first, std::size_t count) noexcept : first_(first), count_(count) {}
    const item* begin() const noexcept { return first_; }
    const item* end() const noexcept { return first_ + count_; }
    std::size_t size() const noexcept { return count_; }

   private:
    const item* first_ = nullptr;
    std::size_t count_ = 0;
  };

  static constexpr std::size_t empty_set = 0;  // the set with no items

  attribute_set_store() { sets_.push_back(handle{nullptr, 0, empty_set}); }

  // The number of a new set holding a copy of map's items.
  std::size_t add(const attribute_map& map) { return add(map, empty_set); }

  // The number of a set holding base's items with map's in place of those of
  // the same name; base itself has no base. An empty map adds no set: the
  // set is base.
  std::size_t add(const attribute_map& map, std::size_t base) {
    if (map.empty()) return base;
    const item* const first = items_.keep(&*map.begin(), &*map.begin() + map.size());
    sets_.push_back(handle{first, static_cast<std::uint32_t>(map.size()), static_cast<std::uint32_t>(base)});
    return sets_.size() - 1;
  }

  // A set's own items, without its base's.
  items operator[](std::size_t set) const noexcept { return sets_[set].own(); }
  // The set whose items a set's own replace, or empty_set.
  std::size_t base_of(std::size_t set) const noexcept { return sets_[set].base; }
  // Starts fetching what operator[] reads.
  void prefetch_handle(std::size_t set) const noexcept { detail::prefetch(&sets_[set]); }

  // A map holding the items of a set, its base's included, to change.
  attribute_map map_of(std::size_t set) const {
    attribute_map map;
    for (const item& one : (*this)[base_of(set)]) map.insert_or_assign(one.name(), one.value());
    for (const item& one : (*this)[set]) map.insert_or_assign(one.name(), one.value());
    return map;
  }

 private:
  // 16 bytes, where a count and a base of 64 bits made it 24. A text holds
  // fewer sets, and a set fewer items, than it has bytes, which max_text_size
  // keeps within 32 bits.
  struct handle {
    const item* first;   // what the set holds in place of its base's
    std::uint32_t count;
    std::uint32_t base;  // the set under it, or empty_set

    items own() const noexcept { return items(first, count); }
  };

  block_store<item> items_;    // every set's own items, one run per set
  record_list<handle> sets_;   // by number; empty_set first
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP
