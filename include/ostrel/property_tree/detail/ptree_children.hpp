// The child container of a property-tree node: every entry sits in two views
// at once, the sequence (a circular doubly linked list in insertion order) and
// the key index (a red-black tree ordered by key, equal keys in insertion
// order). Entries are only ever appended, and destroyed with their container,
// so the index needs insertion and lookup only.
// Tested by tests/property_tree/ptree_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_PTREE_CHILDREN_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_PTREE_CHILDREN_HPP

#include <cstddef>

namespace ostrel {
namespace property_tree {
namespace detail {

// The links of both views; a child entry derives from it, and the container's
// sentinel is one on its own.
struct child_links {
  child_links* previous = this;  // sequence: earlier entry, or the sentinel
  child_links* next = this;      // sequence: later entry, or the sentinel
  child_links* up = nullptr;     // index: parent, null at the root
  child_links* left = nullptr;   // index: smaller keys
  child_links* right = nullptr;  // index: larger or equal keys
  bool red = true;               // index: colour of a newly linked entry
};

inline void rotate_left(child_links*& root, child_links* x) noexcept {
  child_links* y = x->right;
  x->right = y->left;
  if (y->left) y->left->up = x;
  y->up = x->up;
  if (!x->up)
    root = y;
  else if (x == x->up->left)
    x->up->left = y;
  else
    x->up->right = y;
  y->left = x;
  x->up = y;
}

inline void rotate_right(child_links*& root, child_links* x) noexcept {
  child_links* y = x->left;
  x->left = y->right;
  if (y->right) y->right->up = x;
  y->up = x->up;
  if (!x->up)
    root = y;
  else if (x == x->up->right)
    x->up->right = y;
  else
    x->up->left = y;
  y->right = x;
  x->up = y;
}

// Links `node` into the red-black tree rooted at `root`, as a child of
// `parent` on the given side, then restores the colour rules.
inline void link_into_index(child_links*& root, child_links* parent, bool as_left,
                            child_links* node) noexcept {
  node->up = parent;
  node->left = node->right = nullptr;
  node->red = true;
  if (!parent)
    root = node;
  else if (as_left)
    parent->left = node;
  else
    parent->right = node;
  while (node != root && node->up->red) {
    child_links* p = node->up;
    child_links* g = p->up;  // exists: a red entry is never the root
    const bool p_is_left = p == g->left;
    child_links* uncle = p_is_left ? g->right : g->left;
    if (uncle && uncle->red) {
      p->red = uncle->red = false;
      g->red = true;
      node = g;
      continue;
    }
    if (p_is_left) {
      if (node == p->right) {
        node = p;
        rotate_left(root, node);
      }
      node->up->red = false;
      g->red = true;
      rotate_right(root, g);
    } else {
      if (node == p->left) {
        node = p;
        rotate_right(root, node);
      }
      node->up->red = false;
      g->red = true;
      rotate_left(root, g);
    }
  }
  root->red = false;
}

// Appends `node` at the end of the sequence whose sentinel is `head`.
inline void link_into_sequence(child_links& head, child_links* node) noexcept {
  node->previous = head.previous;
  node->next = &head;
  head.previous->next = node;
  head.previous = node;
}

}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_PTREE_CHILDREN_HPP
