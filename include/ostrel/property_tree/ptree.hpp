// basic_ptree: a tree of keyed nodes, each with a text of its own and an
// ordered list of children whose keys need not be unique. Nodes are reached
// by paths of keys (string_path). The library uses one instance, ptree.
// Tested by tests/property_tree/ptree_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_PTREE_HPP
#define OSTREL_PROPERTY_TREE_PTREE_HPP

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ostrel/property_tree/detail/ptree_children.hpp"
#include "ostrel/property_tree/id_translator.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/property_tree/string_path.hpp"

namespace ostrel {
namespace property_tree {

template <class Key, class Data, class Compare = std::less<Key>>
class basic_ptree {
 public:
  using key_type = Key;
  using data_type = Data;
  using key_compare = Compare;
  using path_type = string_path<Key, id_translator<Key>>;

  // One child: its key (fixed once inserted) and its subtree. Each entry is
  // one allocation carrying the links of both views of its container.
  struct child_entry : detail::child_links {
    child_entry(const Key& k, const basic_ptree& t) : key(k), tree(t) {}
    child_entry(Key&& k, basic_ptree&& t) : key(std::move(k)), tree(std::move(t)) {}
    const Key key;     // the element name, for a tree read from XML
    basic_ptree tree;  // the child's own text and children
  };

  // Walks the children in insertion order.
  template <class Entry, class Links>
  class basic_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = child_entry;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;

    basic_iterator() = default;
    explicit basic_iterator(Links* at) : at_(at) {}
    reference operator*() const { return *static_cast<Entry*>(at_); }
    pointer operator->() const { return static_cast<Entry*>(at_); }
    basic_iterator& operator++() {
      at_ = at_->next;
      return *this;
    }
    basic_iterator operator++(int) {
      basic_iterator old = *this;
      at_ = at_->next;
      return old;
    }
    basic_iterator& operator--() {
      at_ = at_->previous;
      return *this;
    }
    bool operator==(const basic_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const basic_iterator& other) const { return at_ != other.at_; }

   private:
    Links* at_ = nullptr;
  };
  using iterator = basic_iterator<child_entry, detail::child_links>;
  using const_iterator = basic_iterator<const child_entry, const detail::child_links>;

  basic_ptree() noexcept = default;
  basic_ptree(const basic_ptree& other);
  basic_ptree(basic_ptree&& other) noexcept
      : content_(std::move(other.content_)), children_(other.children_) {
    other.children_ = nullptr;
  }
  basic_ptree& operator=(const basic_ptree& other) {
    basic_ptree(other).swap(*this);
    return *this;
  }
  basic_ptree& operator=(basic_ptree&& other) noexcept {
    basic_ptree(std::move(other)).swap(*this);
    return *this;
  }
  ~basic_ptree() { destroy_children(children_); }

  // Exchanges text and children in constant time.
  void swap(basic_ptree& other) noexcept {
    using std::swap;
    swap(content_, other.content_);
    swap(children_, other.children_);
  }

  Data& content() noexcept { return content_; }
  const Data& content() const noexcept { return content_; }

  std::size_t size() const noexcept { return children_ ? children_->count : 0; }
  bool empty() const noexcept { return size() == 0; }

  iterator begin() noexcept { return iterator(children_ ? children_->head.next : nullptr); }
  iterator end() noexcept { return iterator(children_ ? &children_->head : nullptr); }
  const_iterator begin() const noexcept { return const_iterator(children_ ? children_->head.next : nullptr); }
  const_iterator end() const noexcept { return const_iterator(children_ ? &children_->head : nullptr); }

  // Appends a deep copy of `tree` under `key`: last in the sequence, after
  // every equal key in the index.
  child_entry& append_child(const Key& key, const basic_ptree& tree) {
    return link(std::make_unique<child_entry>(key, tree));
  }
  // As above, taking over `tree` instead of copying it.
  child_entry& append_child(Key&& key, basic_ptree&& tree) {
    return link(std::make_unique<child_entry>(std::move(key), std::move(tree)));
  }

  // The earliest inserted child with this key, or null.
  child_entry* find_child(const Key& key) noexcept;
  const child_entry* find_child(const Key& key) const noexcept {
    return const_cast<basic_ptree*>(this)->find_child(key);
  }

  // The node the path leads to, following the first child of each key; null
  // when a fragment names no child.
  basic_ptree* find_path(path_type path);
  const basic_ptree* find_path(path_type path) const {
    return const_cast<basic_ptree*>(this)->find_path(std::move(path));
  }

  // As find_path, but a missing node throws ptree_bad_path.
  basic_ptree& get_child(const path_type& path);
  const basic_ptree& get_child(const path_type& path) const {
    return const_cast<basic_ptree*>(this)->get_child(path);
  }

  Data value_or(const path_type& path, const Data& fallback) const {
    const basic_ptree* node = find_path(path);
    return node ? node->content_ : fallback;
  }
  std::optional<Data> optional_value(const path_type& path) const {
    const basic_ptree* node = find_path(path);
    if (!node) return std::nullopt;
    return node->content_;
  }

 private:
  struct child_container {
    detail::child_links head;             // sentinel of the sequence; the end of both views
    detail::child_links* root = nullptr;  // top of the key index
    std::size_t count = 0;                // number of entries
  };

  child_entry& link(std::unique_ptr<child_entry> entry);
  void copy_children_of(const basic_ptree& source);
  static void destroy_children(child_container* children) noexcept;

  Data content_;                         // the node's own text
  child_container* children_ = nullptr;  // null until the first child arrives
};

using ptree = basic_ptree<std::string, std::string>;

}  // namespace property_tree
}  // namespace ostrel

#include "ostrel/property_tree/detail/ptree_implementation.hpp"

namespace ostrel {
namespace property_tree {
extern template class basic_ptree<std::string, std::string>;
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_PTREE_HPP
