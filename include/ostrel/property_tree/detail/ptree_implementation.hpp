// The out-of-line members of basic_ptree. Copy and destruction walk the tree
// with a worklist, not recursion, so a tree of any depth is copied and freed
// without growing the native stack. Tested by tests/property_tree/ptree_test.cpp.

// The class these members belong to: ptree.hpp includes this file at its end,
// and this include is what lets the file also compile on its own.
#include "ostrel/property_tree/ptree.hpp"

#ifndef OSTREL_PROPERTY_TREE_DETAIL_PTREE_IMPLEMENTATION_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_PTREE_IMPLEMENTATION_HPP

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/property_tree/ptree_error.hpp"

namespace ostrel {
namespace property_tree {
namespace detail {

// The one place that reports a path naming no node; readers that look nodes
// up by path without a tree (the GraphML reader over its document) use it too,
// with the position of the element that lacks it (line 0: none).
template <class Path>
[[noreturn]] void throw_no_such_node(const Path& path, std::uint64_t offset = 0, std::uint64_t line = 0) {
  const ptree_bad_path error("No such node (" + path.text() + ")", path, offset, line);
  throw_wrapped(error, OSTREL_THROW_SITE("get_child", "property_tree/detail/ptree_implementation"));
}

}  // namespace detail

template <class K, class D, class C>
basic_ptree<K, D, C>::basic_ptree(const basic_ptree& other) : content_(other.content_) {
  try {
    copy_children_of(other);
  } catch (...) {
    destroy_children(children_);
    throw;
  }
}

template <class K, class D, class C>
void basic_ptree<K, D, C>::copy_children_of(const basic_ptree& source) {
  std::vector<std::pair<const basic_ptree*, basic_ptree*>> pending{{&source, this}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    for (const child_entry& entry : *from) {
      child_entry& copy = to->link(std::make_unique<child_entry>(K(entry.key), basic_ptree()));
      copy.tree.content_ = entry.tree.content_;
      if (!entry.tree.empty()) pending.emplace_back(&entry.tree, &copy.tree);
    }
  }
}

// Moves the entries of every subtree onto the end of this container's own
// sequence before freeing their container, so one loop frees the whole tree.
template <class K, class D, class C>
void basic_ptree<K, D, C>::destroy_children(child_container* children) noexcept {
  if (!children) return;
  detail::child_links& head = children->head;
  while (head.next != &head) {
    auto* entry = static_cast<child_entry*>(head.next);
    head.next = entry->next;
    entry->next->previous = &head;
    if (child_container* inner = entry->tree.children_) {
      detail::child_links& inner_head = inner->head;
      if (inner_head.next != &inner_head) {
        inner_head.next->previous = head.previous;
        head.previous->next = inner_head.next;
        inner_head.previous->next = &head;
        head.previous = inner_head.previous;
      }
      delete inner;
      entry->tree.children_ = nullptr;
    }
    delete entry;
  }
  delete children;
}

template <class K, class D, class C>
auto basic_ptree<K, D, C>::link(std::unique_ptr<child_entry> owned) -> child_entry& {
  if (!children_) children_ = new child_container;
  child_entry* entry = owned.release();
  const C less{};
  detail::child_links* parent = nullptr;
  bool as_left = false;
  for (detail::child_links* at = children_->root; at;) {
    parent = at;
    as_left = less(entry->key, static_cast<child_entry*>(at)->key);
    at = as_left ? at->left : at->right;
  }
  detail::link_into_index(children_->root, parent, as_left, entry);
  detail::link_into_sequence(children_->head, entry);
  ++children_->count;
  return *entry;
}

template <class K, class D, class C>
auto basic_ptree<K, D, C>::find_child(const K& key) noexcept -> child_entry* {
  if (!children_) return nullptr;
  const C less{};
  child_entry* candidate = nullptr;
  for (detail::child_links* at = children_->root; at;) {
    auto* entry = static_cast<child_entry*>(at);
    if (less(entry->key, key)) {
      at = at->right;
    } else {
      candidate = entry;
      at = at->left;
    }
  }
  return candidate && !less(key, candidate->key) ? candidate : nullptr;
}

template <class K, class D, class C>
basic_ptree<K, D, C>* basic_ptree<K, D, C>::find_path(path_type path) {
  basic_ptree* node = this;
  while (!path.is_exhausted()) {
    child_entry* entry = node->find_child(path.next_fragment());
    if (!entry) return nullptr;
    node = &entry->tree;
  }
  return node;
}

template <class K, class D, class C>
basic_ptree<K, D, C>& basic_ptree<K, D, C>::get_child(const path_type& path) {
  basic_ptree* node = find_path(path);
  if (!node) detail::throw_no_such_node(path);
  return *node;
}

}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_PTREE_IMPLEMENTATION_HPP
