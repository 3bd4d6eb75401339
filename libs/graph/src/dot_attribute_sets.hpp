// attribute_set_store: the finished attribute sets of a DOT parse (the
// defaults a node was first named under, the attributes of an edge
// statement), each kept once however many nodes and edges share it, as a run
// of items in a block_store: a set costs its items and one small handle, with
// no allocation and no map of its own. Private to the library; tested through
// tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP

#include <cstddef>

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

  attribute_set_store() { sets_.push_back(items()); }

  // The number of a new set holding a copy of map's items.
  std::size_t add(const attribute_map& map) {
    const item* const first = map.empty() ? nullptr : items_.keep(&*map.begin(), &*map.begin() + map.size());
    sets_.push_back(items(first, map.size()));
    return sets_.size() - 1;
  }

  items operator[](std::size_t set) const noexcept { return sets_[set]; }
  // Starts fetching what operator[] reads.
  void prefetch_handle(std::size_t set) const noexcept { detail::prefetch(&sets_[set]); }

  // A map holding the items of a set, to change.
  attribute_map map_of(std::size_t set) const {
    attribute_map map;
    copy_into(map, set);
    return map;
  }

  // Makes map hold the items of a set, reusing its storage.
  void copy_into(attribute_map& map, std::size_t set) const {
    map.clear();
    for (const item& one : sets_[set]) map.insert_or_assign(one.first, one.second);
  }

 private:
  block_store<item> items_;                // every set's items, one run per set
  record_list<items> sets_;                // by number; empty_set first
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_SETS_HPP
