// attribute_map: an ordered map from attribute name to value, held as one
// sorted vector. Attribute lists are short, so a lookup is a short binary
// search and a whole map is one allocation, where a tree would make one per
// attribute; the DOT parse result holds one map per node and per edge
// statement. Names compare byte-wise, a proper prefix first (std::string's
// ordering). Private to the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

class attribute_map {
 public:
  using value_type = std::pair<std::string, std::string>;  // name, value
  using const_iterator = std::vector<value_type>::const_iterator;

  attribute_map() = default;
  // Like a std::map, keeps the first of items with equal names.
  attribute_map(std::initializer_list<value_type> items) {
    for (const value_type& item : items) {
      const auto at = position_of(item.first);
      if (at == items_.end() || at->first != item.first) items_.insert(at, item);
    }
  }

  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  void clear() noexcept { items_.clear(); }

  const_iterator find(const std::string& name) const {
    const auto at = std::lower_bound(items_.begin(), items_.end(), name, name_before);
    return at != items_.end() && at->first == name ? at : items_.end();
  }

  // Stores value under name, replacing an earlier value.
  void insert_or_assign(std::string name, std::string value) {
    const auto at = position_of(name);
    if (at != items_.end() && at->first == name) {
      at->second = std::move(value);
    } else {
      items_.emplace(at, std::move(name), std::move(value));
    }
  }

  // Stores every pair of other, later values replacing earlier ones.
  void assign_all(attribute_map&& other) {
    for (value_type& item : other.items_) insert_or_assign(std::move(item.first), std::move(item.second));
  }

 private:
  static bool name_before(const value_type& item, const std::string& name) { return item.first < name; }

  std::vector<value_type>::iterator position_of(const std::string& name) {
    return std::lower_bound(items_.begin(), items_.end(), name, name_before);
  }

  std::vector<value_type> items_;  // sorted by name; names distinct
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_ATTRIBUTE_MAP_HPP
