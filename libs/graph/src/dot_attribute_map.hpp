// attribute_map: a map from attribute name to value, held as one vector
// sorted by name. Names are the parse's interned numbers for them (see
// parsed_graph::attribute_names), values are views of texts that outlive the
// map. Attribute lists are short, so a lookup is a short binary search and a
// whole map is one allocation, where a tree would make one per attribute;
// names stored out of order are merged in batches, so a hostile list of many
// names costs O(n log n). The DOT parser builds its scopes' defaults, an edge
// statement's attributes and the graph attributes in these maps and keeps
// the finished sets in an attribute_set_store; the replay puts them in the
// order of the names' texts. Private to the library; tested through
// tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

// An interned attribute name and its value, in 16 bytes where a pair of a
// 64-bit name and a view took 24, for the attribute sets and the nodes' own
// attributes, which grow with the text. It is 4-aligned, the value's address
// kept as two 32-bit halves, so that a node's attribute with its 32-bit chain
// link takes 20 bytes. A value is a token of the text or made from tokens, so
// its length is within the reader's 32-bit text size.
class attribute_item {
 public:
  attribute_item() = default;
  attribute_item(std::size_t name, std::string_view value) noexcept : name_(static_cast<std::uint32_t>(name)) {
    set_value(value);
  }

  std::size_t name() const noexcept { return name_; }
  std::string_view value() const noexcept {
    const std::uint64_t address = (static_cast<std::uint64_t>(address_high_) << 32) | address_low_;
    return std::string_view(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address)), size_);
  }
  void set_value(std::string_view value) noexcept {
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(value.data());
    address_low_ = static_cast<std::uint32_t>(address);
    address_high_ = static_cast<std::uint32_t>(address >> 32);
    size_ = static_cast<std::uint32_t>(value.size());
  }

 private:
  std::uint32_t address_low_ = 0;
  std::uint32_t address_high_ = 0;
  std::uint32_t size_ = 0;
  std::uint32_t name_ = 0;
};

class attribute_map {
 public:
  using name_type = std::size_t;  // an interned attribute name
  using value_type = attribute_item;
  using const_iterator = std::vector<value_type>::const_iterator;

  attribute_map() = default;
  // Like a std::map, keeps the first of items with equal names.
  attribute_map(std::initializer_list<value_type> items) {
    for (const value_type& item : items)
      if (find(item.name()) == end()) insert_or_assign(item.name(), item.value());
  }

  const_iterator begin() const {
    settle();
    return items_.begin();
  }
  const_iterator end() const {
    settle();
    return items_.end();
  }
  std::size_t size() const {
    settle();
    return items_.size();
  }
  bool empty() const noexcept { return items_.empty() && pending_.empty(); }
  void clear() noexcept {
    items_.clear();
    pending_.clear();
  }

  const_iterator find(name_type name) const {
    settle();
    const auto at = std::lower_bound(items_.begin(), items_.end(), name, name_before);
    return at != items_.end() && at->name() == name ? at : items_.end();
  }

  // Stores value under name, replacing an earlier value. Names that arrive in
  // order are appended, and a short map takes any name in place; in a longer
  // one the others wait in pending_ and are merged in a batch, so storing n
  // names costs O(n log n) in any order, not O(n^2). Short maps are nearly all
  // of them (a node's or an edge's list on top of its scope's defaults), and
  // placing in them at once leaves nothing pending to allocate for later.
  void insert_or_assign(name_type name, std::string_view value) {
    if (pending_.empty() && (items_.empty() || items_.back().name() < name)) {
      items_.emplace_back(name, value);
      return;
    }
    if (pending_.empty() && items_.size() <= short_map_size) {
      place(name, value);
      return;
    }
    pending_.emplace_back(name, value);
    if (pending_.size() > items_.size() / 8 + 16) settle();
  }

 private:
  // Up to this many items a name out of order is placed at once: the shift
  // costs less than a pending batch's allocations and its merge.
  static constexpr std::size_t short_map_size = 16;

  void place(name_type name, std::string_view value) {
    const auto at = std::lower_bound(items_.begin(), items_.end(), name, name_before);
    if (at != items_.end() && at->name() == name) {
      at->set_value(value);
    } else {
      items_.emplace(at, name, value);
    }
  }

  static bool name_before(const value_type& item, name_type name) { return item.name() < name; }
  static bool by_name(const value_type& a, const value_type& b) { return a.name() < b.name(); }

  // Merges the pending pairs into items_: of several pairs with one name the
  // last stored wins, over the earlier pending ones and over items_.
  void settle() const {
    if (pending_.empty()) return;
    std::stable_sort(pending_.begin(), pending_.end(), by_name);
    std::vector<value_type> merged;
    merged.reserve(items_.size() + pending_.size());
    auto old = items_.begin();
    for (auto p = pending_.begin(); p != pending_.end(); ++p) {
      if (p + 1 != pending_.end() && p[1].name() == p->name()) continue;  // a later pair of this name follows
      while (old != items_.end() && old->name() < p->name()) merged.push_back(std::move(*old++));
      if (old != items_.end() && old->name() == p->name()) ++old;
      merged.push_back(std::move(*p));
    }
    while (old != items_.end()) merged.push_back(std::move(*old++));
    items_ = std::move(merged);
    std::vector<value_type>().swap(pending_);  // a settled map keeps no spare storage
  }

  // Sorted by name, names distinct. Mutable because reading settles the
  // pending pairs first; a map belongs to one parse, on one thread.
  mutable std::vector<value_type> items_;
  mutable std::vector<value_type> pending_;  // stored out of order, not yet merged
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP
