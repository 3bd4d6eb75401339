// id_translator: the identity translator between a node's text and a value of
// the same string type, and between a path fragment and a key. It never fails,
// so reading through it never raises ptree_bad_data.
// Tested by tests/property_tree/ptree_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_ID_TRANSLATOR_HPP
#define OSTREL_PROPERTY_TREE_ID_TRANSLATOR_HPP

#include <optional>

namespace ostrel {
namespace property_tree {

template <class T>
struct id_translator {
  using internal_type = T;  // what the tree stores
  using external_type = T;  // what the caller asks for

  std::optional<external_type> get_value(const internal_type& v) const { return v; }
  std::optional<internal_type> put_value(const external_type& v) const { return v; }
};

}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_ID_TRANSLATOR_HPP
